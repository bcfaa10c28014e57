/*
 * Exercises ChannelSet, which holds curves addressed by kind and repetition slot (slot 0 being the
 * mean), against a four-element method kept in a MethodState that the set keeps reading, so tests
 * that change ms.CurMethod after SetUp see the set follow. Saving goes through a ByteWriter and
 * reading through a ByteReader bounded by the byte count, which is how the stream tests check
 * sizes, records and failures. The other tests drive the set as its chart window would: scales and
 * axes, marking mode entered from curves, kind panels and table rows, exclusion with the mean
 * recomputed, background menus, configuration files and takeFrom.
 */
#include "TestExperiment.h"
#include "common/Cp1251.h"
#include "common/FileIO.h"
#include "curves/ClipboardText.h"
#include "curves/CurveTag.h"
#include "curves/PeakTable.h"
#include "curves/StreamRecords.h"
#include "method/MethodHelpers.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace kestro;
using namespace kestro::test;

namespace {

// Every test starts from a freshly built set whose markers already follow the method; ms is
// declared before cs, so it outlives the set that keeps using it.
struct ChannelFixture : ::testing::Test {
    MethodState ms;
    std::unique_ptr<ChannelSet> cs;
    void SetUp() override {
        ms.CurMethod = FourElementMethod();
        cs = std::make_unique<ChannelSet>(1, ms);
        cs->UpdateMarkers();
    }
    std::string save(const ChannelSet& c) {
        ByteWriter w;
        c.SaveToStream(w);
        return w.take();
    }
    // The whole string's size is passed as the stop position, so a cut string is read as a short
    // stream, never padded.
    void load(ChannelSet& c, const std::string& s, StreamLayout layout = StreamLayout::Current) {
        ByteReader r(s);
        c.LoadFromStream(r, s.size(), layout);
    }
};

} // namespace

TEST_F(ChannelFixture, ChartStreamRoundTripsBitIdentically) {
    FillChannel(*cs);
    cs->data.Valc = 10;
    cs->data.Mas = 0.5;
    cs->data.Dim.set("мг/кг");
    cs->data.Cstd[2] = 0.25;
    cs->data.Vadd[1] = 0.05;
    cs->DvIndex = 3;
    cs->ShiftY = -0.01;
    cs->tableShown = true;
    cs->AjustMarkers();
    // Every kind's mean is computed before saving, so the first save already carries mean curves
    // next to the repetitions.
    for (Kind k : kKinds)
        cs->Average(k, true);
    std::string s = save(*cs);
    // GetStreamSize must predict the written length to the byte.
    ASSERT_EQ(s.size(), cs->GetStreamSize());

    ChannelSet back(1, ms);
    load(back, s);
    EXPECT_EQ(back.data.Dim.str(), "мг/кг");
    EXPECT_EQ(back.data.Cstd[2], 0.25);
    EXPECT_EQ(back.DvIndex, 3);
    EXPECT_TRUE(back.tableShown);
    EXPECT_EQ(back.markers()[2].Caption, "Pb");
    EXPECT_EQ(back.curve(kSample, 5).Count(), 399);
    // Curve shifts are rebuilt from ShiftY on reading: repetition 5 sits (5 - 1) steps down, here
    // 4 × -0.01 = -0.04.
    EXPECT_DOUBLE_EQ(back.curve(kSample, 5).CurveShift(), 4 * -0.01);
    // A successful read must leave the loading flag cleared.
    EXPECT_FALSE(back.FLoading);
    // Points come back as binary32; reading re-evaluates the mean curves on those points, so the
    // set as read is the fixed point: saving it and reading again gives the same bytes.
    const TCurve& orig = cs->curve(kAddition, 9);
    const TCurve& read = back.curve(kAddition, 9);
    for (int i = 0; i < orig.Count(); ++i) {
        ASSERT_EQ(read.GetXValue(i), static_cast<double>(static_cast<float>(orig.GetXValue(i))));
        ASSERT_EQ(read.GetYValue(i), static_cast<double>(static_cast<float>(orig.GetYValue(i))));
    }
    // Peak windows are expected back exactly, without the binary32 rounding the points get.
    EXPECT_EQ(read.Peaks[2].LCrop, orig.Peaks[2].LCrop);
    std::string again = save(back);
    ASSERT_EQ(again.size(), s.size());
    ChannelSet third(1, ms);
    load(third, again);
    // The second and third saves must match byte for byte, which the size check alone would not
    // prove.
    EXPECT_TRUE(save(third) == again);
}

