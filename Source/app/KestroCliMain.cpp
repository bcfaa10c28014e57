// kestro-commands and kestro-instrument: the commands of the kestro tool (which starts them with
// the command line it was given), headless use of the workstation's core.
#include "cli/CliCommand.h"
#include "shell/Translation.h"

#include <QCoreApplication>
#include <algorithm>
#include <clocale>
#include <exception>
#include <iostream>
#include <stdexcept>

namespace kestro::cli {

CliRegistry& CliRegistry::instance() {
    // The registry is created on first call, so it exists whenever add or find is first reached,
    // whatever the order of static initialisation.
    static CliRegistry r;
    return r;
}

void CliRegistry::add(CliCommand c) {
    commands_.push_back(std::move(c));
    // The list is re-sorted after each add, so commands() prints usage lines in name order. find
    // returns the first of any equal names.
    std::sort(commands_.begin(), commands_.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });
}

const CliCommand* CliRegistry::find(const std::string& name) const {
    for (const auto& c : commands_)
        if (c.name == name) return &c;
    return nullptr;
}

UiLanguage& RunLanguage() {
    // The language stays Russian until main stores the one chosen from the command line.
    static UiLanguage language = UiLanguage::Russian;
    return language;
}

} // namespace kestro::cli

namespace {
void PrintUsage(std::ostream& os) {
    os << "usage: kestro [--lang ru|en] COMMAND ...\n\ncommands:\n";
    for (const auto& c : kestro::cli::CliRegistry::instance().commands())
        os << c.usage << "\n";
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv); // some commands run an event loop (simulator, analysis)
    // On Unix, QCoreApplication takes the locale from the environment, so the C numeric locale is
    // set after it, which keeps "." as the decimal separator.
    std::setlocale(LC_NUMERIC, "C");
    kestro::cli::Args args(argv + 1, argv + argc);
    try {
        // A malformed language option ends the run with exit code 2 before any command runs.
        kestro::cli::RunLanguage() = kestro::ChooseUiLanguage(args);
    } catch (const std::invalid_argument& e) {
        std::cerr << "kestro: " << e.what() << "\n";
        return 2;
    }
    kestro::InstallTranslation(kestro::cli::RunLanguage(), QCoreApplication::applicationDirPath());
    // Help asked for explicitly prints to standard output and succeeds; an empty command line
    // prints to standard error and exits with 2.
    if (args.empty() || args[0] == "help" || args[0] == "--help" || args[0] == "-h") {
        PrintUsage(args.empty() ? std::cerr : std::cout);
        return args.empty() ? 2 : 0;
    }
    const auto* cmd = kestro::cli::CliRegistry::instance().find(args[0]);
    if (!cmd) {
        std::cerr << "kestro: unknown command \"" << args[0] << "\" (try \"kestro help\")\n";
        return 2;
    }
    // The command receives only its own arguments.
    args.erase(args.begin());
    try {
        return cmd->run(args, std::cout);
    } catch (const kestro::cli::UsageError& e) {
        std::cerr << "kestro " << cmd->name << ": " << e.what() << "\nusage:\n" << cmd->usage << "\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "kestro " << cmd->name << ": " << e.what() << "\n";
        return 1;
    }
}
