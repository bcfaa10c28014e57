// The method editor driven as an analyst drives it, offscreen: rows, the stage grid's clicks,
// menu and keys, gas, slot buttons, technique list, "Ок" and "Отмена"; and a method made from
// nothing in the editor, saved, read back by the command line and measured on the simulator.
#include "method/ui/TrassDlg.h"
#include "method/MethodFile.h"
#include "method/MethodHelpers.h"
#include "method/ui/EditorTable.h"
#include "method/ui/WaveformPicture.h"
#include "support/KestroCli.h"
#include "support/TempDir.h"
#include "support/TestMethods.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace kestro;
using namespace kestro::test;

namespace {

// The method most tests open: element Cd at -0.64 V, two stages with the second's gas flag set,
// and a DPP sweep from -1.0 to 0.0 V in slot 1; the editor shows it with Rep 2 and Ti 20.
TMethodRec Sample() {
    TMethodRec m = BaseMethod(2, 20);
    m.Elements[0].Name.set("Cd");
    m.Elements[0].E = -0.64f;
    SetStage(m, 0, "Очистка", 0.1f, 5, 4, true);
    SetStage(m, 1, "Накопление", -1.2f, 10, 5, true).Gas = 1;
    SetDppSweep(m, 0, -1.0f, 0.0f, 40, 40);
    return m;
}

// Harness around one editor: prompts records each beep and message the dialog asks for instead of
// showing it, and it must be declared before dlg, which is built with it, because members are
// constructed in declaration order; c refers to the dialog's controls for the harness's lifetime.
struct Dlg {
    ScriptedPrompts prompts;
    TTrassDlg dlg{prompts};
    const TrassControls& c = dlg.controls();
    // Loads the method and extras, then shows the dialog and waits for it to be exposed so clicks
    // land on laid-out cells; a window that is not exposed only gives a warning.
    explicit Dlg(const TMethodRec& m = Sample(), ExtraSettings x = {}) {
        dlg.setMethod(m, x);
        dlg.show();
        if (!QTest::qWaitForWindowExposed(&dlg)) qWarning("the editor was not exposed");
    }
    // Events are processed so the tab switch and whatever it triggers settle before the test reads
    // the page.
    void page(int i) {
        c.pages->setCurrentIndex(i);
        QApplication::processEvents();
    }
    // Types into a cell as an analyst does: the editor opens, the old text is erased, the keys
    // are typed one by one and Enter ends the edit.
    void type(EditorTable* t, int row, int column, const QString& keys) {
        t->setFocus();
        t->setCurrentCell(row, column);
        t->editItem(t->item(row, column));
        auto* editor = qobject_cast<QLineEdit*>(t->openEditor());
        // QVERIFY returns from this void helper on failure, so nothing is typed into a missing
        // editor.
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Backspace);
        for (QChar ch : keys) {
            if (ch.unicode() < 128) {
                QTest::keyClick(editor, ch.toLatin1());
            } else { // QTest types ASCII only
                // A key press with key code 0 that carries only the text delivers a non-ASCII
                // character, such as Cyrillic, to the line edit.
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
                QApplication::sendEvent(editor, &press);
            }
        }
        QTest::keyClick(editor, Qt::Key_Return); // the edit ends on the next turn of the event loop
        QCoreApplication::processEvents();
        // Deferred deletions are flushed so the closed editor is destroyed before the next cell is
        // typed or read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void click(EditorTable* t, int row, int column, Qt::MouseButton b = Qt::LeftButton) {
        // Clicks the centre of the cell's rectangle in viewport coordinates, where the table
        // receives its mouse events.
        QRect r = t->visualRect(t->model()->index(row, column));
        QTest::mouseClick(t->viewport(), b, {}, r.center());
    }
    // Joins every recorded prompt as kind:text| in order, so one comparison checks which prompts
    // came, their texts and their count.
    QString told() const {
        QString s;
        for (const auto& a : prompts.asked)
            s += QString::fromStdString(a.kind + ":" + a.text) + "|";
        return s;
    }
};

} // namespace

