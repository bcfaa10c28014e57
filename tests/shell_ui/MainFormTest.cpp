/*
 * Drives the main window through Qt Test, one fresh window per slot. The Fixture writes
 * SETTINGS.INI (when given), a default method named "Test" and version.dat into a temporary
 * program folder, and only then creates the session, builds the form and runs firstShow, so the
 * start reads those files. The tests reach the form both directly and through its MainWindowHost
 * interface, checking menus, the running and guided layouts, tool groups, keys, saved window
 * placement, the method editor, closing prompts, alerts and Russian error texts. ScriptedPrompts
 * records every message and hands out scripted answers and file names, and UrlCatcher captures
 * file URLs instead of opening them.
 */
#include "shell/ui/MainForm.h"
#include "shell/ui/DesktopAlert.h"
#include "common/FileIO.h"
#include "common/IniFile.h"
#include "method/MethodFile.h"
#include "method/ui/TrassDlg.h"
#include "shell/ui/ChannelWindows.h"
#include "shell/ui/MethodCommands.h"
#include "shell/ui/ToolGroup.h"
#include "support/TempDir.h"
#include "support/TestMethods.h"
#include "support/UrlCatcher.h"

#include <QDesktopServices>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTimer>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <functional>

using namespace kestro;

// The last message told, exactly.
#define ASSERT_TOLD(prompts, expected)                                                                 \
    do {                                                                                               \
        QVERIFY(!(prompts).asked.empty());                                                             \
        QCOMPARE(QString::fromStdString((prompts).asked.back().kind), QString("tell"));                \
        QCOMPARE(QString::fromStdString((prompts).asked.back().title), QString("Ошибка"));             \
        QCOMPARE(QString::fromStdString((prompts).asked.back().text), QString::fromStdString(expected)); \
    } while (false)

class MainFormTest : public QObject {
    Q_OBJECT

