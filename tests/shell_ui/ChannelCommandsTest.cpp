// The main window with its three channel windows: curve-set commands, channel windows,
// archive commands, and the screenshot of a saved analysis.
#include "archive/ArchiveStore.h"
#include "archive/ui/ArchiveCommands.h"
#include "archive/ui/ConditionsPanel.h"
#include "common/FileIO.h"
#include "curves/TestExperiment.h"
#include "curves/ui/ChartForm.h"
#include "curves/ui/PeakTablePanel.h"
#include "method/MethodConstants.h"
#include "method/MethodFile.h"
#include "shell/MainWindowRules.h"
#include "shell/ui/ChannelWindows.h"
#include "shell/ui/MainForm.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QClipboard>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <qcustomplot.h>

using namespace kestro;

// Each slot builds its own Fixture, so every test starts from a new session, window and temporary
// folder.
class ChannelCommandsTest : public QObject {
    Q_OBJECT

    struct Fixture {
        test::TempDir dir;
        // Members are built in declaration order, so the temporary folder exists before the
        // session is created on it.
        WorkstationSession session{ProgramFolder(dir.path())};
        // The form asks these scripted prompts instead of showing dialogs: tests set files to
        // answer file choices and read asked to see what was shown.
        ScriptedPrompts prompts;
        // Declared last, so it is destroyed first, before the session and prompts it was built
        // with.
        std::unique_ptr<MainForm> form;
        Fixture() {
            TMethodRec m = test::FourElementMethod(3);
            // The default method must be written before session.create(), so its folder is made
            // first.
            std::filesystem::create_directories(session.folder().defaultMethodPath().parent_path());
            WriteMethodFile(session.folder().defaultMethodPath(), m);
            dir.write("version.dat", "3.1\r\n");
            session.create();
            // The window is shown, sized and given firstShow so that channel windows have real
            // geometry for layout and pointer tests.
            form = std::make_unique<MainForm>(session, prompts, MainFormOptions{});
            form->resize(1200, 800);
            form->show();
            form->firstShow();
        }
        Experiment& e() { return form->experiment(); }
        QAction* action(const char* name) { return form->actions()[name]; }
        // Repetitions 1..reps of every kind in every channel.
        void fill(int reps) {
            for (int ch = 1; ch <= 3; ++ch) {
                test::FillChannel(e().channel(ch), 4, reps);
                test::EvaluateRepetitions(e().channel(ch));
            }
            form->channels().refreshAll();
        }
    };

private slots:
    // The three channel windows are titled by letter, "Канал A" to "C", and tiled left to right at
    // the same height.
    void threeChannelWindowsSideBySide() {
        Fixture f;
        QCOMPARE(f.form->mdiArea()->subWindowList().size(), 3);
        for (int ch = 1; ch <= 3; ++ch)
            QCOMPARE(f.form->channels().window(ch)->windowTitle().left(7),
                     QString("Канал %1").arg(QChar(u'A' + ch - 1)));
        const int x1 = f.form->channels().window(1)->x(), x2 = f.form->channels().window(2)->x();
        QVERIFY(x1 < x2);
        QCOMPARE(f.form->channels().window(1)->y(), f.form->channels().window(2)->y());
    }

    void channelActionsHideAndShowTheirWindow() {
        Fixture f;
        QVERIFY(f.action("a_ChannelB")->isChecked());
        f.action("a_ChannelB")->trigger();
        QVERIFY(f.form->channels().window(2)->isHidden());
        QVERIFY(!f.action("a_ChannelB")->isChecked());
        // Closing a channel window hides it the same way.
        f.form->channels().window(3)->close();
        // Closing a window hides it and clears its menu check, the same as the action does.
        QVERIFY(f.form->channels().window(3)->isHidden());
        QVERIFY(!f.action("a_ChannelC")->isChecked());
        // The one left takes the whole area.
        QCOMPARE(f.form->channels().window(1)->width(), f.form->mdiArea()->viewport()->width());
        // Triggering the unchecked action shows the window again.
        f.action("a_ChannelB")->trigger();
        QVERIFY(!f.form->channels().window(2)->isHidden());
    }

