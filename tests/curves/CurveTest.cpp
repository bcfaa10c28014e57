/*
 * Tests TCurve, whose forward points go to Plot, background to Fone and difference or
 * reverse-branch points to Diff, with PeakMarks for named peaks; curves built on one CurveContext
 * affect each other's transparency and draw order. The stream tests pin a record-based binary
 * layout: 397 bytes for an empty curve, points as binary32, the display offset left out, flags
 * replayed through setters, an older layout, and truncated or oversized input. The remaining tests
 * cover index lookup, visibility rules, selection and exclusion colours, shifts and pointer hover
 * ordering.
 */
#include "curves/Curve.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kestro;

namespace {

// Every curve in a test shares the fixture's context, so selection in one shows in the others.
struct CurveFixture : ::testing::Test {
    CurveContext ctx;
    TCurve curve{ctx};

    std::string save(const TCurve& c) {
        ByteWriter w;
        c.SaveToStream(w);
        return w.take();
    }
    void load(TCurve& c, const std::string& bytes, StreamLayout layout = StreamLayout::Current) {
        ByteReader r(bytes);
        c.LoadFromStream(r, bytes.size(), layout);
    }
};

} // namespace

TEST_F(CurveFixture, EmptyCurveWrites397BytesAndReadsBackEmpty) {
    curve.SetVisible(true);
    std::string s = save(curve);
    EXPECT_EQ(s.size(), 397u);
    EXPECT_EQ(curve.GetStreamSize(), 397u);
    TCurve back{ctx};
    curve.AddPoint(false, {}, 1, 2); // must not leak into the copy
    load(back, s);
    EXPECT_EQ(back.Count(), 0);
    EXPECT_TRUE(back.Visible());
}

TEST_F(CurveFixture, PointsAndPeaksRoundTripThroughBinary32) {
    curve.SetCurveShift(5.0);
    curve.AddPoint(false, {}, -1.0, 0.123456789);
    curve.AddPoint(false, {}, -0.9, -2.5);
    curve.Peaks[2].Name.set("Cd");
    curve.Peaks[2].LCrop = -0.95;
    curve.Peaks[2].E = -0.91;
    curve.SetVisible(true);
    curve.SetShowFone(true);
    std::string s = save(curve);
    ASSERT_EQ(s.size(), curve.GetStreamSize());
    TCurve back{ctx};
    load(back, s);
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back.CurveShift(), 0.0); // the display offset is not stored
    EXPECT_FLOAT_EQ(back.GetYValue(0), 0.123456789f);
    // The y value comes back exactly as its binary32 rounding.
    EXPECT_EQ(back.GetYValue(0), static_cast<double>(0.123456789f));
    EXPECT_EQ(back.GetXValue(1), static_cast<double>(-0.9f));
    EXPECT_EQ(back.Peaks[2].Name.str(), "Cd");
    // Peak fields skip the binary32 rounding: E comes back as -0.91 exactly.
    EXPECT_EQ(back.Peaks[2].E, -0.91);
    EXPECT_TRUE(back.ShowFone());
    // As the offset is not stored, the copy saves to the same bytes as the shifted source.
    EXPECT_EQ(save(back), s);
}

TEST_F(CurveFixture, ReverseBranchRoundTripsToItsOwnSeries) {
    // With back sweep on, points added with the reverse flag go to Diff: two forward points, three
    // reverse.
    curve.SetBackSweep(true);
    curve.AddPoint(false, {}, 0.0, 1.0);
    curve.AddPoint(false, {}, 0.1, 2.0);
    curve.AddPoint(true, {}, 0.1, -1.0);
    curve.AddPoint(true, {}, 0.0, -2.0);
    curve.AddPoint(true, {}, -0.1, -3.0);
    EXPECT_EQ(curve.Plot.count(), 2u);
    EXPECT_EQ(curve.Fone.count(), 2u);
    EXPECT_EQ(curve.Diff.count(), 3u);
    // The five points add 48 bytes to the empty 397.
    EXPECT_EQ(curve.GetStreamSize(), 397u + 16 + 8 + 24);
    std::string s = save(curve);
    EXPECT_EQ(s.size(), curve.GetStreamSize());
    TCurve back{ctx};
    load(back, s);
    EXPECT_TRUE(back.BackSweep());
    EXPECT_EQ(back.Plot.y, (std::vector<double>{1.0, 2.0}));
    EXPECT_EQ(back.Diff.y, (std::vector<double>{-1.0, -2.0, -3.0}));
    EXPECT_EQ(back.Fone.count(), 2u);
}

