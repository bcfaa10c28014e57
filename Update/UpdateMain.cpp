// Update: checks the FTP servers for a newer version of the workstation, stages a signed package
// in "TempUpdate" and installs it after the workstation has ended.
//   Update [check] [force] [update] [--app-dir DIR] [--lang ru|en]
//   Update --add-server HOST PORT LOGIN PASSWORD [tls] | --remove-server HOST | --set-key KEY
//   Update --make-key [KEYFILE] | --publish FOLDER KEYFILE
// An unknown option ends the program with 2 (see CommandLine.h).
#include "AdminCommands.h"
#include "CommandLine.h"
#include "ConsoleUi.h"
#include "QtUpdaterHost.h"
#include "Translate.h"
#include "Updater.h"
#include "common/FileIO.h"
#include "common/UiLanguage.h"
#include "ui/WindowsUi.h"

#include <QApplication>
#include <QTranslator>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <stdexcept>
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

// The English texts, from beside the programs, for an English interface ("--lang en" or the locale).
static void InstallTranslation(kestro::UiLanguage language, QCoreApplication& app) {
    if (language != kestro::UiLanguage::English) return;
    auto* translator = new QTranslator(&app);
    if (translator->load("kestro_en", QString::fromStdString(kestro::PathToUtf8(ProgramFolder()))))
        QCoreApplication::installTranslator(translator);
}

// Qt's translation of the updater's texts (the source text while no translation is loaded).
static std::string QtTranslate(const char* sourceText) {
    return QCoreApplication::translate(kestro::update::kTranslationContext, sourceText).toStdString();
}

static int Run(int argc, char** argv) {
    using namespace kestro::update;
    SetTranslator(QtTranslate);
    std::vector<std::string> args(argv + 1, argv + argc);
    kestro::UiLanguage language = kestro::UiLanguage::Russian;
    try {
        language = kestro::ChooseUiLanguage(args);
    } catch (const std::invalid_argument& e) {
        std::cerr << "Update: " << e.what() << "\n";
        return 2;
    }
    auto line = CommandLine::parse(args);
    if (!line.error.empty()) {
        std::cerr << line.error << "\n" << UsageText();
        return 2;
    }
    if (line.help) {
        std::cout << UsageText();
        return 0;
    }
    const std::filesystem::path appDir = line.appDir.value_or(ProgramFolder());
    if (!line.admin.empty()) return RunAdminCommand(line.admin, appDir, std::cout, std::cerr).value_or(2);

    const auto& words = line.words;
    if (!HaveDisplay()) {
        // Without a display nothing can be answered: the texts go to the terminal.
        QCoreApplication app(argc, argv);
        std::setlocale(LC_NUMERIC, "C");
        InstallTranslation(language, app);
        ConsoleUi ui(std::cout);
        QtUpdaterHost host(QString::fromStdString(kestro::PathToUtf8(appDir)));
        Updater(appDir, ui, host).run(words);
        return 0;
    }
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    std::setlocale(LC_NUMERIC, "C");
    InstallTranslation(language, app);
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