    struct Fixture {
        test::TempDir dir;
        // `dir` is declared first, so the folder exists before the session is built on it.
        WorkstationSession session{ProgramFolder(dir.path())};
        ScriptedPrompts prompts;
        std::unique_ptr<MainForm> form;
        // `service` selects the service view. A non-empty `settings` is written as SETTINGS.INI
        // before the session starts, and an empty one leaves no file.
        explicit Fixture(bool service = false, const std::string& settings = {}) {
            if (!settings.empty()) dir.write("SETTINGS.INI", settings);
            TMethodRec m = TMethodRec::zeroed();
            m.MethodName.set("Test");
            // The default method path lies inside a subfolder, which is made before the method
            // file is written.
            std::filesystem::create_directories(session.folder().defaultMethodPath().parent_path());
            WriteMethodFile(session.folder().defaultMethodPath(), m);
            // Together with buildNumber "92" this gives the about text "Версия 3.1.92".
            dir.write("version.dat", "3.1\r\n");
            session.create();
            MainFormOptions o;
            o.serviceView = service;
            o.buildNumber = "92";
            form = std::make_unique<MainForm>(session, prompts, o);
            // firstShow runs here so every test starts from a window that has done its first-show
            // work.
            form->firstShow();
        }
        QStringList menuTitles() const {
            QStringList t;
            for (QAction* a : form->menuBar()->actions())
                if (a->isVisible()) t << a->text();
            return t;
        }
    };

private slots:
    // "ToolBarWalls" off: the tool bar is a panel of its own with an edge under it; on (the
    // default) it shows the window behind it.
    void toolBarWallsSetting() {
        for (bool walls : {true, false}) {
            // With walls on, no settings file is written, leaving the default. With walls off,
            // only ToolBarWalls=0 is written.
            Fixture f(false, walls ? "" : "[Default]\r\nToolBarWalls=0\r\n");
            f.form->resize(1000, 700);
            f.form->show();
            QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
            auto* bar = f.form->findChild<QToolBar*>("ToolBarMain");
            QVERIFY(bar);
            const QImage img = bar->grab().toImage();
            // The pixel is taken two columns in from the right on the bottom row, where the bottom
            // edge line would be.
            const QColor edge = img.pixelColor(img.width() - 2, img.height() - 1);
            // The pixel has the palette's Mid colour exactly when walls are off.
            QCOMPARE(edge.rgb() == bar->palette().color(QPalette::Mid).rgb(), !walls);
        }
    }
    void captionFollowsTheArchiveName() {
        Fixture f;
        QCOMPARE(f.form->windowTitle(), QString("Kestro Professional"));
        // The caption adds the archive's base name without folder or extension in braces. Setting
        // an empty name drops the braces again.
        f.form->setArchiveName("/data/Опыт 5.dat");
        QCOMPARE(f.form->windowTitle(), QString("Kestro Professional {Опыт 5}"));
        f.form->setArchiveName({});
        QCOMPARE(f.form->windowTitle(), QString("Kestro Professional"));
    }
    // On a real X server: the title the window system shows is exactly the caption.
    void x11TitleIsExactlyTheCaption() {
        if (QGuiApplication::platformName() != "xcb") QSKIP("needs an X server (the xvfb variant runs it)");
        // Setting the display name as the program does means the test sees any text the platform
        // adds to titles for that name.
        QApplication::setApplicationDisplayName("Kestro Professional"); // as the program starts
        Fixture f;
        f.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
        auto title = [&f] {
            QProcess xprop;
            // xprop prints the window's _NET_WM_NAME property, the title the window system
            // actually holds.
            xprop.start("xprop", {"-id", QString::number(f.form->winId()), "_NET_WM_NAME"});
            xprop.waitForFinished(5000);
            return QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
        };
        // The empty name in the middle checks that clearing the archive also reaches the window
        // system.
        for (const char* archive : {"/data/Опыт 5.dat", "", "/data/Опыт 6.dat"}) {
            f.form->setArchiveName(archive);
            const QString expected = QString("_NET_WM_NAME(UTF8_STRING) = \"%1\"").arg(f.form->windowTitle());
            // The property is updated asynchronously, so the test retries for up to three seconds.
            QTRY_COMPARE_WITH_TIMEOUT(title(), expected, 3000);
        }
    }
    void aboutShowsVersionAndBuild() {
        Fixture f;
        QCOMPARE(f.form->aboutText(), QString("Версия 3.1.92"));
    }
    void menusInOrderAndServiceItemsOnlyInServiceView() {
        Fixture normal;
        QCOMPARE(normal.menuTitles(),
                 (QStringList{"Подключение", "&Методика", "Электроды", "&Регистрация", "Вид", "О&бработка",
                              "&Результаты", "&Архив", "&Каналы", "&Помощь"}));
        Fixture service(true);
        // The service view puts its own debug menu in front of the usual ones.
        QCOMPARE(service.menuTitles().first(), QString("Отладка"));
        auto shortcuts = [](MainForm& m, const char* name) {
            // The map returned by `actions()` finds actions by object name.
            return m.actions()[name]->shortcut().toString();
        };
        QCOMPARE(shortcuts(*normal.form, "a_ReportMath"), QString("F9"));
        QCOMPARE(shortcuts(*normal.form, "a_ArchiveOpen"), QString("Ctrl+O"));
        QCOMPARE(shortcuts(*normal.form, "a_MethodShow"), QString("F4"));
    }
    void runningLayoutHidesAndRestores() {
        Fixture f;
        f.form->setRunningLayout(true);
        // The running layout keeps only these four menus. Hidden actions stay hidden and blocked
        // ones disabled until the layout is left.
        QCOMPARE(f.menuTitles(), (QStringList{"&Методика", "Вид", "&Каналы", "&Помощь"}));
        QVERIFY(!f.form->actions()["a_MethodLoad"]->isEnabled());
        QVERIFY(!f.form->actions()["a_HelpDevice"]->isVisible());
        f.form->setRunningLayout(false);
        // Leaving the running layout brings all ten menus back and re-enables the method commands.
        QCOMPARE(f.menuTitles().size(), 10);
        QVERIFY(f.form->actions()["a_MethodSave"]->isEnabled());
    }
    // ---- the interface the windows around the main window use (MainWindowHost) ----

    void actionsByTypedIdAndUnknownOnesFailLoudly() {
        Fixture f;
        MainWindowHost& host = f.form->host();
        // Every id from 0 to kActionCount−1 must map to an action whose object name is
        // ActionName(id), and the lookup by that name must return the same object.
        for (int i = 0; i < kActionCount; ++i) {
            const auto id = static_cast<ActionId>(i);
            QAction* a = host.action(id);
            QVERIFY(a);
            QCOMPARE(a->objectName(), ActionName(id));
            QCOMPARE(f.form->actions()[ActionName(id)], a);
        }
        // In every build type, not only where assertions are compiled in.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, host.action(static_cast<ActionId>(kActionCount)));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, host.action(static_cast<ActionId>(-1)));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, f.form->actions()["a_NoSuchAction"]);
        // A value outside the four kinds used in the table below also throws.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, StartAction(static_cast<Kind>(4)));
        // One table gives every kind its registration and its curve commands.
        struct Row {
            Kind kind;
            const char* start;
            const char* mean;
        } rows[] = {{kBlank, "a_MeasureStartBlank", "a_AnalysMeanBlank"},
                    {kStandard, "a_MeasureStartStd", "a_AnalysMeanStd"},
                    {kSample, "a_MeasureStartSample", "a_AnalysMeanSample"},
                    {kAddition, "a_MeasureStartAdd", "a_AnalysMeanAdd"}};
        for (const Row& r : rows) {
            QCOMPARE(ActionName(StartAction(r.kind)), QString(r.start));
            QCOMPARE(ActionName(KindAction(KindCommand::Mean, r.kind)), QString(r.mean));
        }
    }