TEST_F(ChannelFixture, StreamOfRepZeroHoldsTheMeanCurvesOnly) {
    // Rep is changed after construction; the set picks it up when saving.
    ms.CurMethod.Rep = 0;
    std::string s = save(*cs);
    EXPECT_EQ(s.size(), cs->GetStreamSize());
    std::size_t curves = 0;
    ByteReader r(s);
    // Each record is walked by its header and skipped to its end, counting the tag-1 records; four
    // means one per kind's mean and no repetitions.
    while (!r.atEnd()) {
        auto rec = ReadRecordHeader(r, s.size(), "test");
        if (rec.tag == 1) ++curves;
        SkipToRecordEnd(r, rec);
    }
    EXPECT_EQ(curves, 4u);
}

TEST_F(ChannelFixture, CurveRecordsWithBadDigitsAreSkipped) {
    ms.CurMethod.Rep = 1;
    FillChannel(*cs, 1, 1, 60);
    std::string s = save(*cs);
    // The header text is the 2-byte line break, the word and its space as 7 cp1251 bytes, then two
    // digits, so the digits sit at offsets 9 and 10 from the match.
    std::string prefix = "\r\n" + Utf8ToCp1251("ГРАФИК ") + "01";
    auto at = s.find(prefix);
    ASSERT_NE(at, std::string::npos);
    std::string badKind = s, badSlot = s;
    // Digit '4' names a kind past the four kinds 0 to 3.
    badKind[at + 9] = '4';
    badSlot[at + 10] = ':'; // slot 10
    // Either corruption must make the reader drop that one record, leaving blank repetition 1
    // empty, while the rest of the stream still loads without throwing.
    for (const auto& bytes : {badKind, badSlot}) {
        ChannelSet back(1, ms);
        load(back, bytes);
        EXPECT_EQ(back.curve(kBlank, 1).Count(), 0);
    }
}

TEST_F(ChannelFixture, TruncatedChartStreamFailsAndClearsLoading) {
    FillChannel(*cs, 1, 2, 60);
    std::string s = save(*cs);
    // Cuts land early in the stream, further in and one byte short of the end; each must raise
    // FormatError and still clear the loading flag.
    for (std::size_t cut : {std::size_t{5}, std::size_t{30}, s.size() - 1}) {
        ChannelSet back(1, ms);
        EXPECT_THROW(load(back, s.substr(0, cut)), FormatError);
        EXPECT_FALSE(back.FLoading);
    }
}

TEST_F(ChannelFixture, FixedScalesAndZero) {
    cs->Zero = 0.5f;
    cs->chooseScaleItem(3); // 1:10
    EXPECT_FLOAT_EQ(cs->Zero, 0.5f);
    // Fixed scales centre on Zero: the half-height 1.5 × 1.05 = 1.575 divided by the ratio 10
    // gives 0.1575, so max = 0.6575.
    EXPECT_NEAR(cs->leftAxis.max, 0.5 + 1.5 * 1.05 / 10, 1e-6);
    EXPECT_EQ(cs->scaleCaption(), "1:10");
    cs->chooseScaleItem(0);
    // Item 0 resets Zero, giving the symmetric range -1.575 to 1.575.
    EXPECT_EQ(cs->Zero, 0.0f);
    EXPECT_NEAR(cs->leftAxis.min, -1.575, 1e-6);
    // MeasScale 1 makes the fixed range ten times larger once UpdateScale runs: 1.575 becomes
    // 15.75.
    ms.CurMethod.MeasScale = 1;
    cs->UpdateScale();
    EXPECT_NEAR(cs->leftAxis.max, 15.75, 1e-5);
    cs->chooseScaleItem(kScaleAuto);
    EXPECT_TRUE(cs->leftAxis.automatic);
    EXPECT_EQ(cs->scaleCaption(), "Авто");
}