TEST_F(CurveFixture, FlagsAreAppliedThroughSettersInStreamOrder) {
    curve.SetShowFone(true);
    curve.AddPoint(false, {}, 0, 1);
    curve.SetVisible(false);
    TCurve back{ctx};
    back.SetVisible(true);
    // Loading replays each stored flag through its setter, so back's earlier Visible is overridden
    // and every series turns inactive.
    load(back, save(curve));
    EXPECT_FALSE(back.Plot.active);
    EXPECT_FALSE(back.Fone.active);
    EXPECT_FALSE(back.Diff.active);
    EXPECT_FALSE(back.PeakMarks.active);

    // Grayed precedes ShowFone in the stream: an excluded curve can still carry ShowFone.
    TCurve g{ctx};
    g.SetGrayed(true);
    g.SetShowFone(true);
    g.SetVisible(true);
    TCurve gb{ctx};
    load(gb, save(g));
    EXPECT_TRUE(gb.Grayed());
    EXPECT_TRUE(gb.ShowFone());
    EXPECT_TRUE(gb.Fone.active);
}

TEST_F(CurveFixture, OlderLayoutRemovesTheStoredOffset) {
    ByteWriter w;
    // Records are tag, byte size, payload: tag 3 holds the offset 2.0, tag 1 two points (-1, 2.5)
    // and (-0.5, 3), tag 2 a one-byte flag, tag 99 three bytes skipped by size.
    w.i32(3);
    w.i32(4);
    w.f32(2.0f);
    w.i32(1);
    w.i32(16);
    w.f32(-1.0f);
    w.f32(2.5f);
    w.f32(-0.5f);
    w.f32(3.0f);
    w.i32(2);
    w.i32(1);
    w.u8(1);
    w.i32(99); // unknown record skipped
    w.i32(3);
    w.bytes("abc");
    load(curve, w.data(), StreamLayout::Older);
    ASSERT_EQ(curve.Count(), 2);
    EXPECT_EQ(curve.CurveShift(), 0.0);
    // Stored y minus the offset: 2.5 - 2.0 = 0.5 and 3.0 - 2.0 = 1.0.
    EXPECT_EQ(curve.GetYValue(0), 0.5);
    EXPECT_EQ(curve.GetYValue(1), 1.0);
    EXPECT_EQ(curve.Fone.y[0], 0.0);
    EXPECT_TRUE(curve.Grayed());
}

TEST_F(CurveFixture, TruncatedStreamFailsAndKeepsWhatWasRead) {
    curve.AddPoint(false, {}, 0, 1);
    curve.AddPoint(false, {}, 1, 2);
    std::string s = save(curve);
    // Cuts fall three bytes short of the end, after the first 4 bytes and inside the 397-byte
    // fixed part; each must throw.
    for (std::size_t cut : {s.size() - 3, std::size_t{4}, std::size_t{390}}) {
        TCurve back{ctx};
        std::string part = s.substr(0, cut);
        EXPECT_THROW(load(back, part), FormatError) << cut;
    }
    // A record size beyond the stop position is refused, not followed.
    ByteWriter w;
    w.i32(7);
    // A size field of 0x7fffffff reaches far past the 8-byte stream.
    w.i32(0x7fffffff);
    TCurve back{ctx};
    EXPECT_THROW(load(back, w.data()), FormatError);
}

TEST_F(CurveFixture, GetIndexFindsFirstPointAtOrAbove) {
    // An empty curve has no index to give, so -1.
    EXPECT_EQ(curve.GetIndex(0.0), -1);
    for (double x : {0.0, 0.1, 0.2, 0.3})
        curve.AddPoint(false, {}, x, 0);
    EXPECT_EQ(curve.GetIndex(-5), 0);
    EXPECT_EQ(curve.GetIndex(0.1), 1);
    // The first x at or above 0.15 is 0.2 at index 2; a value past every point gives the last
    // index, 3.
    EXPECT_EQ(curve.GetIndex(0.15), 2);
    EXPECT_EQ(curve.GetIndex(9), 3);
    TCurve down{ctx};
    for (double x : {0.3, 0.2, 0.1})
        down.AddPoint(false, {}, x, 0);
    EXPECT_EQ(down.GetIndex(0.15), 0); // scanned from 0, not searched
    // No point reaches 0.5, so the last index is returned.
    EXPECT_EQ(down.GetIndex(0.5), 2);
}

