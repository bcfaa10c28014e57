/*
 * Checks the colours dialog against an ini file in a fresh temporary directory. Moving a slider
 * emits applied with the new settings at once, without closing the dialog. The default button
 * restores the default settings, and accepting writes slider positions and the peak colour, which
 * a second dialog on the same file reads back.
 */
#include "curves/ui/ColorsDlg.h"
#include "support/TempDir.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

using namespace kestro;

class ColorsDlgTest : public QObject {
    Q_OBJECT
private slots:
    void movingABarRecoloursAtOnce() {
        test::TempDir dir;
        FormStorage storage(dir / "FormParam.ini");
        TColorsDlg dlg(storage);
        QSignalSpy applied(&dlg, &TColorsDlg::applied);
        auto* bar3 = dlg.findChild<QSlider*>("Bar3"); // the sample's background
        QVERIFY(bar3);
        QCOMPARE(bar3->value(), 180); // nothing stored yet
        bar3->setValue(250);
        // One setValue gives exactly one applied signal, so the dialog recolours on every move.
        QCOMPARE(applied.count(), 1);
        auto s = applied.last()[0].value<KindColourSettings>();
        QCOMPARE(s.background(2), 0xFFFFFFu); // above 240: white
        dlg.setKindColour(kBlank, 0x808080);      // a grey kind colour gives a grey background
        QCOMPARE(dlg.settings().background(0), WithLuminance(0x808080, 160));
    }
    void defaultsAndPersistence() {
        test::TempDir dir;
        {
            FormStorage storage(dir / "FormParam.ini");
            TColorsDlg dlg(storage);
            dlg.findChild<QPushButton*>("ButtonDefault")->click();
            QCOMPARE(dlg.settings(), KindColourSettings::defaults());
            dlg.setPeakColour(0x123456);
            dlg.accept(); // closing saves
        }
        FormStorage storage(dir / "FormParam.ini");
        QCOMPARE(storage.readInteger("TColorsDlg", "Bar1.Position", 0), 142);
        // The stored integer holds the colour's bytes in reversed order: 0x123456 is written as
        // 0x563412.
        QCOMPARE(storage.readInteger("TColorsDlg", "spPeak.SelectedColor", 0), 0x563412);
        TColorsDlg again(storage);
        QCOMPARE(again.settings().peak, 0x123456u);
        // Bar values not changed after pressing the default button come back as the defaults, here
        // 194.
        QCOMPARE(again.settings().bar[3], 194);
    }
};

QTEST_MAIN(ColorsDlgTest)
#include "ColorsDlgTest.moc"