TEST_F(ChannelFixture, BottomAxisFollowsTheMethod) {
    EXPECT_EQ(cs->bottomAxis.title, "Потенциал [В]");
    // -1.2 is held as binary32, hence the widened float value.
    EXPECT_DOUBLE_EQ(cs->bottomAxis.min, -1.2000000476837158);
    EXPECT_DOUBLE_EQ(cs->bottomAxis.max, 0.0);
    EXPECT_EQ(cs->bottomAxis.increment, 0.2);

    ms.CurMethod.Sweeps[0].Pause = 3;
    ms.CurMethod.TimeScale = 1;
    cs->UpdateScale();
    EXPECT_EQ(cs->bottomAxis.title, "Время [с]");
    // 12 from the sweep plus the 3 s pause gives 15.
    EXPECT_NEAR(cs->bottomAxis.max, 1.2 * 1000 / 100 + 3, 1e-5);

    ms.CurMethod.TimeScale = 0;
    // Technique 4 gives a plain 0..W bottom axis with unit steps; the markers then span it and the
    // marker strip hides.
    ms.CurMethod.Sweeps[0].Technique = 4;
    ms.CurMethod.Sweeps[0].W = 30;
    cs->UpdateScale();
    EXPECT_EQ(cs->bottomAxis.max, 30);
    EXPECT_EQ(cs->bottomAxis.increment, 1);
    cs->UpdateMarkers();
    EXPECT_FALSE(cs->markerStripVisible);
    EXPECT_EQ(cs->markers()[0].LeftCrop(), 0);
    EXPECT_EQ(cs->markers()[0].RightCrop(), 30);
}

TEST_F(ChannelFixture, FindCurveCentresOnRepetitionOne) {
    FillChannel(*cs, 2, 1, 100);
    cs->FindCurve();
    // FindCurve centres the left axis on the average of blank and standard repetition 1 at point
    // 50 and moves Zero there.
    double expect = (cs->curve(kBlank, 1).Plot.y[50] + cs->curve(kStandard, 1).Plot.y[50]) / 2;
    EXPECT_NEAR((cs->leftAxis.min + cs->leftAxis.max) / 2, expect, 1e-12);
    EXPECT_NEAR(cs->Zero, expect, 1e-6);
    ChannelSet shortCurves(2, ms);
    // With 50 points index 50 does not exist, and FindCurve leaves the axis as it was.
    FillChannel(shortCurves, 1, 1, 50);
    double before = shortCurves.leftAxis.min;
    shortCurves.FindCurve();
    EXPECT_EQ(shortCurves.leftAxis.min, before);
}

TEST_F(ChannelFixture, MeanCurveSkipsExcludedAndIsAsLongAsTheLongest) {
    // Repetition r gets 10 + r points, all at y = r, so the lengths are 11, 12 and 13.
    for (int r = 1; r <= 3; ++r)
        for (int i = 0; i < 10 + r; ++i)
            cs->curve(kSample, r).AddPoint(false, {}, i, r);
    // Excluding repetition 2 leaves the mean made of repetitions 1 and 3.
    cs->curve(kSample, 2).SetGrayed(true);
    cs->Average(kSample, false);
    const TCurve& mean = cs->curve(kSample, 0);
    ASSERT_EQ(mean.Count(), 13);
    EXPECT_EQ(mean.GetYValue(0), 2.0);  // (1 + 3) / 2
    EXPECT_EQ(mean.GetYValue(11), 3.0); // only repetition 3 is that long
}

TEST_F(ChannelFixture, SpreadingOffsetsRepetitionsTwoToNine) {
    cs->chooseScaleItem(0); // axis height 3.15
    // Spreading sets ShiftY to -5 % of the axis height, -0.1575 here, and offsets repetition r by
    // (r - 1) × ShiftY; repetition 1 and the mean stay put.
    cs->ShiftCurves(true);
    EXPECT_NEAR(cs->ShiftY, -0.05 * 3.15, 1e-12);
    EXPECT_EQ(cs->curve(kStandard, 1).CurveShift(), 0.0);
    EXPECT_EQ(cs->curve(kStandard, 0).CurveShift(), 0.0);
    EXPECT_NEAR(cs->curve(kAddition, 4).CurveShift(), 3 * cs->ShiftY, 1e-12);
    cs->ShiftCurves(false);
    EXPECT_EQ(cs->curve(kAddition, 4).CurveShift(), 0.0);
}