class TrassDlgTest : public QObject {
    Q_OBJECT
private slots:
    void showsTheMethodOnThreePages() {
        Dlg d;
        QCOMPARE(d.dlg.windowTitle(), QString("Текущий метод анализа"));
        QCOMPARE(d.c.pages->count(), 3);
        QCOMPARE(d.c.pages->tabText(0), QString("Общие"));
        QCOMPARE(d.c.pages->tabText(1), QString("Подготовительные этапы"));
        QCOMPARE(d.c.pages->tabText(2), QString("Развертка"));
        QCOMPARE(d.c.ti->value(), 20);
        QCOMPARE(d.c.range[0]->text(), QString("2.0"));
        QCOMPARE(d.c.range[1]->text(), QString("20"));
        QCOMPARE(d.c.elements->cell(0, 0), QString("Cd"));
        QCOMPARE(d.c.elements->cell(0, 1), QString("-0.640"));
        QCOMPARE(d.c.stages->rowCount(), 2);
        QCOMPARE(d.c.stages->cell(1, kStageName), QString("Накопление"));
        QCOMPARE(d.c.stages->cell(1, kStageE2), QString("нет"));
        // With the default extras the third gas button is the checked one and the stage grid's gas
        // column is hidden.
        QVERIFY(d.c.gas[2]->isChecked());
        QVERIFY(d.c.stages->isColumnHidden(kStageGas));
        QCOMPARE(d.c.techniques->currentRow(), 2);
        QCOMPARE(d.c.sweep->rowCount(), 6);
        QCOMPARE(d.c.sweep->cell(4, 0), QString("Ширина импульса Tp [ms]"));
        QCOMPARE(d.c.sweep->cell(4, 1), QString("40"));
        QCOMPARE(d.c.picture->shape().code, std::string("DPP"));
        QVERIFY(d.c.slotButtons[0]->isChecked());
        QCOMPARE(d.c.slotButtons[2]->text(), QString("--<3>--"));
        QVERIFY(!d.c.pause->isEnabled());
        // The range captions follow the integration time.
        d.c.ti->setValue(40);
        QCOMPARE(d.c.range[0]->text(), QString("1.0"));
        QCOMPARE(d.c.range[1]->text(), QString("10"));
    }

    void rowsAreAddedAndDeletedWithinTheirLimits() {
        Dlg d;
        QSignalSpy rows(&d.dlg, &TTrassDlg::rowsChanged);
        d.c.elements->setCurrentCell(0, 0);
        d.c.addElement->click();
        QCOMPARE(d.c.elements->cell(1, 0), QString("New"));
        QCOMPARE(d.c.elements->cell(1, 1), QString("0"));
        QCOMPARE(d.c.elements->currentRow(), 1); // the focus goes to the new name
        QCOMPARE(d.c.elements->currentColumn(), 0);
        // From the two rows present, four of these six clicks fill the table to six rows and the
        // last two add nothing.
        for (int i = 0; i < 6; ++i)
            d.c.addElement->click();
        QCOMPARE(d.c.elements->rowCount(), 6);
        QVERIFY(!d.c.addElement->isEnabled());
        d.c.deleteElement->click();
        QVERIFY(d.c.addElement->isEnabled());
        // Five successful adds and one delete give the 6 rowsChanged signals; the refused clicks
        // send none.
        QCOMPARE(rows.count(), 6);

        d.page(1);
        // New stages go in after the current row 1, so the first lands at row 2 and copies row 1's
        // E1; two rows plus seven adds reach the cap of eight.
        d.c.stages->setCurrentCell(1, 1);
        for (int i = 0; i < 7; ++i)
            d.c.addStage->click();
        QCOMPARE(d.c.stages->rowCount(), 8);
        QVERIFY(!d.c.addStage->isEnabled());
        QCOMPARE(d.c.stages->cell(2, kStageName), QString("New"));
        QCOMPARE(d.c.stages->cell(2, kStageE1), QString("-1.200")); // copied from its row
        // Eight deletions from row 0 are asked for, but the last row is not removed, leaving one.
        for (int i = 0; i < 8; ++i) {
            d.c.stages->setCurrentCell(0, 1);
            d.c.deleteStage->click();
        }
        QCOMPARE(d.c.stages->rowCount(), 1); // the last row stays
        QVERIFY(d.c.addStage->isEnabled());
    }