TEST_F(CurveFixture, OutsideIndexesReadZeroAndIgnoreWrites) {
    curve.AddPoint(false, {}, 1, 2);
    EXPECT_EQ(curve.GetXValue(-1), 0.0);
    EXPECT_EQ(curve.GetYValue(1), 0.0);
    curve.SetYValue(5, 7);
    curve.SetCurveShift(1.5);
    // SetYValue stores the unshifted value and Plot shows it with the shift: 7 + 1.5 = 8.5.
    curve.SetYValue(0, 7);
    EXPECT_EQ(curve.GetYValue(0), 7);
    EXPECT_EQ(curve.Plot.y[0], 8.5);
}

TEST_F(CurveFixture, VisibilityTable) {
    // Each row gives visible, showDiff, backSweep and showFone, then the expected activity of
    // Plot, Diff and Fone; PeakMarks must match Fone in every row.
    struct Case {
        bool visible, showDiff, backSweep, showFone;
        bool plot, diff, fone;
    } cases[] = {
        {true, false, false, true, true, false, true}, {true, true, false, true, false, true, false},
        {true, true, true, true, true, true, false},   {false, false, false, true, false, false, false},
        {true, false, true, false, true, true, false},
    };
    for (const auto& k : cases) {
        TCurve c{ctx};
        c.SetBackSweep(k.backSweep);
        c.SetVisible(k.visible);
        c.SetShowFone(k.showFone);
        c.SetShowDiff(k.showDiff);
        EXPECT_EQ(c.Plot.active, k.plot);
        EXPECT_EQ(c.Diff.active, k.diff);
        EXPECT_EQ(c.Fone.active, k.fone);
        EXPECT_EQ(c.PeakMarks.active, k.fone);
    }
}

TEST_F(CurveFixture, SelectionAndExclusion) {
    TCurve other{ctx};
    other.SetVisible(true);
    curve.SetVisible(true);
    curve.SetShowFone(false);
    curve.SetSelected(true);
    // Selecting one curve fades the other curves on the same context to transparency 85 and draws
    // the selected curve's marks above them.
    EXPECT_EQ(other.Plot.transparency, 85);
    EXPECT_EQ(curve.Plot.transparency, 0);
    EXPECT_GT(curve.PeakMarks.drawOrder, other.Plot.drawOrder);
    curve.SetGrayed(true); // no effect while selected
    EXPECT_FALSE(curve.Grayed());
    curve.SetShowFone(true);
    curve.SetSelected(false);
    EXPECT_FALSE(curve.ShowFone()); // restored to the state before the selection
    EXPECT_EQ(other.Plot.transparency, 0);

    curve.SetColors(0x11, 0x22, 0x33);
    curve.SetShowFone(true);
    // Excluding a curve clears its background flag and greys the line; Fone keeps the second
    // colour given to SetColors.
    curve.SetGrayed(true);
    EXPECT_FALSE(curve.ShowFone());
    EXPECT_EQ(curve.Plot.color, kExcludedColor);
    EXPECT_EQ(curve.Fone.color, 0x22u);
}

TEST_F(CurveFixture, ColoursOfSelectedCurveAndMarks) {
    curve.SetColors(0x10, 0x20, 0x30);
    curve.SetSelected(true);
    curve.UpdateColors(true);
    EXPECT_EQ(curve.Plot.color, kSelectedPlotColor);
    EXPECT_EQ(curve.Diff.color, kSelectedPlotColor);
    EXPECT_EQ(curve.Fone.color, kSelectedFoneColor);

    for (int i = 0; i < 20; ++i)
        curve.AddPoint(false, {}, i * 0.1, 1.0);
    curve.Peaks[1].Name.set("Pb");
    curve.Peaks[1].E = 0.5;
    curve.Peaks[1].LCrop = 0.2;
    curve.Peaks[1].RCrop = 0.9;
    curve.Peaks[3].Name.set("Cu");
    curve.Peaks[3].E = 1.5;
    curve.Peaks[3].LCrop = 1.2;
    curve.Peaks[3].RCrop = 1.8;
    curve.UpdatePeakMarks();
    // Two named peaks give three marks each, so index 3 is the first mark of Cu.
    ASSERT_EQ(curve.PeakMarks.count(), 6u);
    EXPECT_EQ(curve.PeakMarks.pointColor[0], kMarkPeakColor);
    EXPECT_EQ(curve.PeakMarks.pointColor[2], kMarkRightColor);
    curve.UpdateColors(false);
    // Once unselected, that mark takes the context's peak colour and the next one the curve's
    // second colour.
    EXPECT_EQ(curve.PeakMarks.pointColor[3], ctx.PeakColor);
    EXPECT_EQ(curve.PeakMarks.pointColor[4], 0x20u);
    EXPECT_EQ(curve.PeakMarks.color, 0x10u);
}