TEST_F(ChannelFixture, MarkingModeSavesAndRestoresTheWindows) {
    FillChannel(*cs, 3, 2, 200);
    TCurve& c = cs->curve(kSample, 1);
    // Windows are first copied from the markers, then peak 1 is narrowed to -0.8..-0.6 so the
    // switch of windows is visible.
    cs->MarkersToPeaks(c.Peaks);
    c.Peaks[1].LCrop = -0.8;
    c.Peaks[1].RCrop = -0.6;
    double markerLeft = cs->markers()[1].LeftCrop();
    // A left click with true enters marking mode on that curve: the markers take its windows and
    // the set's own windows are kept for deselect.
    ASSERT_TRUE(cs->clickCurve(c.Tag, true));
    EXPECT_EQ(cs->Cindex, c.Tag);
    EXPECT_EQ(cs->chartBackground, kMarkingBackground);
    EXPECT_TRUE(cs->unselectVisible);
    EXPECT_FALSE(cs->lineButtonsEnabled);
    EXPECT_EQ(cs->shownKind, 2);
    EXPECT_EQ(cs->markers()[1].LeftCrop(), -0.8);
    EXPECT_EQ(c.Plot.color, kSelectedPlotColor);

    // Moving a marker re-evaluates only the selected curve, without tuning.
    cs->markers()[1].SetCrops(-0.78, -0.62);
    // CropChanged writes the moved window back into the selected curve's peak.
    cs->CropChanged();
    EXPECT_EQ(c.Peaks[1].LCrop, -0.78);

    // Selecting another curve keeps the saved windows.
    cs->clickCurve(cs->curve(kStandard, 2).Tag, false);
    EXPECT_FALSE(c.Selected());
    // deselect leaves marking mode and puts the saved marker windows back.
    cs->deselect();
    EXPECT_EQ(cs->Cindex, -1);
    EXPECT_EQ(cs->chartBackground, kWhite);
    EXPECT_EQ(cs->markers()[1].LeftCrop(), markerLeft);
    EXPECT_TRUE(cs->lineButtonsEnabled);
}

TEST_F(ChannelFixture, FeMethodIgnoresLeftClicks) {
    ms.CurMethod.Elements[0].Name.set("Fe");
    EXPECT_FALSE(cs->clickCurve(cs->curve(kBlank, 1).Tag, true));
    EXPECT_EQ(cs->Cindex, -1);
}

TEST_F(ChannelFixture, KindPanelSelectsTheMeanThenChoosesTheKindThenLeavesMarking) {
    FillChannel(*cs, 3, 2, 120); // blank, standard, sample
    for (Kind k : {kBlank, kStandard, kSample})
        cs->Average(k, true);
    // A kind without curves and an iron method ignore the click.
    EXPECT_FALSE(cs->clickKindPanel(kAddition));
    EXPECT_EQ(cs->Cindex, -1);

    ASSERT_TRUE(cs->clickKindPanel(kSample));
    EXPECT_EQ(cs->Cindex, CurveTag(kSample, 0));
    EXPECT_EQ(cs->highlightedKind, kSample);
    EXPECT_EQ(cs->shownKind, int(kSample));
    EXPECT_EQ(cs->chartBackground, kMarkingBackground);
    // In marking mode another kind's panel only chooses the kind; the selection stays.
    ASSERT_TRUE(cs->clickKindPanel(kBlank));
    EXPECT_EQ(cs->Cindex, CurveTag(kSample, 0));
    EXPECT_EQ(cs->highlightedKind, kBlank);
    EXPECT_EQ(cs->shownKind, int(kBlank));
    // The highlighted kind's panel leaves marking mode.
    ASSERT_TRUE(cs->clickKindPanel(kBlank));
    EXPECT_EQ(cs->Cindex, -1);
    EXPECT_EQ(cs->highlightedKind, std::nullopt);
    EXPECT_EQ(cs->chartBackground, kWhite);

    ms.CurMethod.Elements[0].Name.set("Fe");
    EXPECT_FALSE(cs->clickKindPanel(kSample));
    EXPECT_EQ(cs->Cindex, -1);
}

