// The communication log dock: hidden at start, Ctrl+F3 (toggle) shows and hides it, lines are
// kept only while it is shown, a double click empties it.
#include "instrument/ui/CommLogPanel.h"

#include <QMainWindow>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

using namespace kestro;

class CommLogPanelTest : public QObject {
    Q_OBJECT
private slots:
    void recordsOnlyWhileShown() {
        QMainWindow main;
        main.resize(800, 600);
        main.show();
        CommLogPanel panel(main);
        QSignalSpy shown(&panel, &CommLogPanel::shownChanged);
        QVERIFY(!panel.isVisible());
        panel.log("before");
        QVERIFY(panel.text().isEmpty());

        panel.toggle();
        QVERIFY(panel.isVisible());
        QCOMPARE(shown.count(), 1);
        QCOMPARE(shown.last().at(0).toBool(), true);
        panel.log("Пакет этапа (6 байт): $81");
        panel.log("          Этап. Начало данных (D2)");
        QCOMPARE(panel.view()->toPlainText(),
                 QString("Пакет этапа (6 байт): $81\n          Этап. Начало данных (D2)"));
        QCOMPARE(panel.text(), panel.view()->toPlainText());

        panel.toggle();
        QVERIFY(!panel.isVisible());
        panel.log("while hidden");
        panel.toggle();
        // Showing it again shows only what is logged from then on.
        QVERIFY(!panel.view()->toPlainText().contains("while hidden"));
    }

    void doubleClickAndStartsEmptyIt() {
        QMainWindow main;
        main.show();
        CommLogPanel panel(main);
        panel.toggle();
        panel.log("one");
        QTest::mouseDClick(panel.view()->viewport(), Qt::LeftButton);
        QVERIFY(panel.view()->toPlainText().isEmpty());
        QVERIFY(panel.text().isEmpty());
        panel.log("two");
        panel.clearLog(); // a measurement, a washing or the service run starts
        QVERIFY(panel.view()->toPlainText().isEmpty());
        panel.hideLog(); // the service run's window closed
        QVERIFY(!panel.isVisible());
        QVERIFY(!panel.logShown());
    }

    void theDocksCloseButtonHidesLikeTheKey() {
        QMainWindow main;
        main.show();
        CommLogPanel panel(main);
        panel.toggle();
        QSignalSpy shown(&panel, &CommLogPanel::shownChanged);
        panel.close();
        QVERIFY(!panel.logShown());
        QCOMPARE(shown.count(), 1);
        panel.log("after close");
        panel.toggle();
        QVERIFY(panel.isVisible());
        QVERIFY(panel.text().isEmpty());
    }
};

QTEST_MAIN(CommLogPanelTest)
#include "CommLogPanelTest.moc"
