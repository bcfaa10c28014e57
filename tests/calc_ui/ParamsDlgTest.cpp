// The sample, standard and addition dialogs over the channels of an experiment, offscreen.
#include "CalcFixture.h"
#include "calc/ui/PAddDlg.h"
#include "calc/ui/PSampleDlg.h"
#include "calc/ui/PStandDlg.h"
#include "common/GeneralFormat.h"
#include "common/Prompts.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

using namespace kestro;
using namespace kestro::test;

namespace {

// Gives an empty string when the cell has no item, so a check on a missing cell fails as a plain
// mismatch instead of crashing.
QString Text(const TParamsDlg& d, int row, int col) {
    const QTableWidgetItem* item = d.table()->item(row, col);
    return item ? item->text() : QString();
}
// Writes straight into the existing item with no editor, so the dialog's key filter is bypassed
// and only its storing is tested; the cell must already hold an item.
void SetText(TParamsDlg& d, int row, int col, const QString& t) {
    d.table()->item(row, col)->setText(t);
}
// Buttons are found by object name; a missing one fails through QVERIFY2, which returns only from
// this helper, so the calling test goes on after the recorded failure.
void Click(QWidget& d, const char* name) {
    auto* b = d.findChild<QPushButton*>(name);
    QVERIFY2(b, name);
    b->click();
}

} // namespace