TEST_F(ChannelFixture, TableRowClicksOfTheShownKind) {
    using Click = ChannelSet::RowClick;
    FillChannel(*cs, 3, 3, 120);
    for (Kind k : {kBlank, kStandard, kSample})
        cs->Average(k, true);
    cs->shownKind = kSample;
    TCurve& mean = cs->curve(kSample, 0);
    TCurve& second = cs->curve(kSample, 2);

    // Rows out of range and hidden curves are ignored.
    EXPECT_FALSE(cs->clickTableRow(-1, Click::Left));
    // kRepSlots is one past the last row.
    EXPECT_FALSE(cs->clickTableRow(kRepSlots, Click::Left));
    cs->curve(kSample, 5).SetVisible(false);
    EXPECT_FALSE(cs->clickTableRow(5, Click::Left));

    // The right button excludes a repetition and the mean follows.
    const auto meanBefore = mean.Plot.y;
    // The right button toggles exclusion and re-averages the mean without selecting anything.
    ASSERT_TRUE(cs->clickTableRow(2, Click::Right));
    EXPECT_TRUE(second.Grayed());
    EXPECT_NE(mean.Plot.y, meanBefore);
    ASSERT_TRUE(cs->clickTableRow(2, Click::Right));
    EXPECT_FALSE(second.Grayed());
    EXPECT_EQ(cs->Cindex, -1);

    // The left button selects the row's curve of the shown kind, not of another kind.
    ASSERT_TRUE(cs->clickTableRow(2, Click::Left));
    EXPECT_EQ(cs->Cindex, second.Tag);
    EXPECT_EQ(TagKind(cs->Cindex), kSample);
    // Alt does nothing special on a repetition's row: it selects like a plain click (the second
    // click on the selected curve leaves marking mode).
    ASSERT_TRUE(cs->clickTableRow(2, Click::AltLeft));
    EXPECT_EQ(cs->Cindex, -1);

    // Alt on the hidden mean's row: the included repetitions' backgrounds on, then off together;
    // an excluded one keeps its own.
    cs->curve(kSample, 3).SetGrayed(true);
    cs->curve(kSample, 3).SetShowFone(false);
    mean.SetVisible(false);
    for (int r : {1, 2})
        cs->curve(kSample, r).SetShowFone(false);
    // The flag is recorded so the test can see that Alt on the mean's row flips it.
    const bool allFons = cs->ShowAllFons;
    ASSERT_TRUE(cs->clickTableRow(0, Click::AltLeft));
    EXPECT_TRUE(cs->curve(kSample, 1).ShowFone());
    EXPECT_TRUE(cs->curve(kSample, 2).ShowFone());
    EXPECT_FALSE(cs->curve(kSample, 3).ShowFone());
    EXPECT_NE(cs->ShowAllFons, allFons);
    ASSERT_TRUE(cs->clickTableRow(0, Click::AltLeft));
    EXPECT_FALSE(cs->curve(kSample, 1).ShowFone());
    EXPECT_FALSE(cs->curve(kSample, 2).ShowFone());
    // With the mean drawn, Alt on its row is ignored.
    mean.SetVisible(true);
    EXPECT_FALSE(cs->clickTableRow(0, Click::AltLeft));
}

TEST_F(ChannelFixture, MarkingMenuKeepsTheChosenKindSelected) {
    FillChannel(*cs, 2, 2, 120);
    for (Kind k : {kBlank, kStandard})
        cs->Average(k, true);
    // Choosing a kind from the menu selects that kind's mean and remembers the kind.
    cs->chooseMarkingKind(kStandard);
    EXPECT_EQ(cs->Cindex, CurveTag(kStandard, 0));
    EXPECT_EQ(cs->curveMenuKind, kStandard);
    // Chosen again it stays selected (a second click on the curve would leave the mode).
    cs->chooseMarkingKind(kStandard);
    EXPECT_EQ(cs->Cindex, CurveTag(kStandard, 0));
    cs->chooseMarkingKind(kBlank);
    EXPECT_EQ(cs->Cindex, CurveTag(kBlank, 0));
    EXPECT_FALSE(cs->curve(kStandard, 0).Selected());
}

