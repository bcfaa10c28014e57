#pragma once
// The updater's command line:
//   Update [check] [force] [update] [--app-dir DIR]
//   Update ADMINISTRATION-WORD ARGUMENTS... [--app-dir DIR]   (see AdminCommands.h)
//   Update --help
// Words without a leading "-" are command words, read without regard to case; unknown words are
// ignored. An option (a word with a leading "-") the updater does not know is refused: a run that
// silently did nothing would look like success.
#include "CommandWords.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kestro::update {

struct CommandLine {
    std::optional<std::filesystem::path> appDir;
    std::vector<std::string> admin; // the administration word and its arguments, when given
    CommandWords words;
    bool help = false;
    std::string error; // for a wrong command line: what is wrong (the program ends with 2)

    static CommandLine parse(std::vector<std::string> args);
};

// The forms of the command line, one a line.
std::string UsageText();

} // namespace kestro::update
