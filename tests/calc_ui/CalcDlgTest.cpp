// The results dialog over a prepared three-channel experiment, offscreen: the cells, the
// selection by mouse, the options, the objects with the repeatability check, the alert, the copy
// and the control check.
#include "calc/ui/CalcDlg.h"
#include "CalcFixture.h"
#include "calc/MethodsDatabase.h"
#include "common/GeneralFormat.h"
#include "common/Prompts.h"
#include "support/TempDir.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace kestro;
using namespace kestro::test;

namespace {

// Every repeatability row uses this object, so the object combo lists it once per element after
// the "( Нет )" entry.
constexpr const char* kObject = "Вода питьевая";

// Five concentration bounds give four ranges. Each range gets the same limit rPercent and a delta
// of 25, so one element's limit does not depend on its concentration.
RepeatabilityRow Row(const char* element, double rPercent) {
    RepeatabilityRow r;
    r.Element = element;
    r.Object = kObject;
    r.c = {0, 0.001, 0.01, 0.1, 10};
    r.d = {rPercent, rPercent, rPercent, rPercent};
    r.delta = {25, 25, 25, 25};
    return r;
}

// Builds the prepared three-channel experiment and a methods database of four rows. It then opens
// the results dialog on that table and shows it. cdLimit replaces Cd's limit: the default 20
// passes, while 0.1 cannot be met by channels 1 % apart.
struct Fixture {
    TempDir dir;
    MethodState ms;
    Experiment e{ms};
    ScriptedPrompts prompts;
    std::unique_ptr<TCalcDlg> dlg;
    explicit Fixture(CalcDlgOptions o = {}, double cdLimit = 20) {
        FillCalcKinds(e);
        std::filesystem::create_directories(dir / "Archive");
        // Cd with a limit its three channels (1 % apart) never meet.
        WriteSqliteMethods(dir / "Archive" / kMethodsDbName,
                           {Row("Zn", 20), Row("Cd", cdLimit), Row("Pb", 20), Row("Cu", 20)});
        dlg = std::make_unique<TCalcDlg>(e, prompts, o);
        dlg->openTable(dir / "Archive");
        dlg->show();
    }
    // Parses the shown text of a cell, so the values compared are what the user sees.
    double cellValue(int col, int row) const { return std::stod(dlg->model().cell(col, row)); }
    // Clicks the centre of a grid cell in viewport coordinates. Row 0 is the header row and row n
    // is element n-1.
    void clickCell(int row, int col) {
        QTableWidget* g = dlg->grid();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                          g->visualRect(g->model()->index(row, col)).center());
    }
};

} // namespace