TEST_F(ChannelFixture, RightClickExcludesRepetitionsOnly) {
    FillChannel(*cs, 1, 3, 120);
    cs->Average(kBlank, true);
    auto meanBefore = cs->curve(kBlank, 0).Plot.y;
    // A right click on the mean changes nothing; only repetitions can be excluded.
    cs->rightClickCurve(cs->curve(kBlank, 0).Tag);
    EXPECT_FALSE(cs->curve(kBlank, 0).Grayed());
    EXPECT_EQ(cs->curve(kBlank, 0).Plot.y, meanBefore);
    cs->rightClickCurve(cs->curve(kBlank, 3).Tag);
    EXPECT_TRUE(cs->curve(kBlank, 3).Grayed());
    EXPECT_NE(cs->curve(kBlank, 0).Plot.y, meanBefore);
    cs->rightClickCurve(cs->curve(kBlank, 3).Tag);
    EXPECT_FALSE(cs->curve(kBlank, 3).Grayed());
    // Taking a repetition back also turns its background on.
    EXPECT_TRUE(cs->curve(kBlank, 3).ShowFone());
}

TEST_F(ChannelFixture, ExcludingEveryRepetitionEmptiesTheMeanCurveAndItsPeaks) {
    FillChannel(*cs, 3, 2, 200);
    cs->Average(kSample, true);
    // The peak must exist before the exclusions, or its loss would prove nothing.
    ASSERT_GT(cs->curve(kSample, 0).Peaks[1].I, 0.1);
    cs->rightClickCurve(cs->curve(kSample, 1).Tag);
    cs->rightClickCurve(cs->curve(kSample, 2).Tag);
    const TCurve& mean = cs->curve(kSample, 0);
    EXPECT_EQ(mean.Count(), 0);
    EXPECT_EQ(mean.PeakMarks.count(), 0u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(mean.Peaks[i].active()) << i; // the windows stay for the next repetition
        EXPECT_EQ(mean.Peaks[i].I, 0) << i;
        EXPECT_EQ(mean.Peaks[i].Q, 0) << i;
    }
    // Taking one back gives the peaks back.
    cs->rightClickCurve(cs->curve(kSample, 2).Tag);
    EXPECT_GT(cs->curve(kSample, 0).Peaks[1].I, 0.1);
}

TEST_F(ChannelFixture, BackgroundMenu) {
    FillChannel(*cs, 4, 1, 60);
    cs->menuRaz(kRazAllOn);
    for (Kind k : kKinds)
        EXPECT_TRUE(cs->curve(k, 0).ShowFone());
    EXPECT_EQ(cs->razCheckedItem(), kRazAllOn);
    // In this test item 2 leaves only the sample's mean with its background and is reported back
    // as the checked item.
    cs->menuRaz(2);
    EXPECT_TRUE(cs->curve(kSample, 0).ShowFone());
    EXPECT_FALSE(cs->curve(kBlank, 0).ShowFone());
    EXPECT_EQ(cs->razCheckedItem(), 2);
    // From a partial state the toggle goes to all off, then to all on.
    cs->toggleBackgrounds();
    EXPECT_EQ(cs->razState, kRazAllOff);
    EXPECT_FALSE(cs->curve(kSample, 0).ShowFone());
    cs->toggleBackgrounds();
    EXPECT_EQ(cs->razState, kRazAllOn);
}

TEST_F(ChannelFixture, TimeAxisMethodUsesTimeEvaluationWhenMarkersMove) {
    ms.CurMethod.TimeScale = 1;
    ms.CurMethod.Sweeps[0].Pause = 2;
    cs->UpdateScale();
    cs->UpdateMarkers();
    TCurve& c = cs->curve(kBlank, 1);
    c.SetVisible(true);
    c.SetShowFone(true);
    // A dip to 0 for x between 2.1 and 2.9 on a level of 1 gives a peak of about 1 inside the
    // 1.5..3.5 window.
    for (int i = 0; i <= 140; ++i)
        c.AddPoint(false, {}, i * 0.1, (i > 20 && i < 30) ? 0.0 : 1.0);
    auto diff = c.Diff.y;
    cs->markers()[0].SetCrops(1.5, 3.5);
    cs->CropChanged();
    EXPECT_GT(c.Peaks[0].I, 0.5);
    EXPECT_EQ(c.Diff.y, diff); // the time evaluation leaves the difference curve alone
}

