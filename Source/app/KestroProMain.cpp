// KestroPro: the workstation.
#include "KestroMet.h"
#include "StartupProbe.h"
#include "WorkstationWiring.h"
#include "settings/WorkstationSession.h"
#include "shell/CommandLine.h"
#include "shell/ProgDirLocator.h"
#include "shell/Translation.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/MethodCommands.h"
#include "shell/ui/QtPrompts.h"
#include "verification/ui/VerificationController.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <clocale>
#include <iostream>
#include <stdexcept>

// The statistics library is bound when the program is loaded: without it the program does not start.
extern "C" {
using MusterFn = decltype(&Muster);
}
[[maybe_unused]] static volatile MusterFn kMusterBinding = &Muster;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("KestroPro");
    QApplication::setApplicationDisplayName("Kestro Professional");
    std::setlocale(LC_NUMERIC, "C"); // "." as decimal separator everywhere

    QStringList args = QApplication::arguments();
    args.takeFirst();
    // "--lang ru|en", else the locale: the interface language.
    kestro::UiLanguage language = kestro::UiLanguage::Russian;
    {
        std::vector<std::string> all;
        for (const QString& a : args)
            all.push_back(a.toStdString());
        try {
            language = kestro::ChooseUiLanguage(all);
        } catch (const std::invalid_argument& e) {
            std::cerr << "KestroPro: " << e.what() << "\n";
            return 2;
        }
        args.clear();
        for (const auto& a : all)
            args << QString::fromStdString(a);
    }
    kestro::InstallTranslation(language, QApplication::applicationDirPath());
    const QString progDir = kestro::ProgDirLocator::locate(kestro::ProgDirLocator::takeOverride(args),
                                                           QApplication::applicationDirPath());
    // "--open ARCHIVE": an archive shown right after the start.
    QString openArchive;
    if (int i = args.indexOf("--open"); i >= 0) {
        if (i + 1 < args.size()) openArchive = args.at(i + 1);
        args.remove(i, std::min<qsizetype>(2, args.size() - i));
    }
    // "--demo": the built-in simulated analyser is the instrument; "--demo-speed X" runs it faster.
    kestro::WiringOptions wiringOptions;
    if (int i = args.indexOf("--demo"); i >= 0) {
        wiringOptions.demo = true;
        args.removeAt(i);
    }
    if (int i = args.indexOf("--demo-speed"); i >= 0 && i + 1 < args.size()) {
        wiringOptions.demoSpeed = std::max(1.0, args.at(i + 1).toDouble());
        args.remove(i, 2);
    }
    std::vector<std::string> words;
    for (const auto& a : args)
        words.push_back(a.toStdString());

    kestro::WorkstationSession session{kestro::ProgramFolder(QDir(progDir).filesystemAbsolutePath())};
    session.create();
    kestro::MainFormOptions options;
    options.serviceView = kestro::DetectServiceView(words);
    options.buildNumber = KESTRO_BUILD_NUMBER;
    options.language = language;
    kestro::QtPrompts prompts;
    kestro::MainForm main(session, prompts, options);
    prompts.setParent(&main);
    wiringOptions.serviceView = options.serviceView;
    wiringOptions.expGas = kestro::DetectExpGas(QApplication::applicationFilePath().toStdString());
    wiringOptions.controlCheckView = kestro::DetectControlCheckView(words);
    wiringOptions.runUpdater = !kestro::StartupProbe::active();
    auto* wiring = new kestro::WorkstationWiring(main, session, prompts, wiringOptions);
    kestro::StartupProbe::watch(main);
    main.show();
    // A file handed over by the desktop (a double click on an archive, a method or a verification bundle).
    const kestro::StartFile startFile = kestro::DetectStartFile(words);
    QTimer::singleShot(0, &main, [&main, wiring, openArchive, startFile] {
        main.firstShow();
        wiring->afterFirstShow();
        if (!openArchive.isEmpty()) main.openArchiveAtStart(QDir::current().absoluteFilePath(openArchive));
        const QString path = QDir::current().absoluteFilePath(QString::fromStdString(startFile.path));
        switch (startFile.kind) {
        case kestro::StartFileKind::Archive:
            main.openArchiveAtStart(path);
            break;
        case kestro::StartFileKind::Method:
            main.methods().loadFile(path.toStdString());
            break;
        case kestro::StartFileKind::VerificationBundle:
            // As "Открыть поверку" with this file chosen: the bundle's record in the panel.
            wiring->verification().openBundleFile(path.toStdString());
            break;
        case kestro::StartFileKind::None:
            break;
        }
    });
    const int code = QApplication::exec();
    wiring->atExit();
    return code;
}
