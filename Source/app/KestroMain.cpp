// kestro: the command-line tool as users start it. It evaluates archives itself, started without
// Qt and without the libraries of the other commands (a batch of archives runs it once per file),
// and hands every other command over to the helper beside it that carries it out:
// kestro-instrument for the instrument commands, kestro-commands for the rest (help included).
// The texts of this program are Russian, so in an English interface evaluation goes to
// kestro-commands too, which loads the translation.
#include "cli/ArchiveEvaluation.h"
#include "cli/HelperProgram.h"
#include "cli/InstrumentCommands.h"
#include "common/UiLanguage.h"

#include <algorithm>
#include <clocale>
#include <exception>
#include <iostream>
#include <optional>

namespace {

using kestro::cli::Args;

// "evaluate" with archives and at most --json, --no-tune and -j: its exit code. Anything else (result
// options, a wrong command line) is left to kestro-commands, which knows the whole command.
std::optional<int> EvaluateHere(Args args) {
    const bool json = kestro::cli::TakeFlag(args, "--json");
    const bool noTune = kestro::cli::TakeFlag(args, "--no-tune");
    unsigned jobs = 1;
    try {
        jobs = kestro::cli::TakeJobsOption(args);
    } catch (const kestro::cli::UsageError&) {
        return std::nullopt;
    }
    if (args.empty() ||
        std::any_of(args.begin(), args.end(), [](const auto& a) { return a.rfind("--", 0) == 0; }))
        return std::nullopt;
    try {
        return kestro::cli::EvaluateArchives(args, json, noTune, std::cout, jobs);
    } catch (const kestro::cli::UsageError&) {
        return std::nullopt; // thrown before anything is printed
    } catch (const std::exception& e) {
        std::cout.flush();
        std::cerr << "kestro evaluate: " << e.what() << "\n";
        return 1;
    }
}

bool IsInstrumentCommand(const std::string& word) {
    return std::any_of(kestro::cli::kInstrumentCommands.begin(), kestro::cli::kInstrumentCommands.end(),
                       [&](const auto& t) { return word == t.name; });
}

// Whether this program's own (Russian) texts suit the interface language. A wrong "--lang" is left
// to the helper, which tells it.
bool RussianInterface(Args args) {
    try {
        return kestro::ChooseUiLanguage(args) == kestro::UiLanguage::Russian;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_NUMERIC, "C");
    Args args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "evaluate" && RussianInterface(args))
        if (const auto code = EvaluateHere(Args(args.begin() + 1, args.end()))) return *code;
    const char* helper =
        !args.empty() && IsInstrumentCommand(args[0]) ? "kestro-instrument" : "kestro-commands";
    try {
        kestro::cli::ExecHelper(helper, args);
    } catch (const std::exception& e) {
        std::cerr << "kestro" << (args.empty() ? "" : " " + args[0]) << ": " << e.what() << "\n";
        return 1;
    }
}
