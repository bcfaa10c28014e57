#pragma once
// The two printouts without a printer: where each channel's chart goes on the sheet for the
// layouts of the print dialog, which channels are chosen, and the four context lines printed
// under the result table.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace kestro {

// "1/3 Листа", "1/4 Листа" (the default), "1/9 Листа", in the order of the layout box.
enum class PrintLayout { Third = 0, Quarter = 1, Ninth = 2 };
inline constexpr PrintLayout kDefaultPrintLayout = PrintLayout::Quarter;

// Distances of a chart from the paper's edges, in percent of the paper.
struct PrintMargins {
    int left, top, right, bottom;
    bool operator==(const PrintMargins&) const = default;
};
// A rectangle in fractions (0..1) of the paper.
struct PaperRect {
    double x, y, width, height;
};

bool LayoutLandscape(PrintLayout layout);
// channel 1..3
PrintMargins LayoutMargins(PrintLayout layout, int channel);
PaperRect LayoutRect(PrintLayout layout, int channel);
// "1/3", "1/4", "1/9"; nothing for anything else.
std::optional<PrintLayout> ParsePrintLayout(std::string_view text);

// Channels chosen for printing, [0] = A.
using ChannelChoice = std::array<bool, 3>;
// Letters A, B, C in any order and case (Cyrillic "А" too); nothing for an empty text, another
// letter or a repeated one.
std::optional<ChannelChoice> ParseChannelChoice(std::string_view letters);

// The lines under the printed result table, at these offsets below the table, in a 9-point font.
inline constexpr std::array<int, 4> kResultLineOffsets = {2, 20, 38, 56};
inline constexpr int kResultPictureExtra = 200; // the picture is this much taller than the table
inline constexpr int kResultLinePoints = 9;
inline constexpr std::size_t kMethodLineChars = 68;

struct ResultPrintContext {
    std::string method;      // MethodName of the current method
    std::string object;      // the text of the object box ("( Нет )" when none is chosen)
    std::string archiveName; // the archive's file name; empty without an archive
    std::string printTime;   // "dd.mm.yy, hh:nn:ss"
};
struct ResultLineLabels {
    std::string method = "Методика анализа: ";
    std::string object = "Объект анализа: ";
    std::string archive = "Файл архива: ";
    std::string time = "Дата печати: ";
};
// Label and value per line: the method line cut to 68 characters as a whole, the archive name
// without its last four characters (the extension).
std::array<std::string, 4> ResultPrintLines(const ResultPrintContext& c, const ResultLineLabels& labels = {});

// The first n characters (code points) of UTF-8 text.
std::string Utf8Left(std::string_view s, std::size_t n);

} // namespace kestro
