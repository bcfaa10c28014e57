// Every command of the workstation does something: the main window wired as KestroPro wires it,
// on the built-in simulated analyser, each enabled action triggered and its effect seen (a
// window, a file, a state change, bytes to the instrument). An action added without a line here
// fails the test, and so does an enabled action that does nothing; commands whose windows this
// build does not have are disabled.
#include "WorkstationWiring.h"
#include "archive/ui/ConditionsPanel.h"
#include "calc/ui/CalcController.h"
#include "calc/ui/CalcDlg.h"
#include "calc/ui/QualityPanel.h"
#include "common/FileIO.h"
#include "curves/ui/ChartForm.h"
#include "instrument/ui/ConnectionController.h"
#include "instrument/ui/FormAbout2.h"
#include "method/MethodFile.h"
#include "quality/ui/ControlChartWindow.h"
#include "run/ui/OperationsController.h"
#include "run/ui/RunController.h"
#include "reports/ui/ReportsController.h"
#include "run/ui/Treatment.h"
#include "shell/ui/ChannelWindows.h"
#include "shell/ui/MainForm.h"
#include "support/TempDir.h"
#include "support/UrlCatcher.h"
#include "support/TestMethods.h"
#include "verification/VerificationBundle.h"
#include "verification/ui/VerificationController.h"
#include "verification/ui/VerificationPanel.h"
#include "verification/ui/VerificationWizard.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <functional>
#include <set>

using namespace kestro;

namespace {

// Closes every modal window as it comes up and keeps its title; `holdWhile` keeps one open until
// what it waits for has happened.
class ModalCloser : public QObject {
public:
    QStringList titles;
    std::function<bool(QWidget*)> holdWhile;
    ModalCloser() {
        timer_.setInterval(20);
        connect(&timer_, &QTimer::timeout, this, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || (holdWhile && holdWhile(w))) return;
            titles << w->windowTitle();
            w->close();
        });
        timer_.start();
    }

private:
    QTimer timer_;
};

struct Fixture {
    test::TempDir dir;
    WorkstationSession session{ProgramFolder(dir.path())};
    ScriptedPrompts prompts;
    std::unique_ptr<MainForm> form;
    WorkstationWiring* wiring = nullptr; // owned by the form
    QList<QPair<QString, QString>> alerts;

    Fixture() {
        TMethodRec m = test::ShortMethod(1);
        m.MethodName.set("Short");
        std::filesystem::create_directories(session.folder().defaultMethodPath().parent_path());
        WriteMethodFile(session.folder().defaultMethodPath(), m);
        WriteMethodFile(session.folder().verificationMethodPath(), m);
        dir.write(files::kManual, "%PDF-1.4\n");
        // The updater: a script that notes the word it was started with.
        const auto updater =
            dir.write("updater/Update", "#!/bin/sh\necho \"$1\" >> \"$(dirname \"$0\")/words\"\n");
        std::filesystem::permissions(updater, std::filesystem::perms::owner_all);
        session.create();
        form = std::make_unique<MainForm>(session, prompts, MainFormOptions{});
        form->alertSink = [this](const QString&, const QString& text, QWidget* anchor) {
            alerts << qMakePair(text, anchor->objectName());
        };
        WiringOptions o;
        o.demo = true;
        o.demoSpeed = 50;
        o.useSystemBus = false;
        o.updaterFolder = dir / "updater";
        wiring = new WorkstationWiring(*form, session, prompts, o);
        form->show();
        form->firstShow();
        wiring->afterFirstShow();
    }
    ~Fixture() {
        wiring->atExit();
        form.reset();
    }
    QAction* action(ActionId id) { return form->actions()[id]; }
    ChannelSet& set(int ch) { return form->experiment().channel(ch); }
    bool idle() { return !wiring->run().instrumentBusy().busy(); }
    std::string updaterWords() const { return dir.read("updater/words"); }
};

} // namespace

