// The washing, preparation and service run windows in the main window, driven like a user
// would, against the simulator over an in-process link.
#include "common/IniFile.h"
#include "run/ui/ElectrTimer.h"
#include "run/ui/FormRun.h"
#include "run/ui/OperationsController.h"
#include "run/ui/ProgressPanel.h"
#include "run/ui/RunController.h"
#include "run/ui/Treatment.h"
#include "settings/FormStorage.h"
#include "support/HexText.h"
#include "support/MainWindowBench.h"
#include "support/TestMethods.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

using namespace kestro;

namespace {

// Builds the method every case runs. Its washing potential 0.3 is what the washing window shows as
// "0.300". The first stage is given 8 where its shaker level goes, and the run panel later reports
// that 8 as the starting level.
TMethodRec ShortMethod() {
    TMethodRec m = test::BaseMethod();
    m.MethodName.set("Short");
    m.WashE = 0.3f;
    m.Elements[0].Name.set("Cd");
    m.Elements[0].E = -0.64f;
    test::SetStage(m, 0, "Накопление", -1.2f, 20, 8, true);
    test::SetDppSweep(m, 0, -0.9f, -0.4f, 100);
    return m;
}

// Holds the main window bench plus a run controller and an operations controller that share its
// session, prompts and link. Every byte the transmitter writes is appended to sent, so a case can
// compare the exact traffic. ops is declared after run, so it is destroyed first while the
// RunController it refers to still exists.
struct Fixture : test::MainWindowBench {
    std::unique_ptr<RunController> run;
    std::unique_ptr<OperationsController> ops;
    std::vector<std::uint8_t> sent;

    Fixture() {
        // The washing time and shaker level are written into the method after start and before the
        // controllers exist. The washing window reads them when it opens and shows 30 and 0.
        start(ShortMethod(), 0, 20);
        session.method().Extra.WashTime = 30;
        session.method().Extra.WashVibr = 0;
        run = std::make_unique<RunController>(form->host(), form->experiment(), session, prompts, &link);
        ops = std::make_unique<OperationsController>(form->host(), *run, session, prompts, &link);
        // The byte spy is connected before the link opens, so the traffic of every later action is
        // recorded from its first byte.
        QObject::connect(&run->transmitter(), &Transmitter::byteWritten,
                         [this](quint8 b, qint64) { sent.push_back(b); });
        QVERIFY(openLink());
        QTest::qWait(30);
    }
    // Both lift actions are enabled only while no washing, preparation or run holds the
    // instrument, and the cases use this as that sign.
    bool headButtonsEnabled() { return action("a_LiftUp")->isEnabled() && action("a_LiftDown")->isEnabled(); }
    // Waits up to 5 s until the transmitter has nothing left to send. Every comparison of sent
    // follows it, so no queued byte is missed.
    bool settled() {
        return QTest::qWaitFor([this] { return !run->transmitter().busy(); }, 5000);
    }
};

} // namespace