    void stageIconTicksAndMenu() {
        Dlg d;
        d.page(1);
        // Clicks on the mode icon step the mode, giving 0 and then 1 here; a click on UV sets its
        // tick the same way.
        d.click(d.c.stages, 0, kStageMode);
        QCOMPARE(d.c.stages->cell(0, kStageMode), QString("0"));
        d.click(d.c.stages, 0, kStageMode);
        QCOMPARE(d.c.stages->cell(0, kStageMode), QString("1"));
        d.click(d.c.stages, 0, kStageUV);
        QCOMPARE(d.c.stages->cell(0, kStageUV), QString("1"));
        // Space toggles the ticks of UV and vibration.
        d.c.stages->setFocus();
        d.c.stages->setCurrentCell(0, kStageVibr);
        QTest::keyClick(d.c.stages, Qt::Key_Space);
        QCOMPARE(d.c.stages->cell(0, kStageVibr), QString("0"));
        // A click on a text column changes nothing.
        d.click(d.c.stages, 0, kStageT);
        QCOMPARE(d.c.stages->cell(0, kStageT), QString("5"));

        // The menu opens for stage row 1, and its third action sets that stage's mode to 2; the
        // menu is then hidden by hand.
        d.dlg.showStageMenu(1, d.c.stages->mapToGlobal(QPoint(5, 5)));
        QList<QAction*> items = d.c.stageMenu->actions();
        QCOMPARE(items.size(), 3);
        QCOMPARE(items[0]->text(), QString("Не выполнять"));
        QCOMPARE(items[1]->text(), QString("Выполнять всегда"));
        QCOMPARE(items[2]->text(), QString("Выполнить перед серией"));
        items[2]->trigger();
        d.c.stageMenu->hide();
        QCOMPARE(d.c.stages->cell(1, kStageMode), QString("2"));

        d.c.ok->click();
        QVERIFY(d.dlg.result() == QDialog::Accepted);
        // The ticks and the menu choice reach the working record only through the Ok that accepted
        // it.
        const TMethodRec& m = d.dlg.model().method0();
        QCOMPARE(int(m.Etaps[1].Mode), 2);
        QCOMPARE(int(m.Etaps[0].UV), 1);
        QCOMPARE(int(m.Etaps[0].Vibr), 0);
    }

    void typedCellsKeepTheirRules() {
        Dlg d;
        d.page(1);
        // E2 left empty reads "нет" and is stored as -1000: a one-potential stage.
        d.type(d.c.stages, 0, kStageE2, "0.3");
        QCOMPARE(d.c.stages->cell(0, kStageE2), QString("0.3"));
        d.type(d.c.stages, 0, kStageE2, "");
        QCOMPARE(d.c.stages->cell(0, kStageE2), QString("нет"));
        // Letters never reach a potential, a duration or a level.
        d.type(d.c.stages, 1, kStageE1, "-1a.5б");
        // Letters of either alphabet are dropped as they are typed: -1a.5б keeps -1.5.
        QCOMPARE(d.c.stages->cell(1, kStageE1), QString("-1.5"));
        d.type(d.c.stages, 1, kStageT, "1x2-0");
        // A duration keeps digits only, so the minus goes as well: 1x2-0 becomes 120.
        QCOMPARE(d.c.stages->cell(1, kStageT), QString("120"));
        d.type(d.c.stages, 1, kStageLevel, "12");
        // The level is capped: 12 becomes 9.
        QCOMPARE(d.c.stages->cell(1, kStageLevel), QString("9"));
        // An element row without a name takes no potential.
        d.page(0);
        d.c.addElement->click();
        d.type(d.c.elements, 1, 0, "");
        d.type(d.c.elements, 1, 1, "-0.4");
        // A potential typed while the name is empty is refused, so the cell stays blank.
        QCOMPARE(d.c.elements->cell(1, 1), QString(""));
        d.type(d.c.elements, 1, 0, "Pb");
        d.type(d.c.elements, 1, 1, "-0.4x5");
        QCOMPARE(d.c.elements->cell(1, 1), QString("-0.45"));

        d.c.ok->click();
        QVERIFY(d.dlg.result() == QDialog::Accepted);
        const TMethodRec& m = d.dlg.model().method0();
        // The emptied E2 is stored as -1000, which StageHasPotential reads as no second potential.
        QCOMPARE(m.Etaps[0].E2, -1000.0f);
        QVERIFY(!StageHasPotential(m.Etaps[0].E2));
        QCOMPARE(m.Etaps[1].E1, -1.5f);
        QCOMPARE(int(m.Etaps[1].T), 120);
        QCOMPARE(int(m.Etaps[1].VibrLevel), 9);
        QCOMPARE(m.Elements[1].Name.str(), std::string("Pb"));
        QCOMPARE(m.Elements[1].E, -0.45f);
    }

