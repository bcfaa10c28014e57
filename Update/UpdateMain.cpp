// Update: checks the FTP servers for a newer version of the workstation, stages a signed package
// in "TempUpdate" and installs it after the workstation has ended.
//   Update [check] [force] [update] [--app-dir DIR]
//   Update --add-server HOST PORT LOGIN PASSWORD | --remove-server HOST | --set-key KEY
//   Update --make-key [KEYFILE] | --sign FILE [KEYFILE]
#include "AdminCommands.h"
#include "CommandWords.h"
#include "ConsoleUi.h"
#include "QtUpdaterHost.h"
#include "Updater.h"
#include "common/FileIO.h"
#include "ui/WindowsUi.h"

#include <QApplication>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string_view>

namespace {

std::filesystem::path ProgramFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : exe.parent_path();
}

// A display a person can see and answer; offscreen platforms do not count.
bool HaveDisplay() {
    if (const char* platform = std::getenv("QT_QPA_PLATFORM"); platform && *platform) {
        std::string_view p(platform);
        return p.substr(0, 9) != "offscreen" && p.substr(0, 7) != "minimal";
    }
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* s = std::getenv(v); s && *s) return true;
    return false;
}

} // namespace

static int Run(int argc, char** argv) {
    using namespace kestro::update;
    std::vector<std::string> args(argv + 1, argv + argc);
    std::filesystem::path appDir = ProgramFolder();
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--app-dir" && i + 1 < args.size()) {
            appDir = std::filesystem::absolute(kestro::PathFromUtf8(args[i + 1]));
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                       args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
            break;
        }
    }
    if (auto code = RunAdminCommand(args, appDir, std::cout, std::cerr)) return *code;

    const auto words = CommandWords::parse(args);
    if (!HaveDisplay()) {
        // Without a display nothing can be answered: the texts go to the terminal.
        QCoreApplication app(argc, argv);
        std::setlocale(LC_NUMERIC, "C");
        ConsoleUi ui(std::cout);
        QtUpdaterHost host(QString::fromStdString(kestro::PathToUtf8(appDir)));
        Updater(appDir, ui, host).run(words);
        return 0;
    }
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    std::setlocale(LC_NUMERIC, "C");
    WindowsUi ui;
    QtUpdaterHost host(QString::fromStdString(kestro::PathToUtf8(appDir)));
    Updater(appDir, ui, host).run(words);
    return 0;
}

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "Update: " << e.what() << "\n";
        return 1;
    }
}