    // Two repetitions keep only the second; three keep the pair two and three.
    void autoExclusionKeepsTheBestPair_data() {
        QTest::addColumn<int>("reps");
        QTest::addColumn<QList<int>>("kept");
        QTest::newRow("two repetitions keep the second") << 2 << QList<int>{2};
        QTest::newRow("three repetitions keep two and three") << 3 << QList<int>{2, 3};
    }
    void autoExclusionKeepsTheBestPair() {
        QFETCH(int, reps);
        QFETCH(QList<int>, kept);
        Fixture f;
        f.fill(reps);
        // After exclusion, dropped repetitions are grayed, all repetitions are hidden and the
        // computed mean (repetition 0) is shown, the table opens and the menus switch from All to
        // Mean.
        f.action("a_AnalysAutoExclude")->trigger();
        for (int ch = 1; ch <= 3; ++ch)
            for (Kind k : kKinds) {
                const ChannelSet& set = f.e().channel(ch);
                for (int r = 1; r <= reps; ++r) {
                    QCOMPARE(set.curve(k, r).Grayed(), !kept.contains(r));
                    QVERIFY(!set.curve(k, r).Visible());
                }
                QVERIFY(set.curve(k, 0).Visible());
                QVERIFY(set.curve(k, 0).Count() > 0);
                QVERIFY(set.tableShown);
            }
        QVERIFY(f.action("a_AnalysTable")->isChecked());
        for (Kind k : {kBlank, kSample, kAddition}) {
            QVERIFY(f.form->actions().kindAction(KindCommand::Mean, k)->isChecked());
            QVERIFY(!f.form->actions().kindAction(KindCommand::All, k)->isChecked());
        }
    }

    void showCommandsActOnAllChannels() {
        Fixture f;
        f.fill(3);
        // A kind command applies to all three channels and records the shown kind in each.
        f.form->actions().kindAction(KindCommand::Mean, kSample)->trigger();
        for (int ch = 1; ch <= 3; ++ch) {
            QVERIFY(f.e().channel(ch).curve(kSample, 0).Visible());
            QVERIFY(!f.e().channel(ch).curve(kSample, 1).Visible());
            QCOMPARE(f.e().channel(ch).shownKind, int(kSample));
        }
        QVERIFY(f.form->actions().kindAction(KindCommand::Mean, kSample)->isChecked());
        // "Скрыть" unchecked shows all ten curves of the kind, the empty ones too.
        QAction* hide = f.form->actions().kindAction(KindCommand::Hide, kSample);
        hide->trigger();
        QVERIFY(hide->isChecked());
        QVERIFY(!f.e().channel(2).curve(kSample, 0).Visible());
        hide->trigger();
        // kRepSlots is the full number of curves of a kind, the mean and the empty slots included.
        for (int r = 0; r < kRepSlots; ++r)
            QVERIFY(f.e().channel(2).curve(kSample, r).Visible());
    }

    // Copying markers does nothing until a chart's crop window has been moved; then it copies that
    // channel's crops to the others.
    void copyMarkersOnlyAfterAMove() {
        Fixture f;
        f.fill(2);
        const double before = f.e().channel(2).markers()[0].LeftCrop();
        f.action("a_AnalysCopyMark")->trigger();
        QCOMPARE(f.e().channel(2).markers()[0].LeftCrop(), before);
        // Channel A's Zn window is moved; the copy takes it to B and C.
        ChannelSet& a = f.e().channel(1);
        // CropChanged records channel 1 as the last chart whose crop changed, which the copy uses
        // as its source.
        a.markers()[0].SetCrops(-1.1, -0.85);
        a.CropChanged();
        QCOMPARE(f.form->channels().lastChartChangeCrop(), 1);
        f.action("a_AnalysCopyMark")->trigger();
        for (int ch : {2, 3}) {
            QVERIFY(std::abs(f.e().channel(ch).markers()[0].LeftCrop() - (-1.1)) < 1e-9);
            QVERIFY(std::abs(f.e().channel(ch).markers()[0].RightCrop() - (-0.85)) < 1e-9);
        }
    }