TEST_F(ChannelFixture, ConfigurationFileRoundTrip) {
    TempDir dir;
    ChannelSet b(2, ms);
    // Set 2 reads ChartForm_1.cfg; set 1 reads ChartForm.cfg, as the last part shows.
    b.loadConfig(dir.path());
    EXPECT_EQ(b.LoadCfgErrorMessage,
              "Конфигурационный файл ChartForm_1.cfg не найден! Программа может работать неправильно!");
    b.DvIndex = 4;
    b.Zero = 0.25f;
    b.ShiftY = -0.02;
    b.data.Valc = 5;
    b.data.Dim.set("мг/л");
    b.data.Cadd[5] = 9;
    b.tableShown = true;
    b.lineStraight = false;
    b.markers()[3].SetCrops(-0.3, -0.1);
    b.saveConfig(dir.path());
    auto bytes = ReadFileBytes(dir.path() / "ChartForm_1.cfg");
    ASSERT_EQ(bytes.size(), 299u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[297]), 1);
    EXPECT_EQ(static_cast<unsigned char>(bytes[298]), 0);

    ChannelSet c(2, ms);
    c.loadConfig(dir.path());
    EXPECT_TRUE(c.LoadCfgErrorMessage.empty());
    EXPECT_EQ(c.DvIndex, 4);
    EXPECT_EQ(c.Zero, 0.25f);
    // A negative ShiftY comes back as shiftDown and the shifts are reapplied: standard repetition
    // 3 sits 2 × -0.02 below.
    EXPECT_TRUE(c.shiftDown);
    EXPECT_EQ(c.curve(kStandard, 3).CurveShift(), 2 * -0.02);
    EXPECT_EQ(c.data.Dim.str(), "мг/л");
    EXPECT_EQ(c.data.Cadd[5], 9);
    EXPECT_EQ(c.markers()[3].LeftCrop(), -0.3);
    EXPECT_FALSE(c.lineStraight);
    EXPECT_EQ(c.context().CalcType, 1);
    EXPECT_EQ(c.windowName(), "ChartForm_1");

    // A 100-byte prefix as set 1's file fails to load: a message is set and DvIndex keeps its
    // default 0.
    WriteFileAtomically(dir.path() / "ChartForm.cfg", bytes.substr(0, 100));
    ChannelSet a(1, ms);
    a.loadConfig(dir.path());
    EXPECT_FALSE(a.LoadCfgErrorMessage.empty());
    EXPECT_EQ(a.DvIndex, 0);
}

TEST_F(ChannelFixture, TakingOverASetMovesCurvesAndViewButKeepsTheWindowsOwnState) {
    FillChannel(*cs, 4, 2, 60);
    cs->AjustMarkers();
    ASSERT_TRUE(cs->clickCurve(CurveTag(kSample, 0), true));
    cs->chooseScaleItem(3);
    cs->ShiftY = -0.02;
    cs->razState = kRazAllOff;
    cs->tableShown = true;
    cs->data.Valc = 7;
    cs->setLineType(false);
    cs->SelRow = 4;
    cs->darkPalette = 1;
    cs->markers()[1].SetCrops(-0.8, -0.6);

    ChannelSet target(1, ms);
    LinearAxisMapping chartAxis(-2, 2, 0, 500, 0, 300);
    // The target's own axis mapping stays; its markers remain attached to it after takeFrom.
    target.setAxisMapping(&chartAxis);
    target.SelRow = 2;
    std::optional<Kind> announced;
    // The callback records which shown kind takeFrom announces.
    target.onShownKindLoaded = [&](Kind kind) { announced = kind; };
    target.takeFrom(*cs);

    // The view state travels whole.
    EXPECT_EQ(target.Cindex, CurveTag(kSample, 0));
    EXPECT_TRUE(target.markingMode());
    EXPECT_EQ(target.chartBackground, kMarkingBackground);
    EXPECT_EQ(target.DvIndex, 3);
    EXPECT_EQ(target.ShiftY, -0.02);
    EXPECT_EQ(target.razState, kRazAllOff);
    EXPECT_TRUE(target.tableShown);
    EXPECT_EQ(target.shownKind, kSample);
    EXPECT_EQ(announced, kSample);
    EXPECT_EQ(target.leftAxis.max, cs->leftAxis.max);
    EXPECT_EQ(target.BkMarkers[1].LCrop, cs->BkMarkers[1].LCrop);
    EXPECT_EQ(target.data.Valc, 7);
    EXPECT_EQ(target.context().CalcType, 1);
    // The curves move: the source is left empty.
    EXPECT_EQ(target.curve(kAddition, 2).Count(), 60);
    EXPECT_EQ(cs->curve(kAddition, 2).Count(), 0);
    // Markers take the other set's windows but stay on this set's chart axis.
    EXPECT_EQ(target.markers()[1].LeftCrop(), -0.8);
    EXPECT_EQ(target.markers()[1].PChart, &chartAxis);
    // What belongs to this window stays.
    EXPECT_EQ(target.SelRow, 2);
    EXPECT_EQ(target.darkPalette, 0);
    EXPECT_FALSE(target.FLoading);
}

