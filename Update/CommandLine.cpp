/*
 * Splits the updater's command line into app directory, administration command, help flag and
 * command words, stopping at the first problem and putting its message in error.
 */
#include "CommandLine.h"

#include "AdminCommands.h"
#include "UpdateTexts.h"
#include "common/FileIO.h"

namespace kestro::update {

namespace {
constexpr const char* kAppDirOption = "--app-dir";
}

CommandLine CommandLine::parse(std::vector<std::string> args) {
    CommandLine line;
    // Every "--app-dir DIR" pair is removed wherever it stands, and i is not advanced after an
    // erase, so the last pair sets appDir; "--app-dir" as the final argument is an error.
    for (std::size_t i = 0; i < args.size();) {
        if (args[i] != kAppDirOption) {
            ++i;
            continue;
        }
        if (i + 1 >= args.size()) {
            line.error = Tr(texts::kOptionNeedsValue, {kAppDirOption});
            return line;
        }
        line.appDir = std::filesystem::absolute(PathFromUtf8(args[i + 1]));
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    }
    // The arguments of an administration word are its own (a password may start with "-").
    if (!args.empty() && IsAdminWord(args[0])) {
        line.admin = std::move(args);
        return line;
    }
    for (const auto& a : args) {
        if (a.empty() || a[0] != '-') continue;
        if (a == "--help" || a == "-h") {
            line.help = true;
        } else {
            // An administration word that is not first gets kOptionNotFirst rather than the
            // unknown-option text.
            line.error = Tr(IsAdminWord(a) ? texts::kOptionNotFirst : texts::kUnknownOption, {a});
            return line;
        }
    }
    // Words without a leading dash, and empty ones, go to CommandWords::parse.
    line.words = CommandWords::parse(args);
    return line;
}

std::string UsageText() {
    return Tr(texts::kUsageTitle) +
           "\n"
           "  Update [check] [force] [update] [--app-dir DIR]\n"
           "  Update --add-server HOST PORT LOGIN PASSWORD [tls]\n"
           "  Update --remove-server HOST\n"
           "  Update --set-key PUBLICKEY\n"
           "  Update --make-key [KEYFILE]\n"
           "  Update --publish FOLDER KEYFILE\n";
}

} // namespace kestro::update