    // Choosing no gas hides the gas column and clears every stage's gas flag; choosing a gas again
    // shows the column but does not bring the flags back.
    void gasNoneHidesTheColumnAndClearsTheFlags() {
        ExtraSettings x;
        x.GasMode = kGasNitrogen;
        Dlg d(Sample(), x);
        d.page(1);
        QVERIFY(!d.c.stages->isColumnHidden(kStageGas));
        QCOMPARE(d.c.stages->cell(1, kStageGas), QString("1"));
        d.page(0);
        d.c.gas[2]->click();
        QVERIFY(d.c.stages->isColumnHidden(kStageGas));
        QCOMPARE(d.c.stages->cell(1, kStageGas), QString("0"));
        d.c.gas[0]->click();
        QVERIFY(!d.c.stages->isColumnHidden(kStageGas));
        QCOMPARE(d.c.stages->cell(1, kStageGas), QString("0"));
    }

    void slotButtonsAndThePause() {
        Dlg d;
        d.page(2);
        QTest::mouseClick(d.c.slotButtons[2], Qt::LeftButton); // slot 3 on, slot 2 with it, 3 shown
        const MethodEditorModel& m = d.dlg.model();
        QVERIFY(m.slotActive(1) && m.slotActive(2) && !m.slotActive(3));
        QVERIFY(d.c.slotButtons[2]->isChecked());
        QVERIFY(!d.c.slotButtons[0]->isChecked());
        QCOMPARE(d.c.slotButtons[3]->styleSheet(), QString("color: gray;"));
        QVERIFY(!d.c.pause->isEnabled());
        QCOMPARE(d.c.sweep->rowCount(), 3); // an empty slot: DCT
        // The new slot's values: a DCT sweep the instrument can run.
        QTest::mouseClick(d.c.slotButtons[1], Qt::LeftButton); // active slot 2, not shown: off with 3
        QVERIFY(!m.slotActive(1) && !m.slotActive(2));
        QCOMPARE(m.shownSlot(), 0);
        QVERIFY(d.c.slotButtons[0]->isChecked());
        QTest::mouseClick(d.c.slotButtons[1], Qt::LeftButton); // on again and shown
        QCOMPARE(m.shownSlot(), 1);
        // An empty slot in use cannot be left: nothing to sweep.
        QTest::mouseClick(d.c.slotButtons[0], Qt::LeftButton);
        QCOMPARE(m.shownSlot(), 1);
        // Leaving a slot whose Es equals Ee brings a beep and the same-ends message, and focus
        // goes to row 1, Ee, the row the SameEnds rule points at.
        QCOMPARE(d.told(), QString("beep:|tell:Начало и конец развертки должны различаться|"));
        QCOMPARE(d.c.sweep->currentRow(), 1);
        // Values the instrument can sweep: a DCT from -1.0 V to 0.2 V at 100 mV/s.
        d.type(d.c.sweep, 0, 1, "-1.0");
        d.type(d.c.sweep, 1, 1, "0.2");
        d.type(d.c.sweep, 2, 1, "100");
        QTest::mouseClick(d.c.slotButtons[0], Qt::LeftButton); // back to slot 1
        QCOMPARE(m.shownSlot(), 0);
        // The pause is enabled here because active slot 2 follows the shown slot 1.
        QVERIFY(d.c.pause->isEnabled()); // slot 2 follows
        QCOMPARE(int(m.method0().Sweeps[1].W), 100);
    }

