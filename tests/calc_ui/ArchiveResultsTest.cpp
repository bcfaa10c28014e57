// The results dialog on a real analysis: an archive recorded by "kestro analyse" on the simulator
// (Zn 0.05, Cd 0.005, Pb 0.01, Cu 0.02 mg/l, no noise), opened as the program opens it, with the
// shipped repeatability table. With KESTRO_SCREENSHOT set, the screen is saved there (run under
// Xvfb with QT_QPA_PLATFORM=xcb for a real screenshot).
#include "archive/ArchiveStore.h"
#include "calc/MethodsDatabase.h"
#include "calc/ui/CalcDlg.h"
#include "calc/ui/PAddDlg.h"
#include "calc/ui/PSampleDlg.h"
#include "common/FileIO.h"
#include "common/Prompts.h"
#include "support/TempDir.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>

using namespace kestro;

// A Qt Test class; QTEST_MAIN runs each private slot as one test case.
class ArchiveResultsTest : public QObject {
    Q_OBJECT
private slots:
    void threeChannelAnalysis() {
        test::TempDir dir;
        ProgramFolder pf(dir.path());
        pf.createWorkingFolders();
        const std::filesystem::path fixtures(KESTRO_TEST_FIXTURES);
        // The methods database is built from the shipped CSV inside the temporary Archive folder,
        // where openTable reads it. The object list and the limits therefore come from the shipped
        // table.
        WriteSqliteMethods(dir / "Archive" / kMethodsDbName,
                           ParseMethodsCsv(ReadFileBytes(fixtures / "../../data/methods.csv")));
        MethodState ms;
        Experiment e(ms);
        LoadFromArchive(e, pf, fixtures / "calc_ui" / "water-three-channels.dat");

        ScriptedPrompts prompts;
        CalcDlgOptions o;
        o.serviceView = o.controlCheckView = true;
        TCalcDlg dlg(e, prompts, o);
        dlg.openTable(dir / "Archive");
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        const CalcDlgModel& m = dlg.model();
        QCOMPARE(m.Ne, 4);
        // The simulator's concentrations, in the order of the element rows. Each channel's cell
        // must lie within 2 % of them: 0.0509 for Zn passes, 0.0511 fails.
        const double truth[] = {0.05, 0.005, 0.01, 0.02};
        for (int j = 0; j < 4; ++j)
            for (int c = 1; c <= 3; ++c)
                QVERIFY2(std::fabs(std::stod(m.cell(c, j + 1)) / truth[j] - 1) < 0.02,
                         qPrintable(QString::fromStdString(m.cell(0, j + 1) + " " + m.cell(c, j + 1))));

        // Choosing an object starts the repeatability check. Index 0 is the entry for no object,
        // so the water object must lie above it.
        auto* objects = dlg.findChild<QComboBox*>("cbObjects");
        const int water = objects->findText("Питьевая вода");
        QVERIFY(water > 0);
        objects->setCurrentIndex(water);
        for (int j = 0; j < 4; ++j) {
            QCOMPARE(m.verdict[static_cast<std::size_t>(j)], RepeatabilityVerdict::WithinLimit);
            QVERIFY(QString::fromStdString(m.cell(5, j + 1)).contains("±"));
        }
        // No prompt was raised, so no element fell back to a median warning.
        QVERIFY(prompts.asked.empty());
        QVERIFY(dlg.controlPanelShown());
        QVERIFY(dlg.findChild<QPlainTextEdit*>("M")->toPlainText().startsWith("X1="));

        if (const QByteArray shot = qgetenv("KESTRO_SCREENSHOT"); !shot.isEmpty()) {
            QTest::qWait(300);
            QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
            // Under the offscreen platform, the dialog's own rendering is saved in place of the
            // screen grab.
            if (QGuiApplication::platformName() == "offscreen") screen = dlg.grab();
            QVERIFY(screen.save(QString::fromLocal8Bit(shot)));
            // The parameter dialogs of the same analysis beside it.
            TPSampleDlg sample(e, prompts);
            TPAddDlg addition(e, prompts);
            for (TParamsDlg* d : {static_cast<TParamsDlg*>(&sample), static_cast<TParamsDlg*>(&addition)}) {
                d->show();
                QVERIFY(QTest::qWaitForWindowExposed(d));
                // Each dialog is saved beside the screenshot, with its object name and .png
                // appended to the path. It is then closed by reject, without applying anything.
                QVERIFY(d->grab().save(QString::fromLocal8Bit(shot) + "." + d->objectName() + ".png"));
                d->reject();
            }
        }
    }
};

// Provides main. The .moc include supplies the meta-object code for a Q_OBJECT class declared in a
// .cpp file.
QTEST_MAIN(ArchiveResultsTest)
#include "ArchiveResultsTest.moc"