TEST_F(CurveFixture, ShiftMovesEverySeriesAndBackSweepOffRefillsDiff) {
    curve.AddPoint(false, {}, 0, 1);
    curve.AddPoint(false, {}, 1, 3);
    // The shift is absolute, not added up: Plot, Fone and Diff all move by it, and going from 2 to
    // -1 puts y 3 at 2.
    curve.SetCurveShift(2);
    EXPECT_EQ(curve.Plot.y[1], 5);
    EXPECT_EQ(curve.Fone.y[0], 2);
    EXPECT_EQ(curve.Diff.y[0], 3);
    curve.SetCurveShift(-1);
    EXPECT_EQ(curve.Plot.y[1], 2);
    EXPECT_EQ(curve.GetYValue(1), 3);

    // Back sweep on empties Diff; off rebuilds it over the two forward points.
    curve.SetBackSweep(true);
    EXPECT_EQ(curve.Diff.count(), 0u);
    curve.SetBackSweep(false);
    ASSERT_EQ(curve.Diff.count(), 2u);
    EXPECT_EQ(curve.Diff.x[1], 1);
    EXPECT_EQ(curve.Diff.y[1], 0);
}

TEST_F(CurveFixture, UpdatePeakMarksTakesHeightAtE) {
    for (int i = 0; i < 10; ++i)
        curve.AddPoint(false, {}, i, i * i);
    curve.Fone.y.assign(10, 1.0);
    curve.Peaks[0].Name.set("Zn");
    curve.Peaks[0].E = 3.5; // index 4
    curve.Peaks[0].LCrop = 1;
    curve.Peaks[0].RCrop = 20; // past the end: last point
    curve.UpdatePeakMarks();
    EXPECT_EQ(curve.Peaks[0].I, 15.0);
    ASSERT_EQ(curve.PeakMarks.count(), 3u);
    EXPECT_EQ(curve.PeakMarks.y[0], 16.0);
    // The right mark keeps x at RCrop = 20 but takes y from the last point, 9 × 9 = 81.
    EXPECT_EQ(curve.PeakMarks.x[2], 20.0);
    EXPECT_EQ(curve.PeakMarks.y[2], 81.0);
}

TEST(CurvePointer, OverTheLineItsMarksAndWithCtrlItsLineComeToTheTop) {
    struct Case {
        const char* what;
        bool ctrl, marking;
        bool lineOnTop;  // after entering
        bool marksAgain; // leaving raises the marks once more
    } cases[] = {
        {"plain hover", false, false, false, true},
        {"Ctrl held", true, false, true, true},
        {"Ctrl held in marking mode", true, true, false, false},
        {"marking mode", false, true, false, false},
    };
    for (const auto& c : cases) {
        CurveContext ctx;
        // b is built after a, so its series start above all of a's.
        TCurve a{ctx}, b{ctx}; // b's series are drawn over a's
        auto topOf = [](const TCurve& t) {
            return std::max({t.Plot.drawOrder, t.Fone.drawOrder, t.Diff.drawOrder, t.PeakMarks.drawOrder});
        };
        ASSERT_GT(b.Plot.drawOrder, topOf(a));
        // Entering always raises a's marks over b; the line follows only with Ctrl held outside
        // marking mode.
        a.PointerEntered(c.ctrl, c.marking);
        EXPECT_GT(a.PeakMarks.drawOrder, topOf(b)) << c.what;
        EXPECT_EQ(a.Plot.drawOrder > topOf(b), c.lineOnTop) << c.what;
        const long marks = a.PeakMarks.drawOrder;
        b.PointerEntered(false, c.marking);
        // After b has taken the top, leaving raises a's marks again, but only outside marking
        // mode.
        a.PointerLeft(c.marking);
        EXPECT_EQ(a.PeakMarks.drawOrder > marks, c.marksAgain) << c.what;
    }
}