    // Each switch rebuilds the grid to the technique's row count, redraws the picture with its
    // code, and writes the technique into the shown slot of the working record at once.
    void techniqueListRebuildsTheGridAndThePicture() {
        Dlg d;
        d.page(2);
        const char* codes[] = {"DCT", "TAST", "DPP", "SQW", "LV"};
        const int rows[] = {3, 5, 6, 5, 2};
        for (int t : {3, 0, 4, 1}) {
            d.c.techniques->setCurrentRow(t);
            QCOMPARE(d.c.sweep->rowCount(), rows[t]);
            QCOMPARE(d.c.picture->shape().code, std::string(codes[t]));
            QCOMPARE(int(d.dlg.model().method0().Sweeps[0].Technique), t);
        }
        QCOMPARE(d.c.sweep->cell(4, 0), QString("Задержка измерения [мс]"));
        d.c.techniques->setCurrentRow(4);
        QCOMPARE(d.c.sweep->cell(0, 0), QString("Потенциал развертки E [V]"));
        QCOMPARE(d.c.sweep->cell(1, 0), QString("Время развертки T [sec]"));
        QCOMPARE(d.c.techniques->item(3)->text(), QString("Квадратно-волновая"));
    }

    void okRefusesWithABeepAndCorrectsTheScanRate() {
        Dlg d;
        d.page(2);
        d.c.techniques->setCurrentRow(0);
        d.type(d.c.sweep, 0, 1, "-1.2");
        d.type(d.c.sweep, 1, 1, "0.1");
        d.type(d.c.sweep, 2, 1, "250");
        d.page(0);
        // W 250 is outside the 15..200 window for -1.2..0.1 V at Ti 20, so Ok beeps, shows the
        // window, returns to the sweep page, focuses row 2 and stores the clamped 200; the second
        // Ok then accepts.
        d.c.ok->click();
        QVERIFY(d.dlg.isVisible());
        QCOMPARE(d.c.pages->currentIndex(), 2);
        QCOMPARE(d.c.sweep->cell(2, 1), QString("200"));
        QCOMPARE(d.c.sweep->currentRow(), 2);
        QCOMPARE(d.prompts.asked.size(), std::size_t(2));
        QCOMPARE(d.prompts.asked[0].kind, std::string("beep"));
        QCOMPARE(d.prompts.asked[1].kind, std::string("tell"));
        QCOMPARE(
            d.prompts.asked[1].text,
            std::string("Для таких значений потенциалов начала и конца развертки,\n\rа, также, времени "
                        "интегрирования, скорость развертки\n\rдолжна  быть в диапазоне от 15 до 200 мВ/с"));
        d.c.ok->click(); // the corrected value passes
        QVERIFY(!d.dlg.isVisible());
        QCOMPARE(d.dlg.result(), int(QDialog::Accepted));
        QCOMPARE(int(d.dlg.model().method0().Sweeps[0].W), 200);
    }

    void okFailsOnAnEmptyElementPotential() {
        Dlg d;
        d.type(d.c.elements, 0, 1, "");
        d.c.washTime->setValue(300);
        // The empty element potential stops Ok before the extras are copied, so the wash time of
        // 300 never replaces the 120 the model already holds.
        d.c.ok->click();
        QVERIFY(d.dlg.isVisible());
        QCOMPARE(d.told(), QString("beep:|tell:Неверное численное значение !|"));
        QCOMPARE(d.c.pages->currentIndex(), 0);
        QCOMPARE(d.c.elements->currentRow(), 0);
        QCOMPARE(d.dlg.model().extra().WashTime, 120); // nothing reaches the extra settings
    }

    void cancelTouchesNothing() {
        ExtraSettings x;
        x.WashTime = 200;
        const TMethodRec original = Sample();
        Dlg d(original, x);
        d.c.washTime->setValue(500);
        d.c.rep->setValue(7);
        d.type(d.c.elements, 0, 0, "Zn");
        d.page(2);
        d.c.techniques->setCurrentRow(0);
        d.c.cancel->click();
        // Cancel gives no prompt and copies no control value, so Rep 7, the name Zn and the wash
        // time of 500 stay out of the model.
        QCOMPARE(d.dlg.result(), int(QDialog::Rejected));
        QVERIFY(d.prompts.asked.empty());
        QCOMPARE(d.dlg.model().extra().WashTime, 200);
        // The working copy holds only the technique the list switched; the caller does not take it.
        TMethodRec m = d.dlg.model().method0();
        QCOMPARE(m.Rep, original.Rep);
        QCOMPARE(m.Elements[0].Name.str(), std::string("Cd"));
        // Shown again, everything comes back from the copy it is given.
        d.dlg.setMethod(original, x);
        d.dlg.show();
        QCOMPARE(d.c.washTime->value(), 200);
        QCOMPARE(d.c.rep->value(), 2);
        QCOMPARE(d.c.techniques->currentRow(), 2);
    }