class WorkstationWiringTest : public QObject {
    Q_OBJECT
private slots:
    void everyEnabledCommandHasAnEffect() {
        Fixture f;
        ModalCloser modals;
        test::UrlCatcher urls;
        QDesktopServices::setUrlHandler("file", &urls, "open");
        QTRY_VERIFY_WITH_TIMEOUT(f.wiring->connection().link()->isOpen(), 10000);
        std::set<ActionId> covered;
        // Triggers the action (which must be enabled) and waits for what it does; the text of a
        // failure names the action.
        auto check = [&](ActionId id, const std::function<bool()>& effect) {
            covered.insert(id);
            QAction* a = f.action(id);
            if (!a->isEnabled()) return ActionName(id) + " is disabled";
            a->trigger();
            return QTest::qWaitFor(effect, 10000) ? QString() : ActionName(id) + " had no effect";
        };
#define EFFECT(id, ...)                                                                                      \
    do {                                                                                                     \
        const QString failure = check(id, [&] { return __VA_ARGS__; });                                      \
        QVERIFY2(failure.isEmpty(), qPrintable(failure));                                                    \
    } while (false)
        auto modal = [&](const QString& title) { return modals.titles.contains(title); };
        // A checkable view command: the channels are set against it first, so only the handler
        // can bring them in step with the action.
        auto toggles = [&](ActionId id, const std::function<bool(ChannelSet&)>& state,
                           const std::function<void(ChannelSet&, bool)>& set) {
            const bool target = !f.action(id)->isChecked();
            for (int ch = 1; ch <= 3; ++ch)
                set(f.set(ch), !target);
            EFFECT(id, state(f.set(1)) == target && state(f.set(3)) == target);
        };

        // ---- the method ----
        EFFECT(ActionId::MethodShow, modal("Текущий метод анализа"));
        modals.titles.clear();
        const std::string methodPath = PathToUtf8(f.session.folder().defaultMethodPath());
        f.prompts.files = {methodPath};
        f.session.method().CurMethodFile.clear();
        EFFECT(ActionId::MethodLoad,
               f.session.method().CurMethodFile == methodPath && modal("Текущий метод анализа"));
        const auto saved = f.dir / "Methods" / "Saved.mtd";
        f.prompts.files = {PathToUtf8(saved)};
        EFFECT(ActionId::MethodSave, std::filesystem::exists(saved));
        f.session.method().CurMethod.MethodName.set("x");
        EFFECT(ActionId::MethodP_Edit, f.session.method().CurMethod.MethodName.str() != "x");

        // ---- help ----
        EFFECT(ActionId::HelpAbout, modal("О программе"));
        // The instrument answers "О приборе" before any run: the program reads from the first showing.
        modals.holdWhile = [](QWidget* w) {
            auto* about = qobject_cast<TFormAbout2*>(w);
            return about && about->memo()->toPlainText().isEmpty();
        };
        EFFECT(ActionId::HelpDevice, modal("О приборе"));
        modals.holdWhile = {};
        EFFECT(ActionId::HelpBook, !urls.urls.isEmpty());
        EFFECT(ActionId::HelpUpdate, f.updaterWords().find("force") != std::string::npos);

        // ---- view, channels, options ----
        EFFECT(ActionId::OptionsColors, modal("Задание цветов"));
        auto* devices = f.form->findChild<QDockWidget*>("PanelDeviceList");
        EFFECT(ActionId::OptionsDevice, devices->isVisible());
        auto* log = f.form->findChild<QDockWidget*>("MemoLog");
        EFFECT(ActionId::DebugLog, log->isVisible());
        EFFECT(ActionId::DebugNoDraw, !f.wiring->run().run().visual());
        f.action(ActionId::DebugNoDraw)->trigger();
        toggles(
            ActionId::AnalysTable, [](ChannelSet& s) { return s.tableShown; },
            [](ChannelSet& s, bool on) { s.tableShown = on; });
        toggles(
            ActionId::AnalysRazn, [](ChannelSet& s) { return s.shiftDown; },
            [](ChannelSet& s, bool on) { s.shiftDown = on; });
        toggles(
            ActionId::AnalysCurent, [](ChannelSet& s) { return s.razState != kRazAllOff; },
            [](ChannelSet& s, bool on) { s.razState = on ? kRazAllOn : kRazAllOff; });
        // Checked means the smooth line.
        toggles(
            ActionId::AnalysTypeLine, [](ChannelSet& s) { return !s.lineStraight; },
            [](ChannelSet& s, bool smooth) { s.lineStraight = !smooth; });
        const ActionId channels[] = {ActionId::ChannelA, ActionId::ChannelB, ActionId::ChannelC};
        for (int ch = 1; ch <= 3; ++ch) {
            EFFECT(channels[ch - 1], f.form->channels().window(ch)->isHidden());
            f.action(channels[ch - 1])->trigger();
            QVERIFY(!f.form->channels().window(ch)->isHidden());
        }
        // Moved away once the layout of the showing has settled; only the command puts it back.
        QTest::qWait(100);
        f.form->channels().window(1)->setGeometry(40, 30, 100, 100);
        QTest::qWait(100);
        QCOMPARE(f.form->channels().window(1)->pos(), QPoint(40, 30));
        EFFECT(ActionId::ChannelVert, f.form->channels().window(1)->pos() == QPoint(0, 0));

        // ---- the instrument ----
        QSignalSpy bytes(&f.wiring->run().transmitter(), &Transmitter::byteWritten);
        auto wrote = [&bytes](int b) {
            for (const auto& args : bytes)
                if (args.at(0).toInt() == b) return true;
            return false;
        };
        EFFECT(ActionId::LiftUp, wrote(0xA0));
        EFFECT(ActionId::LiftDown, wrote(0xA2));
        EFFECT(ActionId::MeasurePrepare, f.wiring->operations().treatmentWindow()->isVisible());
        f.wiring->operations().treatmentWindow()->close();
        EFFECT(ActionId::MeasureWash, f.wiring->operations().washing().active());
        f.wiring->operations().washing().end();
        QTRY_VERIFY_WITH_TIMEOUT(f.idle(), 10000);
        modals.titles.clear();
        EFFECT(ActionId::DebugRun, modal("Служебный запуск"));
        // Sample, addition and standard ask for their parameters first (closed here: no run).
        const std::pair<ActionId, ActionId> parameters[] = {
            {ActionId::MeasureOptionsSample, ActionId::MeasureStartSample},
            {ActionId::MeasureOptionsAdd, ActionId::MeasureStartAdd},
            {ActionId::MeasureOptionsStd, ActionId::MeasureStartStd}};
        for (auto [options, start] : parameters) {
            modals.titles.clear();
            EFFECT(options, !modals.titles.isEmpty());
            modals.titles.clear();
            EFFECT(start, !modals.titles.isEmpty());
            QVERIFY(f.idle());
        }
        EFFECT(ActionId::MeasureStartBlank, f.wiring->run().run().busy());
        f.wiring->run().run().stopButton();
        QTRY_VERIFY_WITH_TIMEOUT(f.idle(), 10000);

        // ---- results and archive, first without data ----
        f.action(ActionId::ArchiveClose)->trigger();
        f.alerts.clear();
        EFFECT(ActionId::ReportMath, !f.alerts.isEmpty() && f.alerts[0].second == "Tool_a_ReportMath");
        const auto archive = f.dir / "analysis.dat";
        std::filesystem::copy_file(
            std::filesystem::path(KESTRO_TEST_FIXTURES) / "archive" / "synthetic-zn-cd-pb-cu.dat", archive);
        f.prompts.files = {PathToUtf8(archive)};
        // What the panel holds now goes into the point of return that "Вернуть" brings back.
        f.form->conditions()->setComment("Before the archive");
        EFFECT(ActionId::ArchiveOpen, f.form->windowTitle().contains("{analysis}"));

        // ---- curve commands on the archive's curves ----
        f.form->channels().updateKindMenus(); // as opening the menu does
        for (Kind k : kKinds) {
            const bool data = f.set(1).kindHasData(k) || f.set(2).kindHasData(k) || f.set(3).kindHasData(k);
            for (KindCommand c :
                 {KindCommand::All, KindCommand::Mean, KindCommand::Hide, KindCommand::CopySrc}) {
                const ActionId id = KindAction(c, k);
                if (!data) {
                    // A kind without curves offers none of its commands.
                    covered.insert(id);
                    QVERIFY2(!f.action(id)->isEnabled(), qPrintable(ActionName(id)));
                    continue;
                }
                TCurve& mean = f.set(f.form->channels().currentChannel()).curve(k, 0);
                switch (c) {
                case KindCommand::All:
                    EFFECT(id, !mean.Visible() && f.set(1).shownKind == k);
                    break;
                case KindCommand::Mean:
                    EFFECT(id, mean.Visible());
                    break;
                case KindCommand::Hide:
                    EFFECT(id, !mean.Visible() && f.action(id)->isChecked());
                    f.action(id)->trigger();
                    break;
                case KindCommand::CopySrc:
                    QApplication::clipboard()->clear();
                    EFFECT(id, !QApplication::clipboard()->text().isEmpty());
                    break;
                }
            }
        }
        TCurve& blankMean = f.set(1).curve(kBlank, 0);
        EFFECT(ActionId::AnalysAllToSource, !blankMean.Visible());
        // "Автоисключение" shows the mean curves and the tables.
        if (f.action(ActionId::AnalysTable)->isChecked()) f.action(ActionId::AnalysTable)->trigger();
        EFFECT(ActionId::AnalysAutoExclude,
               blankMean.Visible() && f.action(ActionId::AnalysTable)->isChecked());
        f.action(ActionId::AnalysAllToSource)->trigger();
        EFFECT(ActionId::AnalysAllMean, blankMean.Visible());
        // "Фон как Проба": the blank is evaluated at the sample's peak potentials.
        const TCurve& sampleMean = f.set(1).curve(kSample, 0);
        QVERIFY(sampleMean.Count() > 0);
        blankMean.Peaks[0].E = sampleMean.Peaks[0].E + 0.05f;
        EFFECT(ActionId::AnalysFP, blankMean.Peaks[0].E == sampleMean.Peaks[0].E);
        // Copying the peak windows: from the channel whose windows were moved last.
        auto& from = f.set(1).markers()[0];
        from.SetCrops(from.LeftCrop() - 0.01, from.RightCrop());
        emit f.form->channels().form(1)->cropChanged(1);
        EFFECT(ActionId::AnalysCopyMark, f.set(2).markers()[0].LeftCrop() == from.LeftCrop());
        QApplication::clipboard()->clear();
        EFFECT(ActionId::AnalysCopyBlank, !QApplication::clipboard()->text().isEmpty());

        // ---- the results dialog and its own commands ----
        TCalcDlg* results = f.wiring->calc().calcDlg();
        EFFECT(ActionId::ReportMath, results->isVisible());
        // The table printout goes into a PDF file instead of a printer.
        const auto table = f.dir / "table.pdf";
        f.wiring->reports().choosePrinter = [&table](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(QString::fromStdString(PathToUtf8(table)));
            return true;
        };
        int resultActions = 0;
        for (QAction* a : results->findChild<QToolBar*>("ToolBarCalc")->actions()) {
            // The main window's own actions are checked above and below.
            if (a->isSeparator() || !a->isVisible() || !a->isEnabled() || a->objectName().startsWith("a_"))
                continue;
            if (a->objectName() == "CopyAction") {
                QApplication::clipboard()->clear();
                a->trigger();
                QVERIFY(!QApplication::clipboard()->text().isEmpty());
            } else if (a->objectName() == "PrintAction") {
                f.prompts.answers = {PromptAnswer::Yes}; // "Печать таблицы результатов. Подтверждаем?"
                a->trigger();
                QVERIFY(std::filesystem::exists(table));
            } else if (a->objectName() == "QualityAction") {
                a->trigger();
                QVERIFY(results->qualityPanel()->isVisible());
            } else {
                QFAIL(qPrintable("no check for " + a->objectName()));
            }
            ++resultActions;
        }
        QCOMPARE(resultActions, 3);
        EFFECT(ActionId::ReportControlChart, results->chartWindow() && results->chartWindow()->isVisible());
        results->chartWindow()->close();
        results->close();

        // ---- the protocol, the chart printout and the data files ----
        for (const auto& entry : std::filesystem::directory_iterator(KESTRO_BIN_DIR)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("Protocol", 0) == 0 && entry.path().extension() == ".rtf")
                std::filesystem::copy_file(entry.path(), f.dir / name);
        }
        const auto protocol = f.dir / "protocol.rtf";
        f.prompts.files = {PathToUtf8(protocol)};
        EFFECT(ActionId::ReportList, std::filesystem::exists(protocol) && !urls.urls.isEmpty() &&
                                         urls.urls.last() == QUrl::fromLocalFile(QString::fromStdString(
                                                                 PathToUtf8(protocol))));
        modals.titles.clear();
        EFFECT(ActionId::ReportPrint, modal("Вывод на печать"));
        // Beside the archive opened last.
        EFFECT(ActionId::AnalysDataFile,
               std::filesystem::exists(f.dir / "3_4.txt") && std::filesystem::exists(f.dir / "Info.txt"));