    void hostPlacesDialogsAndAlertsUnderToolButtons() {
        Fixture f;
        f.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
        MainWindowHost& host = f.form->host();
        QList<QPair<QString, QString>> alerts; // text, anchor
        // The sink records the text and the anchor's object name instead of showing an alert.
        f.form->alertSink = [&alerts](const QString&, const QString& text, QWidget* anchor) {
            alerts << qMakePair(text, anchor->objectName());
        };
        auto* sample = f.form->findChild<QToolButton*>("Tool_a_MeasureStartSample");
        // The point is the tool button's bottom-left corner in global coordinates.
        QCOMPARE(host.pointBelow(ActionId::MeasureStartSample),
                 sample->mapToGlobal(QPoint(0, sample->height())));
        QCOMPARE(host.pointBelow(ActionId::OptionsColors), std::nullopt); // no tool button
        host.alert("t", "under Расчёт", ActionId::ReportMath);
        // Without an action, the window itself, whose object name is TMainForm, is the anchor.
        host.alert("t", "no anchor");
        // The running layout hides "Расчёт": the alert goes to the window itself.
        host.setRunningLayout(true);
        QCOMPARE(host.pointBelow(ActionId::ReportMath), std::nullopt);
        host.alert("t", "hidden anchor", ActionId::ReportMath);
        QCOMPARE(alerts, (QList<QPair<QString, QString>>{{"under Расчёт", "Tool_a_ReportMath"},
                                                         {"no anchor", "TMainForm"},
                                                         {"hidden anchor", "TMainForm"}}));
        // A floating panel goes after the last button still shown, over the tool bar.
        QWidget panel(f.form.get());
        panel.resize(50, 20);
        host.placeAfterTools(&panel);
        auto* bar = f.form->findChild<QToolBar*>("ToolBarMain");
        // The panel's top is level with the tool bar, and its left edge lies right of the last
        // shown button's right edge, measured in form coordinates.
        QCOMPARE(panel.y(), bar->geometry().top());
        const auto* head = f.form->findChild<QToolButton*>("Tool_a_AnalysCurent");
        QVERIFY(panel.x() > bar->mapTo(f.form.get(), head->geometry().topRight()).x());
    }

    void guidedLayoutHidesTheToolBarAndSixMenus() {
        Fixture f;
        MainWindowHost& host = f.form->host();
        auto* bar = f.form->findChild<QToolBar*>("ToolBarMain");
        host.setGuidedLayout(true);
        QVERIFY(host.guidedLayout());
        // The guided layout hides the whole tool bar, not only its buttons.
        QVERIFY(bar->isHidden());
        const QStringList guided{"Подключение", "Вид", "&Каналы", "&Помощь"};
        QCOMPARE(f.menuTitles(), guided);
        // A run inside the guided procedure hides "Подключение" too, and gives it back at its end.
        host.setRunningLayout(true);
        QCOMPARE(f.menuTitles(), (QStringList{"Вид", "&Каналы", "&Помощь"}));
        host.setRunningLayout(false);
        QCOMPARE(f.menuTitles(), guided);
        host.setGuidedLayout(false);
        QVERIFY(!bar->isHidden());
        QCOMPARE(f.menuTitles().size(), 10);
        // Leaving the guided layout during a run keeps the run's menus hidden.
        host.setRunningLayout(true);
        host.setGuidedLayout(true);
        host.setGuidedLayout(false);
        // After the guided layout is left, the running layout's four menus remain, so a run's
        // hiding outlasts the guided one.
        QCOMPARE(f.menuTitles(), (QStringList{"&Методика", "Вид", "&Каналы", "&Помощь"}));
    }