TEST_F(ChannelFixture, PeakTableRowsAndCells) {
    ms.CurMethod.Rep = 3;
    FillChannel(*cs, 4, 2, 200);
    // Peaks are evaluated for the repetitions so the table cells have currents to show.
    EvaluateRepetitions(*cs);
    cs->curve(kSample, 2).SetGrayed(true);
    cs->shownKind = kSample;
    // A click without the marking flag still marks the row of repetition 1 as selected.
    cs->clickCurve(cs->curve(kSample, 1).Tag, false);
    PeakTableData t = MakePeakTable(*cs);
    EXPECT_EQ(t.title, "ПРОБА");
    ASSERT_EQ(t.columnTitles.size(), 4u);
    EXPECT_EQ(t.columnTitles[0], " Zn");
    ASSERT_EQ(t.rows.size(), 4u); // with the title row the grid has Rep + 2 = 5 rows
    EXPECT_EQ(t.rows[0].label, "1");
    EXPECT_EQ(t.rows[3].label, "S");
    EXPECT_TRUE(t.rows[0].selected);
    EXPECT_TRUE(t.rows[1].excluded);
    // Cells use the same formatting as FormatCurrent for the curve's peak current.
    EXPECT_EQ(t.rows[0].cells[1], FormatCurrent(true, cs->curve(kSample, 1).Peaks[1].I));
    EXPECT_TRUE(t.rows[2].cells[0].empty()); // repetition 3 has no points
    cs->shownKind = kAddition;
    EXPECT_EQ(MakePeakTable(*cs).shortTitle, "ДОБАВКА");
}

// The clipboard copies as spreadsheet text: potentials then one row per recorded repetition;
// the blank copy's rows hold the addition repetitions with more than three points.
TEST_F(ChannelFixture, ClipboardTexts) {
    for (int r = 1; r <= 2; ++r)
        for (double x : {-0.5, -0.25, 0.0})
            cs->curve(kSample, r).AddPoint(false, "", x, x * r);
    // Repetition r holds y = x × r, so the rows are the potentials, then -0.5 -0.25 0 and -1 -0.5
    // 0, each cell followed by a tab and each row ended by a carriage return.
    EXPECT_EQ(SourceCopyText(*cs, kSample), "-0.5\t-0.25\t0\t\r-0.5\t-0.25\t0\t\r-1\t-0.5\t0\t");
    EXPECT_EQ(SourceCopyText(*cs, kBlank), "");

    for (Kind k : {kBlank, kSample, kAddition})
        for (double x : {-0.5, -0.25})
            cs->curve(k, 0).AddPoint(false, "", x, 1.0);
    for (int i = 0; i < 4; ++i)
        cs->curve(kAddition, 1).AddPoint(false, "", -0.5 + 0.1 * i, 2.0 + i);
    cs->curve(kAddition, 2).AddPoint(false, "", -0.5, 9.0); // three points or fewer: left out
    // Only addition repetition 1 has more than three points; the text starts with the first
    // element's name.
    EXPECT_EQ(BlankCopyText(*cs), "Zn\r2\t\r3\t\r");
    ms.CurMethod.Elements[0].Name.set("Hg-Cu pair"); // the longest name a method holds
    // The 10-character name plus the row end fills the first 11 characters.
    EXPECT_EQ(BlankCopyText(*cs).substr(0, 11), "Hg-Cu pair\r");
}