    void sourceCopyPutsXThenEachRepetitionOnTheClipboard() {
        Fixture f;
        ChannelSet& set = f.e().channel(f.form->channels().currentChannel());
        // Replaces one repetition of the sample kind in the current channel with the given points
        // and display shift.
        auto curve = [&](int rep, std::vector<std::pair<double, double>> points, double shift) {
            TCurve& c = set.curve(kSample, rep);
            c.Clear();
            for (auto [x, y] : points)
                c.AddPoint(false, "", x, y);
            c.SetCurveShift(shift);
        };
        // Row order by this text: potentials first, then one row per repetition in order, each
        // value followed by a tab and each row ended by "\r".
        curve(kStandard, {{-1.2, 0.5}, {-1.195, 0.75}, {-1.19, -0.125}}, 0);
        // Spread: the text carries the values as drawn, display offset included.
        curve(kSample, {{-1.2, 1}, {-1.195, 2.5}, {-1.19, 3}}, 0.25);
        // Repetition 4 is never reached: 3 is empty.
        curve(4, {{-1.2, 9}}, 0);
        // Clearing first means any text found later came from this copy.
        QApplication::clipboard()->clear();
        f.form->channels().updateKindMenus(); // what opening the menu does
        f.form->actions().kindAction(KindCommand::CopySrc, kSample)->trigger();
        // The second row adds the 0.25 shift: 1 + 0.25 = 1.25, 2.5 + 0.25 = 2.75, 3 + 0.25 = 3.25.
        QCOMPARE(QApplication::clipboard()->text(),
                 QString("-1.2\t-1.195\t-1.19\t\r0.5\t0.75\t-0.125\t\r1.25\t2.75\t3.25\t"));
        // Another channel's window does not take part.
        QVERIFY(f.e().channel(1).curve(kSample, 1).Count() == 0);
    }