class CalcDlgTest : public QObject {
    Q_OBJECT
private slots:
    void showsTheConcentrationsOfEveryChannel() {
        Fixture f;
        const CalcDlgModel& m = f.dlg->model();
        QCOMPARE(f.dlg->windowTitle(), QString("Расчёт массовой концентрации ионов в пробе"));
        QVERIFY(f.dlg->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(!f.dlg->isModal());
        QCOMPARE(m.Ne, 4);
        // The grid holds six rows, with row 0 as the header whose height is 50.
        QCOMPARE(f.dlg->grid()->rowCount(), 6);
        QCOMPARE(f.dlg->grid()->rowHeight(0), 50);
        QCOMPARE(m.cell(1, 0), std::string("Канал A"));
        // The limit column's header breaks its two words with a carriage return.
        QCOMPARE(m.cell(4, 0), std::string("Предел \rповторяемости"));
        QCOMPARE(m.cell(0, 2), std::string("Cd"));
        for (int el = 0; el < 4; ++el)
            for (int c = 1; c <= 3; ++c)
                QVERIFY2(std::fabs(f.cellValue(c, el + 1) / ExpectedCx(el, c) - 1) < 0.01,
                         qPrintable(QString("element %1 channel %2").arg(el).arg(c)));
        // Addition recorded: by addition, the blank counted, "Добавки" open, "Стандарта" not.
        QCOMPARE(m.rgStd.itemIndex, 1);
        QVERIFY(f.dlg->findChild<QCheckBox*>("cbFone")->isChecked());
        QVERIFY(f.dlg->findChild<QPushButton*>("ButtonPr3")->isEnabled());
        QVERIFY(!f.dlg->findChild<QPushButton*>("ButtonPr1")->isEnabled());
        QVERIFY(f.dlg->grid()->isColumnHidden(4)); // no object: no limit column
        QVERIFY(f.dlg->findChild<QLabel*>("LabelUnits")->text().endsWith("мг/дм<sup>3</sup>"));
        QVERIFY(f.dlg->findChild<QAction*>("PrintAction")->isEnabled()); // the table printout is offered
        QVERIFY(!f.dlg->findChild<QAction*>("ToolButton_Check")->isVisible());
        QVERIFY(f.prompts.asked.empty());
    }

    // A click toggles whether a channel's result counts toward the mean in column 5. Leaving out
    // Cd's channel B makes the mean that of A and C, and a second click restores the earlier text.
    void clickingAChannelResultChangesTheMean() {
        Fixture f;
        const std::string before = f.dlg->model().cell(5, 2);
        f.clickCell(2, 2); // Cd, channel B
        QVERIFY(!f.dlg->model().cellUsed(2, 2));
        const double mean = (std::stod(f.dlg->model().cell(1, 2)) + std::stod(f.dlg->model().cell(3, 2))) / 2;
        QCOMPARE(f.dlg->model().cell(5, 2), FormatGeneral(mean, 2));
        f.clickCell(2, 2);
        QVERIFY(f.dlg->model().cellUsed(2, 2));
        QCOMPARE(f.dlg->model().cell(5, 2), before);
        f.clickCell(2, 0); // the header takes no click
        QVERIFY(f.dlg->model().cellUsed(2, 2));
    }

    // Without the blank, channel A's result grows by sample height over sample height minus blank.
    // For example, a height of 10 with a blank of 2 gives 1.25 times the earlier value.
    void optionsRecalculate() {
        Fixture f;
        const double withBlank = f.cellValue(1, 1);
        f.dlg->findChild<QCheckBox*>("cbFone")->setChecked(false);
        QVERIFY(!f.dlg->model().cbFone.checked);
        const double without = f.cellValue(1, 1);
        QVERIFY(std::fabs(without / withBlank - SampleHeight(0, 1) / (SampleHeight(0, 1) - kBlankHeight)) <
                0.02);
    }

    void anObjectAppliesTheRepeatabilityCheckAndTheMedianWarning() {
        // Cd's 0.1 % limit fails while Zn's 20 % passes. Zn keeps the widest pair A and C. Cd
        // falls back to the median channel B, with one warning prompt and no alert panel.
        Fixture f({}, 0.1);
        auto* objects = f.dlg->findChild<QComboBox*>("cbObjects");
        QCOMPARE(objects->count(), 5); // "( Нет )" and the object once per element
        QCOMPARE(objects->itemText(0), QString("( Нет )"));
        objects->setCurrentIndex(1);
        const CalcDlgModel& m = f.dlg->model();
        QVERIFY(!f.dlg->grid()->isColumnHidden(4));
        QCOMPARE(m.verdict[0], RepeatabilityVerdict::WithinLimit);
        QVERIFY(QString::fromStdString(m.cell(5, 1)).contains("±"));
        // The widest pair within the limit is A and C: B no longer counts.
        QVERIFY(m.cellUsed(1, 1) && !m.cellUsed(2, 1) && m.cellUsed(3, 1));
        QCOMPARE(m.verdict[1], RepeatabilityVerdict::Median);
        QCOMPARE(m.cell(4, 2), std::string("Нет"));
        QVERIFY(m.cellUsed(2, 2) && !m.cellUsed(1, 2) && !m.cellUsed(3, 2)); // B is the median
        QCOMPARE(f.prompts.asked.size(), std::size_t(1));
        QCOMPARE(f.prompts.asked[0].title, std::string("Внимание"));
        QCOMPARE(
            f.prompts.asked[0].text,
            std::string(
                "Элемент: Cd\nНе выполняется условие повторяемости!\nКонцентрация рассчитана по медиане."));
        QVERIFY(f.dlg->findChild<QLabel*>("PanelAlert")->isHidden());
    }

    void columnsAreWideEnoughForWhatTheyHold() {
        Fixture f;
        QTableWidget* g = f.dlg->grid();
        QFont font = g->font();
        font.setPointSize(10);
        const QFontMetrics fm(font);
        // A column fits when it is at least 8 pixels wider than the text's advance in the 10-point
        // grid font.
        auto fits = [&](int col, const QString& text) {
            return g->columnWidth(col) >= fm.horizontalAdvance(text) + 8;
        };
        QVERIFY2(fits(0, "Элемент"), qPrintable(QString::number(g->columnWidth(0))));
        for (int col = 1; col <= 3; ++col)
            QVERIFY(fits(col, "Канал A"));
        // With an object the limit column shows, its header's longer line included.
        f.dlg->findChild<QComboBox*>("cbObjects")->setCurrentIndex(1);
        QVERIFY(!g->isColumnHidden(4));
        QVERIFY2(fits(4, "повторяемости"), qPrintable(QString::number(g->columnWidth(4))));
        QVERIFY(fits(5, QString::fromStdString(f.dlg->model().cell(5, 1))));
        // The grid keeps the dialog's width: nothing is cut at the right.
        int sum = 0;
        QStringList widths;
        for (int col = 0; col < g->columnCount(); ++col) {
            sum += g->isColumnHidden(col) ? 0 : g->columnWidth(col);
            widths << QString::number(g->isColumnHidden(col) ? 0 : g->columnWidth(col));
        }
        QVERIFY2(sum <= g->viewport()->width(),
                 qPrintable(widths.join(' ') + " > " + QString::number(g->viewport()->width())));
    }

    void anElementWithOneResultShowsTheAlert() {
        Fixture f;
        // With Cu's addition concentration at 0 in channels B and C, only channel A yields a Cu
        // result.
        for (int c : {2, 3})
            f.e.channel(c).data.Cadd[3] = 0; // Cu only in channel A
        // The data changed under the open dialog, so it is recalculated before the object turns on
        // the check.
        f.dlg->recalcIfVisible();
        f.dlg->findChild<QComboBox*>("cbObjects")->setCurrentIndex(1);
        const CalcDlgModel& m = f.dlg->model();
        // A single Cu result gives TooFewResults. Row 4 alone carries the alert, the alert panel
        // is shown and the limit cell reads Нет.
        QCOMPARE(m.verdict[3], RepeatabilityVerdict::TooFewResults);
        QVERIFY(m.rowHasAlert(4) && !m.rowHasAlert(1));
        QVERIFY(!f.dlg->findChild<QLabel*>("PanelAlert")->isHidden());
        QCOMPARE(m.cell(4, 4), std::string("Нет"));
    }

    void copyPutsTheCoreTextOnTheClipboard() {
        Fixture f;
        f.dlg->findChild<QAction*>("CopyAction")->trigger();
        const QString text = QApplication::clipboard()->text();
        // The clipboard holds exactly the model's copyAsText: a header line starting with Элемент,
        // then CRLF-separated element rows.
        QCOMPARE(text, QString::fromStdString(f.dlg->model().copyAsText()));
        QVERIFY(text.startsWith("Элемент"));
        QVERIFY(text.contains("\r\nZn"));
    }

    void controlCheckPanel() {
        CalcDlgOptions o;
        o.controlCheckView = true; // "kxw"
        Fixture f(o);
        // With controlCheckView, the control panel shows at once and widens the dialog to
        // kExtendedWidth. Its memo holds 13 lines, from channel A's Zn result to the Результат
        // line.
        QVERIFY(f.dlg->controlPanelShown());
        QCOMPARE(f.dlg->width(), TCalcDlg::kExtendedWidth);
        const QStringList memo = f.dlg->findChild<QPlainTextEdit*>("M")->toPlainText().split('\n');
        QCOMPARE(memo.size(), 13);
        QCOMPARE(memo[0], "X1=" + QString::fromStdString(f.dlg->model().cell(1, 1)));
        QVERIFY(memo[12].startsWith("Результат="));

        CalcDlgOptions service;
        service.serviceView = true;
        Fixture g(service);
        // In the service view the panel starts hidden, but its Check action is visible, and
        // triggering it shows the same 13-line memo.
        QVERIFY(!g.dlg->controlPanelShown());
        QAction* check = g.dlg->findChild<QAction*>("ToolButton_Check");
        QVERIFY(check->isVisible());
        check->trigger();
        QVERIFY(g.dlg->controlPanelShown());
        QCOMPARE(g.dlg->findChild<QPlainTextEdit*>("M")->toPlainText().split('\n').size(), 13);
    }
};

// Provides main for the test class; the .moc include supplies the meta-object code for the
// Q_OBJECT class declared in this .cpp file.
QTEST_MAIN(CalcDlgTest)
#include "CalcDlgTest.moc"