class ParamsDlgTest : public QObject {
    Q_OBJECT
private slots:
    // Traced: "-1a,2.5x" keeps "-12.5" (a, comma and x dropped), the Cyrillic key is dropped, "+7
    // e" adds "+7", giving "-12.5+7"; two backspaces leave "-12.5", and Return commits it to the
    // cell.
    void keyFilterPassesDigitsSignsAndThePoint() {
        MethodState ms;
        Experiment e(ms);
        ScriptedPrompts prompts;
        TPSampleDlg d(e, prompts);
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QTableWidget* g = d.table();
        g->setFocus();
        g->setCurrentCell(1, 2);
        // A letter typed onto the grid opens no editor and changes nothing.
        QTest::keyClick(g, Qt::Key_A, Qt::NoModifier);
        QCOMPARE(Text(d, 1, 2), QString("0"));
        // Opening the editor moves focus into it, which is why the editor is then taken from the
        // focus widget.
        g->editItem(g->item(1, 2));
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, "-1a,2.5x");
        // Key code 0 with only the text set, so the filter must judge the character itself rather
        // than a key code.
        QKeyEvent cyrillic(QEvent::KeyPress, 0, Qt::NoModifier, "Ж"); // above code 255
        QApplication::sendEvent(editor, &cyrillic);
        QTest::keyClicks(editor, "+7 e");
        QCOMPARE(editor->text(), QString("-12.5+7"));
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClick(editor, Qt::Key_Backspace);
        QCOMPARE(editor->text(), QString("-12.5"));
        QTest::keyClick(editor, Qt::Key_Return);
        // The committed editor text reaches the item only after events are processed, hence the
        // retrying compare.
        QTRY_COMPARE(Text(d, 1, 2), QString("-12.5"));
    }

    // Column c holds channel c (column 2 is channel B), and row 3 is the volume or mass row
    // depending on the unit; so the edits below set channel 3's Valc and channel 2's Mas, while
    // channel 1 keeps 5.
    void unitBoxRelabelsAndStoresIntoAllChannels() {
        MethodState ms;
        Experiment e(ms);
        e.currentChannel = 2;
        e.channel(2).data.Dim.set("мг/л");
        e.channel(1).data.Valc = 5;
        ScriptedPrompts prompts;
        TPSampleDlg d(e, prompts);
        d.show();
        QCOMPARE(d.dimBox()->currentIndex(), 0); // the current channel's unit
        QCOMPARE(Text(d, 3, 0), QString(" Объём пробы [мл]"));
        QCOMPARE(Text(d, 0, 2), QString(" Канал B"));
        QCOMPARE(Text(d, 1, 1), QString("5"));
        // The relabelling happens on the index change itself, before Ok.
        d.dimBox()->setCurrentIndex(1);
        QCOMPARE(Text(d, 3, 0), QString(" Масса навески [г]")); // at once
        SetText(d, 1, 3, "12.5");
        SetText(d, 3, 2, "0.25");
        Click(d, "Button_Ok");
        QVERIFY(!d.isVisible());
        // Ok stores the grid but does not count as starting registration.
        QVERIFY(!d.registrationConfirmed());
        for (int c = 1; c <= 3; ++c)
            QCOMPARE(QString::fromStdString(e.channel(c).data.Dim.str()), QString("мг/кг"));
        QCOMPARE(e.channel(3).data.Valc, 12.5);
        QCOMPARE(e.channel(2).data.Mas, 0.25);
        QCOMPARE(e.channel(1).data.Valc, 5.0);
    }

    // The add grid has one row per element (row i+1 for element i) and two columns per channel: V
    // in column 2c−1 and C in column 2c.
    void aCellThatIsNoNumberKeepsTheDialogAndStoresNothing() {
        MethodState ms;
        Experiment e(ms);
        e.method().CurMethod = FourElementMethod(3);
        e.channel(1).UpdateMarkers();
        ScriptedPrompts prompts;
        TPAddDlg d(e, prompts);
        d.show();
        QCOMPARE(d.table()->rowCount(), 5); // header and four elements
        SetText(d, 1, 1, "0.1");            // channel A, Zn, V: before the bad cell in storing order
        SetText(d, 2, 4, "");               // channel B, Cd, C
        Click(d, "sButton1");
        QVERIFY(d.isVisible());
        QVERIFY(!d.registrationConfirmed());
        // Every cell is checked before any is stored, so the valid Zn volume, which comes earlier
        // in storing order, is not written either.
        QCOMPARE(e.channel(1).data.Vadd[0], 0.0); // nothing stored, not even the cells before it
        QCOMPARE(prompts.asked.size(), std::size_t(1));
        const QString msg = QString::fromStdString(prompts.asked[0].text);
        QVERIFY2(msg.contains("Cd") && msg.contains("Канал B") && msg.contains("C [мг/л]"), qPrintable(msg));
        // The current cell is moved onto the bad cell so the user lands on it.
        QCOMPARE(d.table()->currentRow(), 2);
        QCOMPARE(d.table()->currentColumn(), 4);
        // Mended, "Начать регистрацию" stores, confirms and tells the results dialog.
        QSignalSpy started(&d, &TParamsDlg::registrationStarted);
        SetText(d, 2, 4, "2");
        Click(d, "sButton1");
        QVERIFY(!d.isVisible());
        QVERIFY(d.registrationConfirmed());
        QCOMPARE(started.count(), 1);
        QCOMPARE(e.channel(1).data.Vadd[0], 0.1);
        QCOMPARE(e.channel(2).data.Cadd[1], 2.0);
        d.show(); // every showing clears the confirmation
        QVERIFY(!d.registrationConfirmed());
        Click(d, "ButtonCancel");
    }

    // Only elements with names get rows; clearing names 2 to 5 leaves two rows, so the second
    // element's row (row 3) maps to Cstd[1].
    void copyFromChannelBOnlyChangesTheGrid() {
        MethodState ms;
        Experiment e(ms);
        TMethodRec m = FourElementMethod(3);
        for (int i = 2; i < 6; ++i)
            m.Elements[i].Name.set("");
        e.method().CurMethod = m;
        e.channel(1).UpdateMarkers();
        ScriptedPrompts prompts;
        TPStandDlg d(e, prompts);
        d.show();
        QCOMPARE(d.table()->rowCount(), 4); // header, volume, two elements
        QCOMPARE(Text(d, 2, 0), QString("   Zn      C [мг/л] - "));
        SetText(d, 1, 2, "0.2");
        SetText(d, 2, 2, "1.5");
        SetText(d, 3, 2, "3");
        // "ButtonAll2" copies channel B's column into the other channels' columns in the grid
        // only; nothing is stored until Ok.
        d.findChild<QAction*>("ButtonAll2")->trigger();
        for (int col : {1, 3}) {
            QCOMPARE(Text(d, 1, col), QString("0.2"));
            QCOMPARE(Text(d, 2, col), QString("1.5"));
            QCOMPARE(Text(d, 3, col), QString("3"));
        }
        QCOMPARE(e.channel(1).data.Vstd, 0.0); // nothing stored yet
        Click(d, "Button_Ok");
        for (int c = 1; c <= 3; ++c) {
            QCOMPARE(e.channel(c).data.Vstd, 0.2);
            QCOMPARE(e.channel(c).data.Cstd[1], 3.0);
        }
    }

    // The dialog is never shown: each button emits liftRequested once with its own byte, in click
    // order.
    void lidButtonsSendUpAndDown() {
        MethodState ms;
        Experiment e(ms);
        ScriptedPrompts prompts;
        TPStandDlg d(e, prompts);
        QSignalSpy lift(&d, &TParamsDlg::liftRequested);
        Click(d, "ButtonLidUp");
        Click(d, "ButtonLidDown");
        QCOMPARE(lift.count(), 2);
        QCOMPARE(lift[0][0].value<unsigned char>(), static_cast<unsigned char>(0xA0));
        QCOMPARE(lift[1][0].value<unsigned char>(), static_cast<unsigned char>(0xA2));
    }

    // Only blank and sample are recorded here; the advice is computed from each channel's mean
    // sample signal Imean with the dialog's accumulation time and written to the V and C columns
    // of that channel.
    void optimumFillsTheGridFromTheSampleSignal() {
        MethodState ms;
        Experiment e(ms);
        FillCalcKinds(e, {kBlank, kSample});
        ScriptedPrompts prompts;
        TPAddDlg d(e, prompts);
        d.show();
        Click(d, "btnOptimum");
        const TMethodRec& m = e.method().CurMethod;
        QCOMPARE(d.accumulationTime(), AccumulationTimeOf(m));
        for (int c = 1; c <= 3; ++c)
            for (int i = 0; i < 4; ++i) {
                const double x = e.channel(c).data.Imean[kSample][i];
                QVERIFY(x > 0.2);
                const AdditionProposal p = AdviseAddition(x, d.accumulationTime(), m.Elements[i].Name.str());
                QVERIFY(p.V > 0);
                QCOMPARE(Text(d, i + 1, 2 * c - 1), QString::fromStdString(FormatGeneral(p.V, 5)));
                QCOMPARE(Text(d, i + 1, 2 * c), QString::fromStdString(FormatGeneral(p.C, 5)));
            }
        // The proposal changes only the grid; the fixture's Vadd of 0.1 is still stored.
        QCOMPARE(e.channel(1).data.Vadd[0], 0.1); // proposed only: the entered value stays
    }
};

QTEST_MAIN(ParamsDlgTest)
#include "ParamsDlgTest.moc"