    void blankCopyPutsTheAdditionRepetitionsLineByLine_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("head");
        QTest::newRow("short name ends its line") << "Zn"
                                                  << "Zn\r";
        // Element names hold at most ten characters, so the name is always followed by its line end.
        QTest::newRow("longest name") << "Свинец-мед"
                                      << "Свинец-мед\r";
    }
    // The copy writes the first element's name, then one line per point with the qualifying
    // addition repetitions side by side.
    void blankCopyPutsTheAdditionRepetitionsLineByLine() {
        QFETCH(QString, name);
        QFETCH(QString, head);
        Fixture f;
        // The name is set in the session's current method, which the copy reads.
        f.session.method().CurMethod.Elements[0].Name.set(name.toStdString());
        ChannelSet& set = f.e().channel(f.form->channels().currentChannel());
        auto curve = [&](Kind kind, int rep, int n, double base) {
            TCurve& c = set.curve(kind, rep);
            c.Clear();
            for (int i = 0; i < n; ++i)
                c.AddPoint(false, "", -1.2 + 0.005 * i, base + i);
        };
        // The shortest of the three mean curves gives the line count: 4.
        curve(kBlank, 0, 5, 0);
        // Means of 5, 4 and 6 points: the shortest, 4, sets the line count.
        curve(kSample, 0, 4, 0);
        curve(kAddition, 0, 6, 0);
        // Repetition 1 gives the first column: 10, 11, 12, 13.
        curve(kAddition, 1, 5, 10);
        // The mean, repetition 0, is no column either, though it has 6 points.
        curve(kAddition, 2, 3, 20); // three points or fewer: left out
        curve(kAddition, 9, 4, 90); // the last repetition: no tab after it
        // The shift shows in the copied values: 90 + 0.5 = 90.5 on the first line.
        set.curve(kAddition, 9).SetCurveShift(0.5);
        QApplication::clipboard()->clear();
        f.action("a_AnalysCopyBlank")->trigger();
        // Four lines, each "rep 1 value, tab, rep 9 value", with no tab before the "\r".
        QCOMPARE(QApplication::clipboard()->text(), head + "10\t90.5\r11\t91.5\r12\t92.5\r13\t93.5\r");
    }

    void meanShowsItsBackgroundExceptForIron_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<bool>("background");
        QTest::newRow("zinc") << "Zn" << true;
        QTest::newRow("iron, any letter case") << "FE" << false;
    }
    // The mean's background follows the first element's name: "FE" turns it off in every channel,
    // "Zn" leaves it on.
    void meanShowsItsBackgroundExceptForIron() {
        QFETCH(QString, first);
        QFETCH(bool, background);
        Fixture f;
        f.fill(3);
        f.session.method().CurMethod.Elements[0].Name.set(first.toStdString());
        f.form->actions().kindAction(KindCommand::Mean, kAddition)->trigger();
        for (int ch = 1; ch <= 3; ++ch) {
            const TCurve& mean = f.e().channel(ch).curve(kAddition, 0);
            QVERIFY(mean.Visible());
            QCOMPARE(mean.ShowFone(), background);
        }
    }

    // Status panels follow the pointer: coordinates over a chart, the grid hint over the peak
    // table, the mouse hint over the free MDI area.
    void statusBarFollowsThePointer() {
        Fixture f;
        f.fill(3);
        TChartForm* chart = f.form->channels().form(1);
        QCustomPlot* plot = chart->plot();
        // Over a chart: the pointer's potential and current in the first panel.
        const QPoint p(int(plot->xAxis->coordToPixel(-0.5)), int(plot->yAxis->coordToPixel(0.5)));
        // Filled beforehand so the check below proves that moving over the chart clears it.
        f.form->statusThird()->setText("x");
        auto move = [](QWidget* w, QPoint at) {
            QMouseEvent e(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
            QCoreApplication::sendEvent(w, &e);
        };
        move(plot, p);
        const QString text = f.form->statusCursor()->text();
        const QRegularExpression format("^ (-?\\d+\\.\\d{3})В : (-?\\d+\\.\\d{3})мкА$");
        const auto m = format.match(text);
        QVERIFY2(m.hasMatch(), qPrintable(text));
        // The allowed error is one pixel in axis units plus half of the third decimal, which the
        // text rounds to.
        const double perPixelX = plot->xAxis->range().size() / plot->axisRect()->width();
        const double perPixelY = plot->yAxis->range().size() / plot->axisRect()->height();
        QVERIFY(std::abs(m.captured(1).toDouble() - (-0.5)) <= perPixelX + 0.0005);
        QVERIFY(std::abs(m.captured(2).toDouble() - 0.5) <= perPixelY + 0.0005);
        QVERIFY(f.form->statusThird()->text().isEmpty());
        // Over the peak table: its hint in the third panel.
        chart->setTableShown(true);
        // The pointer is sent to the centre of cell (1, 1) in the table's viewport.
        QTableWidget* grid = chart->table()->grid();
        move(grid->viewport(), grid->visualItemRect(grid->item(1, 1)).center());
        QCOMPARE(f.form->statusThird()->text(), QString(PeakTablePanel::kGridHint));
        // Over the free area of the main window: the mouse hint in the second panel, gone on leaving.
        move(f.form->mdiArea()->viewport(), QPoint(2, 2));
        // A Leave event on the viewport must clear the hint again.
        QCOMPARE(f.form->statusText()->text(), QString(kStatusMouseHint));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(f.form->mdiArea()->viewport(), &leave);
        QVERIFY(f.form->statusText()->text().isEmpty());
    }

    // A Mean command is enabled only when data of its kind exists; three kinds filled leaves the
    // addition kind disabled.
    void kindMenusEnableOnlyKindsWithData() {
        Fixture f;
        f.form->channels().updateKindMenus();
        QVERIFY(!f.form->actions().kindAction(KindCommand::Mean, kSample)->isEnabled());
        test::FillChannel(f.e().channel(2), 3, 1); // blank, standard, sample
        f.form->channels().updateKindMenus();
        QVERIFY(f.form->actions().kindAction(KindCommand::Mean, kSample)->isEnabled());
        QVERIFY(!f.form->actions().kindAction(KindCommand::Mean, kAddition)->isEnabled());
    }

    // With no curves, saving only emits one kNoData alert and asks no question.
    void saveWithoutDataOnlyAlerts() {
        Fixture f;
        QSignalSpy alerts(&f.form->archive(), &ArchiveCommands::alert);
        f.action("a_ArchiveSave")->trigger();
        QCOMPARE(alerts.count(), 1);
        QCOMPARE(alerts.first().at(1).toString(), QString(ArchiveCommands::kNoData));
        QVERIFY(f.prompts.asked.empty());
    }

    // The first save with an empty comment only alerts and opens the conditions panel; the second
    // saves anyway, with the comment still empty.
    void saveWithAnEmptyCommentAsksFirstAndSavesTheSecondTime() {
        Fixture f;
        f.fill(2);
        f.form->conditions()->setComment({});
        f.form->conditions()->setCollapsed(true);
        QSignalSpy alerts(&f.form->archive(), &ArchiveCommands::alert);
        f.action("a_ArchiveSave")->trigger();
        QCOMPARE(alerts.count(), 1);
        QCOMPARE(alerts.first().at(1).toString(), QString(ArchiveCommands::kEnterComment));
        QVERIFY(!f.form->conditions()->collapsed());
        QVERIFY(f.prompts.asked.empty()); // no dialog yet

        // The prompt answers without ".dat"; the file is saved with ".dat" added.
        const auto path = f.dir / "Archive" / "Опыт 5";
        f.prompts.files = {PathToUtf8(path)};
        f.action("a_ArchiveSave")->trigger();
        // Still one alert: the second attempt does not warn again.
        QCOMPARE(alerts.count(), 1);
        QCOMPARE(f.prompts.asked.size(), std::size_t(1));
        QCOMPARE(f.prompts.asked[0].title, std::string("Сохранить эксперимент в архив"));
        auto saved = path;
        saved += ".dat";
        QVERIFY(std::filesystem::exists(saved));
        QVERIFY(f.form->conditions()->collapsed());
        QCOMPARE(f.form->windowTitle(), QString("Kestro Professional {Опыт 5}"));

        // It reads back with an empty comment and the curves.
        MethodState ms;
        // A separate MethodState and Experiment read the file, so nothing comes from the form's
        // memory.
        Experiment back(ms);
        LoadFromArchive(back, f.session.folder(), saved);
        QVERIFY(back.Comment().empty());
        // Each filled curve has 399 points, so the count shows the curves were stored.
        QCOMPARE(back.channel(3).curve(kAddition, 2).Count(), 399);
    }

    // Opening an archive writes "SrcData.$$$" in the program folder and enables Restore; Restore
    // brings back the previous curves and comment, drops the archive name from the caption and
    // disables itself.
    void openKeepsARestorePointAndRestoreBringsItBack() {
        Fixture f;
        f.fill(2);
        f.form->conditions()->setComment("до открытия");
        const auto archive =
            std::filesystem::path(KESTRO_TEST_FIXTURES) / "archive" / "synthetic-zn-cd-pb-cu.dat";
        f.prompts.files = {PathToUtf8(archive)};
        QVERIFY(!f.action("a_ArchiveRestore")->isEnabled());
        f.action("a_ArchiveOpen")->trigger();
        QVERIFY(f.prompts.asked.size() == 1);
        QCOMPARE(f.form->windowTitle(), QString("Kestro Professional {synthetic-zn-cd-pb-cu}"));
        QVERIFY(f.action("a_ArchiveRestore")->isEnabled());
        QVERIFY(std::filesystem::exists(f.dir / "SrcData.$$$"));

        f.action("a_ArchiveRestore")->trigger();
        QVERIFY(!f.action("a_ArchiveRestore")->isEnabled());
        QCOMPARE(f.form->windowTitle(), QString("Kestro Professional"));
        QCOMPARE(f.e().channel(1).curve(kSample, 2).Count(), 399);
        QCOMPARE(f.form->conditions()->comment(), QString("до открытия"));
    }

    // The read fails: the form shows a "tell" prompt titled "Ошибка" and keeps its curves.
    void aDamagedArchiveIsAnErrorBoxAndChangesNothing() {
        Fixture f;
        f.fill(2);
        const auto bad = f.dir.write("Archive/bad.dat", "not an archive at all, but long enough to read");
        f.prompts.files = {PathToUtf8(bad)};
        f.action("a_ArchiveOpen")->trigger();
        QCOMPARE(f.prompts.asked.back().kind, std::string("tell"));
        QCOMPARE(f.prompts.asked.back().title, std::string("Ошибка"));
        QCOMPARE(f.e().channel(1).curve(kSample, 2).Count(), 399);
    }

    // Closing clears curves, caption and comment, collapses the panel and resets visibility so
    // repetitions show and the mean does not.
    void deleteMeasurementDataClearsEverything() {
        Fixture f;
        f.fill(2);
        f.form->setArchiveName("x.dat");
        f.form->conditions()->setComment("комментарий");
        f.action("a_ArchiveClose")->trigger();
        QVERIFY(!f.e().hasCurves());
        QCOMPARE(f.form->windowTitle(), QString("Kestro Professional"));
        QVERIFY(f.form->conditions()->comment().isEmpty());
        QVERIFY(f.form->conditions()->collapsed());
        QVERIFY(f.e().channel(2).curve(kSample, 1).Visible());
        QVERIFY(!f.e().channel(2).curve(kSample, 0).Visible());
    }

    // Closing the form writes one 299-byte configuration per channel, "ChartForm.cfg" then "_1"
    // and "_2"; a new Experiment loads channel 2's file and gets its DvIndex back.
    void closingWritesTheChannelConfigurationsAndTheyComeBack() {
        {
            Fixture f;
            f.e().channel(2).DvIndex = 3;
            f.e().channel(2).markers()[1].SetCrops(-0.8, -0.6);
            QVERIFY(f.form->close());
            // Each of the three files must be exactly 299 bytes.
            for (const char* name : {"ChartForm.cfg", "ChartForm_1.cfg", "ChartForm_2.cfg"})
                QCOMPARE(std::filesystem::file_size(f.dir / name), std::uintmax_t(299));
            // The next start of the program finds them.
            MethodState ms;
            Experiment e(ms);
            e.channel(2).loadConfig(f.dir.path());
            QCOMPARE(e.channel(2).DvIndex, 3);
            QVERIFY(e.channel(2).LoadCfgErrorMessage.empty());
        }
    }

    // guarded catches the exception and shows its message in an error box titled "Ошибка".
    void anExceptionInAnActionIsAnErrorBox() {
        Fixture f;
        f.form->guarded([] { throw std::runtime_error("Сбой"); });
        QCOMPARE(f.prompts.asked.back().title, std::string("Ошибка"));
        QCOMPARE(f.prompts.asked.back().text, std::string("Сбой"));
    }

    void wheelScrollsOnlyTheActiveChannel() {
        Fixture f;
        f.fill(2);
        QMdiSubWindow* b = f.form->channels().window(2);
        f.form->mdiArea()->setActiveSubWindow(b);
        QCOMPARE(f.e().currentChannel, 2);
        const double before = f.e().channel(2).leftAxis.min;
        const double range = f.e().channel(2).leftAxis.max - before;
        // The point is the centre of channel B, the active window.
        const QPoint inside = b->mapToGlobal(b->rect().center());
        QVERIFY(f.form->channels().wheel(inside, 120));
        // One 120 step moves the left axis minimum up by 12% of its range.
        QVERIFY(std::abs(f.e().channel(2).leftAxis.min - (before + range * 0.12)) < 1e-9);
        // Over channel A, which is not active, the wheel is not handled and returns false.
        QVERIFY(!f.form->channels().wheel(f.form->channels().window(1)->mapToGlobal(QPoint(5, 5)), 120));
    }

    // Opens the archive fixture, shows the tables, saves a screenshot per platform and checks that
    // channel A's chart has coloured pixels.
    void screenshotOfASavedAnalysis() {
        Fixture f;
        const auto archive =
            std::filesystem::path(KESTRO_TEST_FIXTURES) / "archive" / "synthetic-zn-cd-pb-cu.dat";
        QVERIFY(f.form->openArchiveAtStart(QString::fromStdString(PathToUtf8(archive))));
        f.action("a_AnalysTable")->setChecked(true);
        f.form->channels().setTables(true);
        f.form->channels().arrange();
        QTest::qWait(200);
        QImage shot = f.form->grab().toImage();
        const QString file =
            QString(KESTRO_BIN_DIR) + "/chart-screenshot-" + QGuiApplication::platformName() + ".png";
        QVERIFY(shot.save(file));
        // Curves were drawn: the chart of channel A is not a blank area.
        QImage chart = f.form->channels().form(1)->plot()->toPixmap().toImage();
        int coloured = 0;
        // Every third pixel each way is sampled; more than 50 with saturation over 80 counts as
        // curves drawn.
        for (int y = 0; y < chart.height(); y += 3)
            for (int x = 0; x < chart.width(); x += 3) {
                QColor c = chart.pixelColor(x, y);
                if (c.saturation() > 80) ++coloured;
            }
        QVERIFY(coloured > 50);
    }
};

QTEST_MAIN(ChannelCommandsTest)
#include "ChannelCommandsTest.moc"