    void hostReachesChannelWindowsConditionsAndTheMethod() {
        Fixture f;
        MainWindowHost& host = f.form->host();
        // Channel numbers reach the window of the same number: the caption set for channel 2
        // becomes window 2's title.
        host.channels().setCaption(2, "Канал B   I = [1.0 uA]");
        QCOMPARE(f.form->channels().window(2)->windowTitle(), QString("Канал B   I = [1.0 uA]"));
        // The chart given for a channel is that channel's chart form.
        QCOMPARE(host.channels().chart(3), f.form->channels().form(3));
        f.form->channels().window(1)->showMinimized();
        // `minimized` reflects the window's real state, which is set here directly on the MDI
        // window.
        QVERIFY(host.channels().minimized(1));
        QVERIFY(!host.channels().minimized(2));
        QCOMPARE(host.connectMenu()->title(), QString("Подключение"));
        auto* dock = f.form->findChild<QDockWidget*>("DockConditions");
        // Hiding and showing the conditions panel acts on the DockConditions dock.
        host.setConditionsShown(false);
        QVERIFY(dock->isHidden());
        host.setConditionsShown(true);
        QVERIFY(!dock->isHidden());
        // A changed method: the status text shows its name and the windows are told.
        QSignalSpy loaded(&host, &MainWindowHost::methodLoaded);
        // The name is changed in the session itself; methodReplaced then puts it in the status
        // text and emits methodLoaded once.
        f.session.method().CurMethod.MethodName.set("Edited");
        host.methodReplaced();
        QCOMPARE(host.statusText(), QString("Edited"));
        QCOMPARE(loaded.count(), 1);
        host.setStatusText("x");
        // setStatusText writes to the same status label the form exposes.
        QCOMPARE(f.form->statusText()->text(), QString("x"));
    }
    void toolGroupHeaderLightsWhileThePointerIsOverOneOfItsButtons_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("caption");
        // Each row gives a button's action name, the suffix of its group's object name and the
        // header's caption.
        QTest::newRow("method") << "a_MethodLoad"
                                << "Method"
                                << "Методика";
        QTest::newRow("electrodes") << "a_MeasureWash"
                                    << "Electrodes"
                                    << "Электроды";
        QTest::newRow("measurement") << "a_MeasureStartAdd"
                                     << "Measure"
                                     << "Регистрация";
        QTest::newRow("results") << "a_ReportPrint"
                                 << "Results"
                                 << "Результаты";
        QTest::newRow("view") << "a_AnalysCurent"
                              << "View"
                              << "Вид";
        QTest::newRow("archive") << "a_ArchiveRestore"
                                 << "Archive"
                                 << "Архив";
        QTest::newRow("head") << "a_LiftDown"
                              << "Head"
                              << "Головка";
    }
    void toolGroupHeaderLightsWhileThePointerIsOverOneOfItsButtons() {
        QFETCH(QString, button);
        QFETCH(QString, group);
        QFETCH(QString, caption);
        Fixture f;
        f.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
        auto* tool = f.form->findChild<QToolButton*>("Tool_" + button);
        QVERIFY(tool);
        const QList<ToolGroup*> groups = f.form->findChildren<ToolGroup*>();
        // The count confirms that all seven groups exist before one of them is looked at.
        QCOMPARE(groups.size(), 7);
        // The groups whose header shows the highlight colour.
        auto lit = [&] {
            QStringList on;
            for (ToolGroup* g : groups)
                if (g->header()->palette().color(QPalette::Window) == ToolGroup::kHighlightColour)
                    on << g->objectName();
            return on;
        };
        QVERIFY(lit().isEmpty());
        QEvent enter(QEvent::Enter);
        // The Enter event is sent straight to the button, so no real pointer or window focus is
        // needed.
        QCoreApplication::sendEvent(tool, &enter);
        // Only the button's own group lights up.
        QCOMPARE(lit(), QStringList{"ToolGroup_" + group});
        auto* header = f.form->findChild<QLabel*>("Header_" + group);
        QVERIFY(header);
        QCOMPARE(header->text(), caption);
        // The header sits under the group's buttons.
        QVERIFY(header->mapTo(f.form.get(), QPoint(0, 0)).y() > tool->mapTo(f.form.get(), QPoint(0, 0)).y());
        QEvent leave(QEvent::Leave);
        // Leave clears the highlight again, leaving no group lit.
        QCoreApplication::sendEvent(tool, &leave);
        QVERIFY(lit().isEmpty());
    }
    void runningLayoutHidesTheHeadersAndTheGroupsWithoutButtons() {
        Fixture f;
        f.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
        auto shown = [&] {
            QStringList names;
            for (ToolGroup* g : f.form->findChildren<ToolGroup*>())
                if (g->isVisible()) names << g->objectName().mid(10) + (g->header()->isVisible() ? "+" : "");
            names.sort();
            return names;
        };
        QCOMPARE(shown(), (QStringList{"Archive+", "Electrodes+", "Head+", "Measure+", "Method+", "Results+",
                                       "View+"}));
        // The pointer on the print button when the layout changes: its header must not stay lit.
        auto* print = f.form->findChild<QToolButton*>("Tool_a_ReportPrint");
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(print, &enter);
        f.form->setRunningLayout(true);
        // During a run only these three groups remain, and all their headers are hidden.
        QCOMPARE(shown(), (QStringList{"Measure", "Method", "View"}));
        for (const char* name :
             {"Tool_a_MethodShow", "Tool_a_MethodLoad", "Tool_a_MeasureStartBlank",
              "Tool_a_MeasureStartSample", "Tool_a_MeasureStartAdd", "Tool_a_AnalysCurent"})
            QVERIFY2(f.form->findChild<QToolButton*>(name)->isVisible(), name);
        // Every header returns to the plain header colour, including that of the group whose
        // button had the pointer when the layout changed.
        for (ToolGroup* g : f.form->findChildren<ToolGroup*>())
            QCOMPARE(g->header()->palette().color(QPalette::Window), ToolGroup::kHeaderColour);
        f.form->setRunningLayout(false);
        QCOMPARE(shown(), (QStringList{"Archive+", "Electrodes+", "Head+", "Measure+", "Method+", "Results+",
                                       "View+"}));
        // The print button comes back with the normal layout.
        QVERIFY(print->isVisible());
    }
    void f1OpensTheManualInTheProgramFolder() {
        Fixture f;
        f.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
        // The window is activated so the F1 key press reaches it.
        f.form->activateWindow();
        test::UrlCatcher desktop;
        QDesktopServices::setUrlHandler("file", &desktop, "open");
        // Not there: an error box names the file and nothing is opened.
        QTest::keyClick(f.form.get(), Qt::Key_F1);
        // With the manual missing, no URL is opened and exactly one message ends with the manual's
        // file name.
        QCOMPARE(desktop.urls.size(), 0);
        QCOMPARE(f.prompts.asked.size(), size_t(1));
        QVERIFY(QString::fromStdString(f.prompts.asked[0].text).endsWith("Manual Kestro Professional.pdf"));
        f.dir.write("Manual Kestro Professional.pdf", "%PDF-1.4\n");
        QTest::keyClick(f.form.get(), Qt::Key_F1);
        QDesktopServices::unsetUrlHandler("file");
        QCOMPARE(desktop.urls.size(), 1);
        // Canonical paths are compared, so different spellings of the temporary folder's path
        // still match.
        QCOMPARE(QFileInfo(desktop.urls[0].toLocalFile()).canonicalFilePath(),
                 QFileInfo(QString::fromStdString(PathToUtf8(f.dir / "Manual Kestro Professional.pdf")))
                     .canonicalFilePath());
        // The second F1 adds no message.
        QCOMPARE(f.prompts.asked.size(), size_t(1));
    }
    void theBuiltProgramFolderHoldsTheManual() {
        // The tests run from the build's program folder, laid out as an installation.
        QFile manual(QCoreApplication::applicationDirPath() + "/Manual Kestro Professional.pdf");
        QVERIFY2(manual.open(QIODevice::ReadOnly), qPrintable(manual.fileName()));
        // The file must start with a PDF header, which tells it apart from an empty or mismatched
        // file with the same name.
        QCOMPARE(manual.read(5), QByteArray("%PDF-"));
        QVERIFY(manual.size() > 20000);
    }

    void escapeInTheMainWindowDoesNothingButStopsARun() {
        Fixture f;
        f.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
        QSignalSpy stop(&f.form->host(), &MainWindowHost::stopMeasurementRequested);
        // While idle, Escape neither requests a stop nor closes the window.
        QTest::keyClick(f.form.get(), Qt::Key_Escape);
        QCOMPARE(stop.count(), 0);
        QVERIFY(f.form->isVisible());
        f.form->setRunningLayout(true);
        f.form->setInstrumentState(true, true);
        // With the running layout and the instrument state set to (true, true), Escape requests
        // one stop and leaves the running layout.
        QTest::keyClick(f.form.get(), Qt::Key_Escape);
        QCOMPARE(stop.count(), 1);
        QVERIFY(!f.form->runningLayout());
    }
    void pageKeysLiftOnlyWhenIdle() {
        Fixture f;
        f.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
        QSignalSpy lift(&f.form->host(), &MainWindowHost::liftRequested);
        QTest::keyClick(f.form.get(), Qt::Key_PageUp);
        QTest::keyClick(f.form.get(), Qt::Key_PageDown);
        // PageUp and PageDown each emit one lift request while idle, carrying 0xA0 and 0xA2 in
        // that order.
        QCOMPARE(lift.count(), 2);
        QCOMPARE(lift[0][0].value<unsigned char>(), 0xA0);
        QCOMPARE(lift[1][0].value<unsigned char>(), 0xA2);
        f.form->setInstrumentState(true, false);
        // After setInstrumentState(true, false) the key emits nothing more.
        QTest::keyClick(f.form.get(), Qt::Key_PageUp);
        QCOMPARE(lift.count(), 2);
    }
    void chartWindowPlacementIsKeptBetweenSessions() {
        test::TempDir dir;
        // A new session is built in the same folder each time. It is held by the caller because
        // the form is built on it, and the first form is reset before the second start replaces
        // it.
        auto start = [&dir](ScriptedPrompts& prompts, std::unique_ptr<WorkstationSession>& session) {
            session = std::make_unique<WorkstationSession>(ProgramFolder(dir.path()));
            std::filesystem::create_directories(session->folder().defaultMethodPath().parent_path());
            WriteMethodFile(session->folder().defaultMethodPath(), TMethodRec::zeroed());
            session->create();
            auto form = std::make_unique<MainForm>(*session, prompts, MainFormOptions{});
            form->resize(1200, 800);
            form->show();
            form->firstShow();
            return form;
        };
        ScriptedPrompts prompts;
        std::unique_ptr<WorkstationSession> session;
        auto first = start(prompts, session);
        QVERIFY(QTest::qWaitForWindowExposed(first.get()));
        // The analyst maximises channel C's window before closing.
        auto* c = first->findChild<QMdiArea*>()->subWindowList().at(2);
        c->showMaximized();
        // The geometry is taken while the window is maximised, so it is the size the settings must
        // record.
        const QRect g = c->geometry();
        // No method is marked changed, so closing asks nothing and succeeds.
        QVERIFY(first->close());
        first.reset();

        const IniFile placement = IniFile::load(dir / "KestroPro.INI");
        auto key = [&placement](const char* k) {
            // A missing key reads as an empty string, so a missing entry fails the comparison
            // instead of throwing.
            return placement.value("WindowsRestorer", std::string("TChartForm_") + k).value_or("");
        };
        QCOMPARE(QString::fromStdString(key("WindowState")), QString("3"));
        QCOMPARE(QString::fromStdString(key("Width")), QString::number(g.width()));
        QCOMPARE(QString::fromStdString(key("Height")), QString::number(g.height()));
        const IniFile settings = IniFile::load(dir / "SETTINGS.INI");
        // SETTINGS.INI holds its own Width entry for each of the three charts.
        for (const char* chart : {"Chart1", "Chart2", "Chart3"})
            QVERIFY2(settings.value(chart, "Width").has_value(), chart);

        // The next session finds its chart windows as they were left.
        auto second = start(prompts, session);
        QVERIFY(QTest::qWaitForWindowExposed(second.get()));
        // The second session reads the saved placement, so channel C's window opens maximised
        // again.
        QVERIFY(second->findChild<QMdiArea*>()->subWindowList().at(2)->isMaximized());
    }

    // "Текущая методика": the editor works on a copy; "Ок" with a change makes it the current
    // method (flagged, the windows told, the filter degree in every channel), "Отмена" and an
    // unchanged "Ок" leave the current method and its flag alone.
    void methodEditorRoadTakesOnlyARealChange() {
        Fixture f;
        f.session.method().CurMethod = test::ShortMethod(1);
        f.session.method().CurMethod.Sweeps[0].W = 100; // a scan rate the instrument runs at Ti 20
        MainWindowHost& host = f.form->host();
        TTrassDlg* editor = f.form->methods().editor();
        QVERIFY(editor);
        QSignalSpy loaded(&host, &MainWindowHost::methodLoaded);
        // Runs `edit` on the open editor, then presses its button (and closes an editor that
        // refused "Ок", so a failure cannot hang the test).
        auto drive = [&](const std::function<void(const TrassControls&)>& edit, bool ok) {
            bool shown = false, stayed = false;
            // The zero-delay timer fires once trigger's modal editor loop is running. `edit` and
            // `ok` are copied in because the lambda runs later, inside that loop.
            QTimer::singleShot(0, editor, [&, edit, ok] {
                shown = editor->isVisible();
                edit(editor->controls());
                (ok ? editor->controls().ok : editor->controls().cancel)->click();
                stayed = editor->isVisible();
                if (stayed) editor->reject();
            });
            // trigger returns only after the editor closes, so `shown` and `stayed` are set by
            // then.
            f.form->actions()["a_MethodShow"]->trigger();
            QVERIFY(shown);
            // If the editor stayed open, the last message it gave explains the failure.
            QVERIFY2(!stayed, f.prompts.asked.empty() ? "" : f.prompts.asked.back().text.c_str());
        };

        // Cancel after a change leaves Rep at 1, sets no flag and emits nothing.
        drive([](const TrassControls& c) { c.rep->setValue(7); }, false);
        QCOMPARE(int(f.session.method().CurMethod.Rep), 1);
        QVERIFY(!f.session.method().MethodChanged);
        QCOMPARE(loaded.count(), 0);

        // Ok without a change sets no flag and emits nothing either.
        drive([](const TrassControls&) {}, true);
        QVERIFY(!f.session.method().MethodChanged);
        QCOMPARE(loaded.count(), 0);

        drive(
            [](const TrassControls& c) {
                c.rep->setValue(3);
                c.filter[3]->click();
            },
            true);
        QCOMPARE(int(f.session.method().CurMethod.Rep), 3);
        // The filter button with index 3 sets FilterOrder to 3.
        QCOMPARE(int(f.session.method().CurMethod.FilterOrder), 3);
        QVERIFY(f.session.method().MethodChanged);
        QCOMPARE(loaded.count(), 1);
        // The change reaches all three channels, and each gets a FiltSize of 12.
        for (int ch = 1; ch <= 3; ++ch) QCOMPARE(f.form->experiment().channel(ch).filter.FiltSize, 12);

        // A change not yet saved stays flagged after "Отмена".
        drive([](const TrassControls& c) { c.rep->setValue(5); }, false);
        QCOMPARE(int(f.session.method().CurMethod.Rep), 3);
        QVERIFY(f.session.method().MethodChanged);
    }

    // "Редактирование методики поверки" (service view): the verification method is loaded, becomes
    // the file "Сохранить методику" offers, and is shown in the editor; a missing file is told.
    void verificationMethodIsLoadedIntoTheEditor() {
        Fixture f(true);
        TTrassDlg* editor = f.form->methods().editor();
        // No verification file exists yet: one error is told, and the current method stays "Test".
        f.form->actions()["a_MethodP_Edit"]->trigger();
        QCOMPARE(f.prompts.asked.size(), size_t(1));
        QCOMPARE(QString::fromStdString(f.prompts.asked[0].title), QString("Ошибка"));
        QCOMPARE(QString::fromStdString(f.session.method().CurMethod.MethodName.str()), QString("Test"));

        TMethodRec v = test::ShortMethod(1);
        v.MethodName.set("Поверка");
        v.Sweeps[0].W = 100;
        WriteMethodFile(f.session.folder().verificationMethodPath(), v);
        QString shownName;
        bool stayed = false;
        // The timer fires inside the modal editor. It records the name the editor's model holds,
        // changes Rep to 4 and presses Ok.
        QTimer::singleShot(0, editor, [&] {
            shownName = QString::fromStdString(editor->model().method0().MethodName.str());
            editor->controls().rep->setValue(4);
            editor->controls().ok->click();
            stayed = editor->isVisible();
            if (stayed) editor->reject();
        });
        f.form->actions()["a_MethodP_Edit"]->trigger();
        QVERIFY(!stayed);
        QCOMPARE(shownName, QString("Поверка"));
        QCOMPARE(int(f.session.method().CurMethod.Rep), 4);
        QVERIFY(f.session.method().MethodChanged);
        // The verification path becomes the current method file, and its name becomes the status
        // text.
        QCOMPARE(PathFromUtf8(f.session.method().CurMethodFile), f.session.folder().verificationMethodPath());
        QCOMPARE(f.form->host().statusText(), QString("Поверка"));
    }

    void closingWithCancelWritesNoSettings() {
        Fixture f;
        f.session.method().MethodChanged = true;
        // A changed method makes closing ask once. Cancel refuses the close.
        f.prompts.answers = {PromptAnswer::Cancel};
        QVERIFY(!f.form->close());
        QCOMPARE(f.prompts.asked.size(), size_t(1));
        QCOMPARE(QString::fromStdString(f.prompts.asked[0].text),
                 QString("Параметры методики  'Test'  были изменены!\n\rСохранить изменения?"));
        // A refused close writes no SETTINGS.INI.
        QVERIFY(!std::filesystem::exists(f.dir / "SETTINGS.INI"));
        QVERIFY(std::filesystem::exists(f.dir / "KestroPro.INI")); // placement is saved first
        // No closes without saving the method, but SETTINGS.INI and FormParam.ini are still
        // written.
        f.prompts.answers = {PromptAnswer::No};
        QVERIFY(f.form->close());
        QVERIFY(std::filesystem::exists(f.dir / "SETTINGS.INI"));
        QVERIFY(std::filesystem::exists(f.dir / "FormParam.ini"));
    }
    void closingWithYesSavesThroughTheDialogOrStays() {
        Fixture f;
        f.session.method().MethodChanged = true;
        f.prompts.answers = {PromptAnswer::Yes};
        // Yes followed by a cancelled save dialog keeps the window open.
        f.prompts.files = {std::nullopt}; // the save dialog is cancelled
        QVERIFY(!f.form->close());
        f.prompts.answers = {PromptAnswer::Yes};
        f.prompts.files = {PathToUtf8(f.dir / "Methods/Новая.mtd")};
        QVERIFY(f.form->close());
        // Yes with a file name writes the method there, a file of 672 bytes, and clears the
        // changed flag.
        QCOMPARE(f.dir.read("Methods/Новая.mtd").size(), size_t(672));
        QVERIFY(!f.session.method().MethodChanged);
    }
    void alertsShowThreeSecondsUnderTheirButtonOrAtTheLowerRight() {
        Fixture f;
        f.form->setGeometry(100, 80, 1000, 700);
        f.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
        auto* button = f.form->findChild<QToolButton*>("Tool_a_ReportMath");
        QVERIFY(button && button->isVisible());

        // Anchored to the main window: inside it, at its lower right corner.
        QPointer<QWidget> corner = DesktopAlert::toast("Сообщение", "Прибор не найден.", f.form.get());
        const QRect window(f.form->mapToGlobal(QPoint(0, 0)), f.form->size());
        // The alert's frame lies inside the window and within 10 px of its right and bottom edges.
        QVERIFY2(window.contains(corner->frameGeometry()), qPrintable(QString("%1,%2 %3x%4")
                                                                      .arg(corner->x())
                                                                      .arg(corner->y())
                                                                      .arg(corner->width())
                                                                      .arg(corner->height())));
        QVERIFY(window.right() - corner->frameGeometry().right() <= 10);
        QVERIFY(window.bottom() - corner->frameGeometry().bottom() <= 10);
        // Anchored to a tool button: under it.
        QPointer<QWidget> under = DesktopAlert::toast("Сообщение", "Нет данных для расчёта.", button);
        // An alert anchored to a button is placed at the button's bottom-left corner in global
        // coordinates.
        QCOMPARE(under->pos(), button->mapToGlobal(QPoint(0, button->height())));

        // Three seconds, then they are gone.
        QTest::qWait(DesktopAlert::kShownMs - 500);
        // Half a second before the display time ends, both alerts are still shown.
        QVERIFY(corner && corner->isVisible() && under && under->isVisible());
        // QPointer becomes null when its widget is deleted, so this waits up to two seconds for
        // both alerts to delete themselves.
        QTRY_VERIFY_WITH_TIMEOUT(!corner && !under, 2000);
    }

    void fileProblemsAreToldInRussianNamingTheFile() {
        // A program folder without its default method: the start says so.
        test::TempDir dir;
        // The folder gets no default method, so the start has to report it.
        WorkstationSession session{ProgramFolder(dir.path())};
        session.create();
        ScriptedPrompts prompts;
        MainForm form(session, prompts, MainFormOptions{});
        form.firstShow();
        const std::string method = PathToUtf8(session.folder().defaultMethodPath());
        // The message quotes the full path of the missing file.
        ASSERT_TOLD(prompts, "Не удаётся открыть файл \"" + method + "\".\nФайл не найден.");

        // A folder chosen as a method, and a method saved into a folder that does not exist.
        prompts.asked.clear();
        prompts.files = {PathToUtf8(dir / "Methods")};
        // A folder given as a method file makes the load fail with its own reason.
        QVERIFY(!form.loadMethodInteractive());
        ASSERT_TOLD(prompts, "Не удаётся открыть файл \"" + PathToUtf8(dir / "Methods") +
                                 "\".\nЭто папка, а не файл.");
        prompts.asked.clear();
        prompts.files = {PathToUtf8(dir / "нет такой/m.mtd")};
        // Saving into a folder that does not exist fails, and the message names both the file and
        // the missing folder.
        QVERIFY(!form.saveMethodInteractive());
        ASSERT_TOLD(prompts, "Не удаётся записать файл \"" + PathToUtf8(dir / "нет такой/m.mtd") +
                                 "\".\nПапка \"" + PathToUtf8(dir / "нет такой") + "\" не найдена.");
    }
};

QTEST_MAIN(MainFormTest)
#include "MainFormTest.moc"