        // ---- saving, restoring and clearing ----
        const auto out = f.dir / "out.dat";
        f.alerts.clear();
        f.prompts.files = {PathToUtf8(out)};
        // A first "Сохранить" without a comment asks for one; the second saves.
        f.form->conditions()->setComment({});
        f.form->conditions()->setCollapsed(true);
        EFFECT(ActionId::ArchiveSave, !f.alerts.isEmpty());
        EFFECT(ActionId::ArchiveSave, std::filesystem::exists(out));
        EFFECT(ActionId::ArchiveClose, !f.set(1).kindHasData(kBlank));
        EFFECT(ActionId::ArchiveRestore, f.form->conditions()->comment() == "Before the archive");

        // ---- the verification ----
        // "Мастер поверки" opens the wizard with the tool bar and the six menus hidden; "Отмена"
        // with "Да" closes it again.
        VerificationController& verification = f.wiring->verification();
        EFFECT(ActionId::MethodP, verification.running() && f.form->host().guidedLayout());
        QVERIFY(!f.action(ActionId::MethodP)->isEnabled());
        f.prompts.answers = {PromptAnswer::Yes};
        verification.wizard()->cancelButton()->click();
        QVERIFY(!verification.running() && !f.form->host().guidedLayout());
        QVERIFY(f.action(ActionId::MethodP)->isEnabled());
        // "Открыть поверку": a bundle of the archive saved above shows in the panel, its first point loaded.
        const auto bundleFolder = f.dir.write("bundle/if.dat", "[Device]\r\nNumber=4711\r\n").parent_path();
        std::filesystem::copy_file(out, bundleFolder / "p1.dat");
        const auto bundle = f.dir / "b.pov";
        WriteFileAtomically(bundle, PackFolder(bundleFolder));
        f.prompts.files = {PathToUtf8(bundle)};
        f.action(ActionId::ArchiveClose)->trigger();
        QVERIFY(!f.set(1).kindHasData(kBlank));
        EFFECT(ActionId::OpenMst, verification.panel()->isVisible() &&
                                      verification.panel()->conditionText(2) == "4711" && f.set(1).kindHasData(kBlank));
#undef EFFECT

        // Nothing left out: every command is either checked above or disabled.
        const std::set<ActionId> withoutWindow = {};
        for (int i = 0; i < kActionCount; ++i) {
            const auto id = static_cast<ActionId>(i);
            if (withoutWindow.count(id)) {
                QVERIFY2(!f.action(id)->isEnabled(),
                         qPrintable(ActionName(id) + " is enabled and does nothing"));
                continue;
            }
            QVERIFY2(covered.count(id), qPrintable(ActionName(id) + " has no check of its effect"));
        }
        QDesktopServices::unsetUrlHandler("file");
    }
};

QTEST_MAIN(WorkstationWiringTest)
#include "WorkstationWiringTest.moc"