class OperationsWindowTest : public QObject {
    Q_OBJECT
private slots:
    // The washing clock is replaced by a lambda that returns the test's now, so tick() sees
    // whatever milliseconds the case sets instead of real time.
    void washingWindowFromTheActionToTheEnd() {
        Fixture f;
        qint64 now = 0;
        f.ops->washing().setClock([&now] { return now; });
        QSignalSpy logCleared(f.ops.get(), &OperationsController::logCleared);
        f.action("a_MeasureWash")->trigger();
        QCOMPARE(logCleared.count(), 1);
        TElectrTimer* w = f.ops->washWindow();
        QVERIFY(w->isVisible());
        QCOMPARE(w->windowTitle(), QString("Отмывка ячеек"));
        QCOMPARE(w->LabelU->text(), QString("0.300"));
        QCOMPARE(w->EditTime->value(), 30);
        QCOMPARE(w->seShaker->value(), 0);
        QCOMPARE(w->lTime->text(), QString("0 : 0 : 0"));
        // While washing, the head buttons are off, the wash action stays checked and the busy flag
        // names Washing as the owner.
        QVERIFY(!f.headButtonsEnabled());
        QVERIFY(f.action("a_MeasureWash")->isChecked());
        QCOMPARE(f.run->instrumentBusy().owner(), InstrumentBusy::Owner::Washing);
        // A measurement and a preparation are refused meanwhile, silently.
        f.action("a_MeasureStartBlank")->trigger();
        QVERIFY(!f.run->run().busy());
        f.action("a_MeasurePrepare")->trigger();
        QVERIFY(!f.ops->treatmentWindow()->isVisible());
        QVERIFY(f.prompts.asked.empty());
        // Pressed again while washing: the button stays down and nothing is sent twice.
        f.action("a_MeasureWash")->trigger();
        QVERIFY(f.action("a_MeasureWash")->isChecked());
        QVERIFY(w->isVisible());
        QVERIFY(f.settled());
        // This is the whole traffic of the opening; the second trigger above added no bytes.
        QCOMPARE(test::HexText(f.sent), QString("81 05 94 CD FC 1E 00"));

        // A longer washing chosen in the window; the shaker turned on by hand.
        QTest::keyClick(w->EditTime, Qt::Key_Up);
        QCOMPARE(w->EditTime->value(), 40);
        w->seShaker->setValue(2);
        QVERIFY(f.settled());
        // The offset 7 skips the seven bytes already checked, so only the shaker change is
        // compared.
        QCOMPARE(test::HexText(f.sent, 7), QString("97 34"));
        // At 39 000 ms the timer shows 39 s and the window stays open. At 40 000 ms it reaches the
        // chosen 40 s, closes and releases the instrument.
        now = 39'000;
        f.ops->washing().tick();
        QVERIFY(w->isVisible());
        QCOMPARE(w->lTime->text(), QString("0 : 0 : 39"));
        now = 40'000;
        f.ops->washing().tick();
        QCOMPARE(w->lTime->text(), QString("0 : 0 : 40"));
        QVERIFY(!w->isVisible());
        QVERIFY(f.headButtonsEnabled());
        QVERIFY(!f.action("a_MeasureWash")->isChecked());
        QVERIFY(!f.run->instrumentBusy().busy());
        QVERIFY(f.settled());
        // The offset 9 is the 7 opening bytes plus the 2 shaker bytes, leaving only what the end
        // of the washing sent.
        QCOMPARE(test::HexText(f.sent, 9), QString("81 05 80"));

        // "Прекратить" ends the next washing at once.
        f.action("a_MeasureWash")->trigger();
        QVERIFY(w->isVisible());
        // Reopening reads the time from the method again, so the 40 chosen earlier is not kept.
        QCOMPARE(w->EditTime->value(), 30); // taken from the method again
        QTest::mouseClick(w->StopButton, Qt::LeftButton);
        QVERIFY(!w->isVisible());
        QVERIFY(!f.run->instrumentBusy().busy());
        QVERIFY(f.settled());
        // endsWith is used because the bytes of this restart come before those of the stop.
        QVERIFY(test::HexText(f.sent).endsWith("81 05 80"));
    }

