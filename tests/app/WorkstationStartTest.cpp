// The workstation started as KestroPro starts it (main window, wiring, the built-in simulated
// analyser for "--demo"): what depends on the program's own file name and what works right after
// the start.
#include "WorkstationWiring.h"
#include "instrument/ui/FormAbout2.h"
#include "method/ExtraSettings.h"
#include "method/MethodFile.h"
#include "run/ui/OperationsController.h"
#include "run/ui/RunController.h"
#include "settings/WorkstationSession.h"
#include "shell/CommandLine.h"
#include "shell/ui/MainForm.h"
#include "support/TempDir.h"
#include "support/TestMethods.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace kestro;

namespace {

// One accumulation with the gas on, one sweep: the gas mode decides the second gas output.
TMethodRec GasMethod(int gasMode) {
    TMethodRec m = test::BaseMethod();
    m.MethodName.set("Gas");
    m.Elements[0].Name.set("Cd");
    m.Elements[0].E = -0.64f;
    test::SetStage(m, 0, "Накопление", -1.2f, 2).Gas = 1;
    test::SetDppSweep(m, 0, -0.9f, -0.4f, 100);
    ExtraSettings x;
    x.GasMode = gasMode;
    m.ManualFile.set(ExtraSettingsText(x));
    return m;
}

struct Workstation {
    test::TempDir dir;
    test::TempDir updater; // no updater here: the start and the exit start nothing
    WorkstationSession session{ProgramFolder(dir.path())};
    ScriptedPrompts prompts;
    std::unique_ptr<MainForm> form;
    WorkstationWiring* wiring = nullptr;
    QByteArray written; // every byte sent to the instrument

    // The program started from `programFile` with "--demo", the simulator 20 times faster.
    Workstation(const std::string& programFile, const TMethodRec& method) {
        std::filesystem::create_directories(session.folder().defaultMethodPath().parent_path());
        WriteMethodFile(session.folder().defaultMethodPath(), method);
        session.create();
        form = std::make_unique<MainForm>(session, prompts, MainFormOptions{});
        WiringOptions o;
        o.demo = true;
        o.demoSpeed = 20;
        o.expGas = DetectExpGas(programFile);
        o.updaterFolder = updater.path();
        wiring = new WorkstationWiring(*form, session, prompts, o);
        QObject::connect(&wiring->run().transmitter(), &Transmitter::byteWritten,
                         [this](quint8 b, qint64) { written.append(static_cast<char>(b)); });
        form->show();
        form->firstShow();
        wiring->afterFirstShow();
        // The last instrument ("--demo": the simulator) is connected at the end of the start.
        Link* link = wiring->run().receiver().link();
        connected = QTest::qWaitFor([link] { return link && link->isOpen(); }, 10000);
    }
    bool connected = false;
    ~Workstation() {
        if (wiring) wiring->atExit();
    }
    // The data byte of the first control command ($81) sent from `from` on; -1 when none came.
    int controlByteAfter(int from) const {
        for (int i = from; i + 1 < written.size(); ++i)
            if (static_cast<quint8>(written[i]) == 0x81) return static_cast<quint8>(written[i + 1]);
        return -1;
    }
    bool waitForControlByte(int from) {
        return QTest::qWaitFor([&] { return controlByteAfter(from) >= 0 && !wiring->run().transmitter().busy(); },
                               20000);
    }
};

} // namespace

class WorkstationStartTest : public QObject {
    Q_OBJECT
private slots:
    // The gas-valve variant follows the program's file name: "exp" from the second character on.
    void theProgramNameDecidesTheSecondGasOutput_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<int>("gasMode");
        QTest::addColumn<int>("stageByte"); // the accumulation with the gas on
        QTest::addColumn<int>("washByte");  // the washing
        QTest::newRow("Kestro, no gas") << "/opt/kestro/KestroPro" << int(kGasNone) << 0x45 << 0x05;
        QTest::newRow("Kestroexp, no gas") << "/opt/kestro/Kestroexp" << int(kGasNone) << 0x47 << 0x05;
        QTest::newRow("Kestro, ozone") << "/opt/kestro/KestroPro" << int(kGasOzone) << 0x47 << 0x07;
        QTest::newRow("Kestroexp, ozone") << "/opt/kestro/Kestroexp" << int(kGasOzone) << 0x45 << 0x05;
        QTest::newRow("KestroExp is not the variant") << "/opt/kestro/KestroExp" << int(kGasNone) << 0x45 << 0x05;
    }
    void theProgramNameDecidesTheSecondGasOutput() {
        QFETCH(QString, program);
        QFETCH(int, gasMode);
        QFETCH(int, stageByte);
        QFETCH(int, washByte);
        Workstation w(program.toStdString(), GasMethod(gasMode));
        QVERIFY(w.connected);

        // A blank run: the accumulation's control byte.
        int from = w.written.size();
        w.form->actions()["a_MeasureStartBlank"]->trigger();
        QVERIFY(w.wiring->run().run().busy());
        QVERIFY(w.waitForControlByte(from));
        // The run first switches everything off (81 05), then sends the stage's byte.
        const QByteArray sent = w.written.mid(from);
        QVERIFY2(sent.contains(QByteArray("\x81") + char(stageByte)), sent.toHex(' ').constData());
        QVERIFY2(!sent.contains(QByteArray("\x81") + char(stageByte ^ 0x02)), sent.toHex(' ').constData());
        w.wiring->run().run().stopButton();
        QVERIFY(QTest::qWaitFor([&] { return !w.wiring->run().transmitter().busy(); }, 5000));

        // Washing: its control byte, then "Прекратить".
        from = w.written.size();
        w.form->actions()["a_MeasureWash"]->trigger();
        QVERIFY(w.wiring->operations().washing().active());
        QVERIFY(w.waitForControlByte(from));
        QVERIFY2(w.controlByteAfter(from) == washByte, w.written.mid(from).toHex(' ').constData());
        w.wiring->operations().washing().end();
    }

    // "О приборе" right after the start, before any measurement: the instrument's text is read.
    void theInstrumentAboutBoxAnswersRightAfterTheStart() {
        Workstation w("/opt/kestro/KestroPro", GasMethod(kGasNone));
        QVERIFY(w.connected);
        QVERIFY(QTest::qWaitFor([&] { return !w.wiring->run().transmitter().busy(); }, 5000));
        QString shown;
        QTimer::singleShot(0, [&] {
            auto* about = qobject_cast<TFormAbout2*>(QApplication::activeModalWidget());
            if (!about) return;
            QTest::qWaitFor([&] { return !about->memo()->toPlainText().trimmed().isEmpty(); }, 10000);
            QTest::qWait(500); // the rest of the text
            shown = about->memo()->toPlainText();
            about->reject();
        });
        w.form->actions()["a_HelpDevice"]->trigger();
        QVERIFY2(!shown.trimmed().isEmpty(), "the about box stayed empty");
    }
};

QTEST_MAIN(WorkstationStartTest)
#include "WorkstationStartTest.moc"
