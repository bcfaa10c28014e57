#pragma once
// The main window on a fresh program folder whose default method is the given one, with the
// simulated analyser (exact readings) behind an in-process link that a test opens when it wants.
#include "Simulator/drivers/SimInProcess.h"
#include "Simulator/drivers/SimulatorHost.h"
#include "common/Prompts.h"
#include "instrument/InProcessLink.h"
#include "method/MethodFile.h"
#include "settings/WorkstationSession.h"
#include "shell/ui/MainForm.h"
#include "support/TempDir.h"

#include <QTest>
#include <filesystem>
#include <memory>
#include <string>

namespace kestro::test {

struct MainWindowBench {
    TempDir dir;
    WorkstationSession session{ProgramFolder(dir.path())};
    ScriptedPrompts prompts;
    std::unique_ptr<MainForm> form;
    sim::SimulatorHost host{3};
    InProcessLink link;
    sim::SimInProcess simEnd{&host, &link};

    // The start of the program: settings with the given "Warnings", the method loaded, the main
    // window shown for the first time; the simulator at `speed` times real time.
    void start(const TMethodRec& method, int warnings, double speed) {
        std::filesystem::create_directories(session.folder().defaultMethodPath().parent_path());
        WriteMethodFile(session.folder().defaultMethodPath(), method);
        dir.write("SETTINGS.INI", "[Default]\r\nWarnings=" + std::to_string(warnings) + "\r\n");
        session.create();
        form = std::make_unique<MainForm>(session, prompts, MainFormOptions{});
        form->firstShow();
        host.setSpeed(speed);
        host.control().execute("noise 0");
    }
    bool openLink() {
        link.open();
        return QTest::qWaitFor([this] { return link.isOpen(); }, 2000);
    }
    QAction* action(const char* name) { return form->actions()[name]; }
};

} // namespace kestro::test