    void preparationWindowRunsToTheEndAndKeepsItsSettings() {
        Fixture f;
        // The method's shaker level is set before the action, and the preparation window shows it
        // in VibrWEdit when it opens.
        f.session.method().Extra.WashVibr = 2;
        f.action("a_MeasurePrepare")->trigger();
        TTreatment* t = f.ops->treatmentWindow();
        QVERIFY(t->isVisible());
        QCOMPARE(t->windowTitle(), QString("Подготовка рабочего электрода"));
        QCOMPARE(t->VibrWEdit->value(), 2);
        QVERIFY(f.settled());
        QCOMPARE(test::HexText(f.sent), QString("80"));
        // The fields take only what a number needs.
        t->IsetEdit->clear();
        // The filter keeps only characters a decimal number needs. In "5a.0,0x" the a, the comma
        // and the x are dropped, leaving "5.00".
        QTest::keyClicks(t->IsetEdit, "5a.0,0x");
        QCOMPARE(t->IsetEdit->text(), QString("5.00"));
        t->TsetEdit->clear();
        // The time field keeps digits only, so "4.5s" becomes "45" because both the dot and the s
        // are dropped.
        QTest::keyClicks(t->TsetEdit, "4.5s");
        QCOMPARE(t->TsetEdit->text(), QString("45"));
        t->TsetEdit->setText("4");
        t->channels->button(1)->click();
        t->electrodes->button(1)->click();
        t->cbStirr->setChecked(true);

        // Starting turns OK into the abort button and disables the fields and head buttons. QTRY
        // then waits up to 10 s for the finished message, after which all of them return.
        QTest::mouseClick(t->OKBtn, Qt::LeftButton);
        QCOMPARE(t->OKBtn->text(), QString("&Прервать подготовку"));
        QVERIFY(!t->IsetEdit->isEnabled());
        QVERIFY(!t->VibrWEdit->isEnabled());
        QVERIFY(!f.headButtonsEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(t->OutputLabel->text(), QString("\nПодготовка закончена"), 10000);
        QCOMPARE(t->OKBtn->text(), QString("&Начать подготовку"));
        QVERIFY(t->TsetEdit->isEnabled());
        QVERIFY(f.headButtonsEnabled());
        QVERIFY(!f.run->instrumentBusy().busy());
        QVERIFY(f.settled());
        QCOMPARE(test::HexText(f.sent), QString("80 81 35 97 34 8E ED FB 04 00 80"));

        // Closing stores the settings for the next start of the program.
        QTest::mouseClick(t->findChild<QPushButton*>("CloseBtn"), Qt::LeftButton);
        QVERIFY(!t->isVisible());
        QCOMPARE(f.session.method().Electr.Canal, 1);
        QCOMPARE(f.session.method().Electr.I, 5.0f);
        QCOMPARE(f.session.method().Electr.T, 4);
        QVERIFY(f.action("a_MeasurePrepare")->isEnabled());
        f.session.exit();
        IniFile ini = IniFile::load(f.dir / "SETTINGS.INI");
        QCOMPARE(ini.readInteger("Electr", "Canal", -1), 1);
        QCOMPARE(ini.readInteger("Electr", "T", -1), 4);
        // Shown again, the window keeps what was chosen.
        f.action("a_MeasurePrepare")->trigger();
        QCOMPARE(t->TsetEdit->text(), QString("4"));
        QCOMPARE(t->channels->checkedId(), 1);
        QVERIFY(t->OutputLabel->text().isEmpty());
        t->close();
    }

    void silentInstrumentAnsweredWithCancelInterruptsThePreparation() {
        Fixture f;
        // A 300 ms receive timeout lets the silence be noticed quickly. The prompt answers are
        // consumed in order.
        f.run->receiver().setTimeoutInterval(300);
        // Retry lets the preparation wait on; Cancel presses its button.
        f.prompts.answers = {PromptAnswer::Retry, PromptAnswer::Cancel};
        f.action("a_MeasurePrepare")->trigger();
        TTreatment* t = f.ops->treatmentWindow();
        // A time of 100 keeps the preparation running past both timeouts, so it is the Cancel
        // answer that ends it, not its own end.
        t->TsetEdit->setText("100");
        f.host.control().execute("fault silent 0");
        QTest::mouseClick(t->OKBtn, Qt::LeftButton);
        // After the first prompt, answered Retry, the preparation is still running. Only the
        // second prompt, answered Cancel, stops it.
        QTRY_VERIFY_WITH_TIMEOUT(f.prompts.asked.size() == 1, 10000);
        QVERIFY(f.ops->preparation().running());
        QCOMPARE(t->OKBtn->text(), QString("&Прервать подготовку"));
        QTRY_VERIFY_WITH_TIMEOUT(!f.ops->preparation().running(), 10000);
        QCOMPARE(f.prompts.asked.size(), std::size_t(2));
        for (const auto& asked : f.prompts.asked)
            QCOMPARE(QString::fromStdString(asked.text), QString(" Нет ответа от прибора "));
        QCOMPARE(t->OutputLabel->text(), QString("\nПодготовка прервана\nчерез 0 с"));
        QVERIFY(!f.run->instrumentBusy().busy());
        QVERIFY(f.headButtonsEnabled());
        t->close();
    }

    void preparationWithoutAnInstrumentSaysSo() {
        Fixture f;
        f.action("a_MeasurePrepare")->trigger();
        // The link is closed after the window opens and before OK, so the start is refused with a
        // single prompt and the instrument is never held.
        f.link.close();
        QTest::mouseClick(f.ops->treatmentWindow()->OKBtn, Qt::LeftButton);
        QVERIFY(!f.ops->preparation().running());
        QVERIFY(!f.run->instrumentBusy().busy());
        QCOMPARE(f.prompts.asked.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(f.prompts.asked[0].text), QString("Прибор не подключен."));
        f.ops->treatmentWindow()->close();
    }

    void shakerButtonsDuringARunChangeTheStageLevel() {
        Fixture f;
        // A blank run starts from the method whose first stage has shaker level 8.
        f.action("a_MeasureStartBlank")->trigger();
        ProgressPanel* panel = f.run->panel();
        QTRY_VERIFY_WITH_TIMEOUT(f.run->run().runActive(), 5000);
        QVERIFY(panel->vibrationShown());
        QCOMPARE(panel->shakerLevel(), 8);
        // While a run holds the instrument, washing and preparation are refused.
        f.action("a_MeasureWash")->trigger();
        QVERIFY(!f.ops->washWindow()->isVisible());
        QVERIFY(f.settled());
        // n marks how much traffic came before, so the comparisons below see only the bytes of the
        // shaker steps.
        const std::size_t n = f.sent.size();
        // A step up from 8 sends one command, writes 9 into the first stage and marks the method
        // changed. A further step at 9 sends nothing, so 9 is the top. A step down sends one more
        // command and restores 8.
        panel->stepShaker(+1);
        QCOMPARE(panel->shakerText(), QString("9"));
        QVERIFY(f.settled());
        QCOMPARE(test::HexText(f.sent, n), QString("97 01"));
        QCOMPARE(f.session.method().CurMethod.Etaps[0].VibrLevel, std::int16_t(9));
        QVERIFY(f.session.method().MethodChanged);
        panel->stepShaker(+1); // at 9: nothing
        QVERIFY(f.settled());
        QCOMPARE(test::HexText(f.sent, n), QString("97 01"));
        QCOMPARE(panel->shakerText(), QString("9"));
        panel->stepShaker(-1);
        QVERIFY(f.settled());
        QCOMPARE(test::HexText(f.sent, n), QString("97 01 97 0F"));
        QCOMPARE(f.session.method().CurMethod.Etaps[0].VibrLevel, std::int16_t(8));
        f.run->run().stopButton();
        QVERIFY(!f.run->instrumentBusy().busy());
    }

    void serviceRunWindowStoresItsValuesAndRuns() {
        Fixture f;
        // Records the order of the controller's log signals: only "cleared" on opening, stage
        // lines while running, and "hidden" last on closing.
        QStringList logEvents; // the communication log: emptied at the opening, hidden at the closing
        connect(f.ops.get(), &OperationsController::logCleared, this,
                [&logEvents] { logEvents << "cleared"; });
        connect(f.ops.get(), &OperationsController::logHidden, this, [&logEvents] { logEvents << "hidden"; });
        connect(f.ops.get(), &OperationsController::logLine, this,
                [&logEvents](const QString& l) { logEvents << l; });
        f.action("a_DebugRun")->trigger();
        QCOMPARE(logEvents, QStringList{"cleared"});
        TFormRun* w = f.ops->serviceWindow();
        QVERIFY(w->isVisible());
        QVERIFY(w->isModal());
        QCOMPARE(w->windowTitle(), QString("Служебный запуск"));
        QCOMPARE(w->Label_Time->text(), QString("-//-"));
        w->Edit_Time->setValue(2);
        w->Edit_Time_e[1]->setValue(60);
        w->Check_P[1]->setChecked(true);
        w->Check_UV[0]->setChecked(true);
        w->Edit_Vibr[3]->setValue(6);
        w->MemoError->setPlainText("old");

        // Starting empties the error memo, swaps which button is enabled and shows the elapsed and
        // end times. The first stage label turns #008000 and the second #808080. Stopping resets
        // the times to "-//-" and the first label to #000000.
        QTest::mouseClick(w->StartButton, Qt::LeftButton);
        QVERIFY(f.ops->serviceRun().running());
        QVERIFY(w->MemoError->toPlainText().isEmpty());
        QVERIFY(!w->StartButton->isEnabled());
        QVERIFY(w->StopButton->isEnabled());
        QCOMPARE(w->Label_Time->text(), QString("00:00:00"));
        QCOMPARE(w->Label_EndTime->text(),
                 QDateTime::fromMSecsSinceEpoch(f.ops->serviceRun().endTimeMs()).toString("hh:mm:ss"));
        QVERIFY(w->E[0]->styleSheet().contains("#008000"));
        QVERIFY(w->E[1]->styleSheet().contains("#808080"));
        QVERIFY(f.settled());
        QCOMPARE(test::HexText(f.sent), QString("81 85"));
        QTest::mouseClick(w->StopButton, Qt::LeftButton);
        QVERIFY(!f.ops->serviceRun().running());
        QCOMPARE(w->Label_Time->text(), QString("-//-"));
        QCOMPARE(w->Label_EndTime->text(), QString("-//-"));
        QVERIFY(w->E[0]->styleSheet().contains("#000000"));
        QVERIFY(w->StartButton->isEnabled());
        QVERIFY(f.settled());
        QCOMPARE(test::HexText(f.sent), QString("81 85 81 05 80"));

        QTest::mouseClick(w->CloseButton, Qt::LeftButton);
        QVERIFY(!w->isVisible());
        QVERIFY(logEvents.contains("Этап: 1"));
        QVERIFY(logEvents.contains("Стоп"));
        QCOMPARE(logEvents.last(), QString("hidden"));
        // The stored keys number the fields from 1, so Edit_Time_e[1] is saved as Edit_e2_Time and
        // Edit_Vibr[3] as Edit_e4_Vibr.
        IniFile ini = IniFile::load(f.dir / "FRun.ini");
        QCOMPARE(ini.readInteger("FormRun", "Edit_Time.Value", 0), 2);
        QCOMPARE(ini.readInteger("FormRun", "Edit_e2_Time.Value", 0), 60);
        QCOMPARE(ini.readInteger("FormRun", "Edit_e4_Vibr.Value", 0), 6);
        // A second form over another ServiceRun and the same storage reads the saved values back.
        // The unchecked Check_V[0] stays unchecked.
        FormStorage storage(f.dir / "FRun.ini");
        ServiceRun other(f.run->transmitter());
        TFormRun again(other, storage, {});
        QCOMPARE(again.Edit_Time->value(), 2);
        QVERIFY(again.Check_P[1]->isChecked());
        QVERIFY(again.Check_UV[0]->isChecked());
        QVERIFY(!again.Check_V[0]->isChecked());
    }

    void escapeInAnotherWindowEndsWashingAndPreparation() {
        Fixture f;
        f.action("a_MeasureWash")->trigger();
        QVERIFY(f.ops->washing().active());
        // The host's stop request ends the washing synchronously: the checks right after the emit
        // already see it over and the instrument free.
        emit f.form->host().stopOperationsRequested();
        QVERIFY(!f.ops->washing().active());
        QVERIFY(!f.ops->washWindow()->isVisible());
        QVERIFY(!f.run->instrumentBusy().busy());

        f.action("a_MeasurePrepare")->trigger();
        QTest::mouseClick(f.ops->treatmentWindow()->OKBtn, Qt::LeftButton);
        QVERIFY(f.ops->preparation().running());
        emit f.form->host().stopOperationsRequested();
        QVERIFY(!f.ops->preparation().running());
        QVERIFY(!f.run->instrumentBusy().busy());
        // The preparation stopped this way reports itself as interrupted, like one aborted by its
        // own button.
        QVERIFY(f.ops->treatmentWindow()->OutputLabel->text().startsWith("\nПодготовка прервана"));
        f.ops->treatmentWindow()->close();
    }

    void serviceRunDoesNotStartWhileTheInstrumentIsBusy() {
        Fixture f;
        // Washing holds the instrument, so Start in the service window does nothing. Rejecting
        // that window and closing the washing window then frees the instrument.
        f.action("a_MeasureWash")->trigger();
        QVERIFY(f.run->instrumentBusy().busy());
        f.action("a_DebugRun")->trigger();
        QTest::mouseClick(f.ops->serviceWindow()->StartButton, Qt::LeftButton);
        QVERIFY(!f.ops->serviceRun().running());
        f.ops->serviceWindow()->reject();
        f.ops->washWindow()->close();
        QVERIFY(!f.run->instrumentBusy().busy());
    }
};

QTEST_MAIN(OperationsWindowTest)
#include "OperationsWindowTest.moc"