    void shakerLevelReachesTheOpenEditor() {
        Dlg d;
        // setStageLevel sets a stage's vibration level while the dialog is open, updating both the
        // grid cell and the working record, and Ok keeps it.
        d.dlg.setStageLevel(1, 8);
        QCOMPARE(d.c.stages->cell(1, kStageLevel), QString("8"));
        QCOMPARE(int(d.dlg.model().method0().Etaps[1].VibrLevel), 8);
        d.c.ok->click();
        QCOMPARE(int(d.dlg.model().method0().Etaps[1].VibrLevel), 8);
    }

    // From an empty record to a measured method: everything typed into the editor's controls.
    void methodBuiltFromScratchIsSavedReadBackAndMeasured() {
        TempDir dir;
        // Starts from a zeroed record, so every value the file, the check and the run need is
        // typed into the controls here.
        Dlg d(TMethodRec::zeroed());
        d.c.ti->setValue(20);
        d.c.rep->setValue(1);
        d.c.electrodes[1]->click();
        d.c.washTime->setValue(60);
        d.c.filter[1]->click();
        d.type(d.c.elements, 0, 0, "Cd");
        d.type(d.c.elements, 0, 1, "-0.64");
        d.c.addElement->click();
        d.type(d.c.elements, 1, 0, "Pb");
        d.type(d.c.elements, 1, 1, "-0.45");

        d.page(1);
        d.type(d.c.stages, 0, kStageName, "Накопление");
        d.type(d.c.stages, 0, kStageE1, "-1.2");
        d.type(d.c.stages, 0, kStageT, "3");
        d.type(d.c.stages, 0, kStageLevel, "5");
        QCOMPARE(d.c.stages->cell(0, kStageE2), QString("нет"));
        d.click(d.c.stages, 0, kStageMode); // not run -> run always
        d.click(d.c.stages, 0, kStageVibr);
        d.c.addStage->click();
        d.type(d.c.stages, 1, kStageName, "Успокоение");
        d.type(d.c.stages, 1, kStageT, "1");
        d.click(d.c.stages, 1, kStageVibr);

        d.page(2);
        d.c.techniques->setCurrentRow(2); // differential pulse in slot 1
        // DPP rows in grid order are Es, Ee, W, step, Tp and Ep; Tp 40 is not below Ti 20, so the
        // pulse-width rule passes.
        d.type(d.c.sweep, 0, 1, "-1.0");
        d.type(d.c.sweep, 1, 1, "0.0");
        d.type(d.c.sweep, 2, 1, "40");
        d.type(d.c.sweep, 3, 1, "4");
        d.type(d.c.sweep, 4, 1, "40");
        d.type(d.c.sweep, 5, 1, "25");
        QTest::mouseClick(d.c.slotButtons[1], Qt::LeftButton); // slots 1 and 2 on, 2 shown
        QCOMPARE(d.dlg.model().shownSlot(), 1);
        d.c.techniques->setCurrentRow(3); // square wave in slot 2
        // For square wave, row 3 takes the amplitude Ep and row 4 the frequency F; F 25 gives
        // round(500 / 25) = 20 ms, exactly Ti, so it passes.
        d.type(d.c.sweep, 0, 1, "-1.0");
        d.type(d.c.sweep, 1, 1, "0.0");
        d.type(d.c.sweep, 2, 1, "200");
        d.type(d.c.sweep, 3, 1, "20");
        d.type(d.c.sweep, 4, 1, "25");
        d.c.ok->click();
        // Any prompt here means Ok refused; the recorded prompts are printed with the failure.
        QVERIFY2(d.prompts.asked.empty(), qPrintable(d.told()));
        QCOMPARE(d.dlg.result(), int(QDialog::Accepted));

        MethodState st;
        st.CurMethod = d.dlg.model().method0();
        st.Extra = d.dlg.model().extra();
        const auto file = dir / "Cd Pb.mtd";
        // Record and extras are saved together; the test types no method name, and show and
        // evaluate report it as Cd Pb, the file's name.
        SaveMethod(st, file);

        // The command line prints the method as sections with CRLF line ends, so multi-line
        // fragments such as the Element2 block are matched with \r\n.
        CliRun show = Kestro("method show \"" + file.string() + "\"");
        QCOMPARE(show.code, 0);
        for (const char* line :
             {"Name=Cd Pb", "Ti=20", "Rep=1", "Aux=1", "FilterOrder=1", "WashTime=60",
              "[Element2]\r\nName=Pb\r\nE=-0.45", "Name=Накопление", "E1=-1.2", "E2=нет", "T=3",
              "VibrLevel=5", "Name=Успокоение", "Technique=DPP", "TimeFreq=40", "PulseAmp=25",
              "[Sweep2]\r\nActive=1\r\nTechnique=SQW", "TimeFreq=25", "StepAmp=20"})
            QVERIFY2(show.out.find(line) != std::string::npos,
                     (std::string(line) + " in:\n" + show.out).c_str());
        CliRun check = Kestro("method check \"" + file.string() + "\"");
        QVERIFY2(check.code == 0, check.out.c_str());

        // The saved method is measured on the simulator at speed 100 into an archive, which
        // evaluate must read back with the method name, points and element Pb.
        const auto archive = dir / "run.dat";
        CliRun run = Kestro("analyse --method \"" + file.string() + "\" -o \"" + archive.string() +
                            "\" --speed 100 --quiet --prog-dir \"" + (dir / "prog").string() + "\"");
        QVERIFY2(run.code == 0, run.out.c_str());
        CliRun peaks = Kestro("evaluate \"" + archive.string() + "\" --json");
        QCOMPARE(peaks.code, 0);
        QVERIFY2(peaks.out.find("\"method\": \"Cd Pb\"") != std::string::npos, peaks.out.c_str());
        QVERIFY2(peaks.out.find("\"points\": ") != std::string::npos, peaks.out.c_str());
        QVERIFY(peaks.out.find("\"name\": \"Pb\"") != std::string::npos);
    }

