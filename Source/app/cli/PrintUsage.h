#pragma once
// The usage of `kestro print`, which the command-line tool hands to the printing program
// "kestro-print" beside it (printing needs the chart windows, which the tool itself does not load).
namespace kestro::cli {

inline constexpr const char* kPrintProgram = "kestro-print";
inline constexpr const char* kPrintUsage =
    "  print ARCHIVE -o FILE.pdf [--layout 1/3|1/4|1/9] [--channels ABC]\n"
    "                                  the charts of the chosen channels on one sheet, as the print\n"
    "                                  dialog prints them (default 1/4 of the sheet, all channels)\n"
    "  print ARCHIVE -o FILE.pdf --results [--object NAME] [--by standard|addition] [--area]\n"
    "        [--no-blank] [--repetitions] [--table FILE]\n"
    "                                  the result table with its four lines, as the results dialog\n"
    "                                  prints it";

} // namespace kestro::cli