    // The three pages with the installed analysis method, as the user manual shows them.
    void screenshotsOfThePages() {
        // Needs the installed method file under KESTRO_BIN_DIR; each page is grabbed after a short
        // wait and saved as a PNG named by page and platform.
        const auto file = std::filesystem::path(KESTRO_BIN_DIR) / "Methods" / "Zn, Cd, Pb, Cu  в воде.mtd";
        MethodState st;
        LoadMethod(st, file);
        Dlg d(st.CurMethod, st.Extra);
        d.dlg.move(20, 20);
        const char* names[] = {"general", "stages", "sweep"};
        for (int i = 0; i < 3; ++i) {
            d.page(i);
            QTest::qWait(100);
            QImage shot = d.dlg.grab().toImage();
            const QString png = QString(KESTRO_BIN_DIR) + "/method-editor-" + names[i] + "-" +
                                QGuiApplication::platformName() + ".png";
            QVERIFY(shot.save(png));
        }
        // Pictures were drawn: the stage modes (green) and the waveform (blue).
        auto coloured = [](const QImage& img, auto test) {
            int n = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    n += test(img.pixelColor(x, y)) ? 1 : 0;
            return n;
        };
        d.page(1);
        QImage icons = d.c.stages->viewport()->grab(QRect(0, 0, d.c.stages->columnWidth(0), 60)).toImage();
        // More than 20 greenish pixels in the first column's top 60 pixels show the stage mode
        // icons were painted, and more than 100 bluish pixels in the picture show the waveform.
        QVERIFY(coloured(icons, [](QColor c) { return c.green() > 140 && c.red() < 100 && c.blue() < 120; }) >
                20);
        d.page(2);
        QImage wave = d.c.picture->grab().toImage();
        QVERIFY(coloured(wave, [](QColor c) { return c.blue() > 140 && c.red() < 80; }) > 100);
    }
};

// Builds main for the Qt test runner; the moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_MAIN(TrassDlgTest)
#include "TrassDlgTest.moc"
