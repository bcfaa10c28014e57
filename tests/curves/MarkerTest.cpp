/*
 * Tests TMarker, the crop window drawn over a chart, and how ChannelSet moves markers to and from
 * peaks. With an axis mapping attached, the crops are clamped to the axis range, while the pixel
 * position and width follow the unclamped span. A marker saves to and loads from a byte stream
 * whose size GetStreamSize predicts. ChannelSet copies markers into a curve's Peaks slots and
 * back, and places them from the method's elements, 0.15 to each side of each potential.
 */
#include "TestExperiment.h"
#include "method/MethodHelpers.h"

#include <gtest/gtest.h>

using namespace kestro;
using namespace kestro::test;

TEST(MarkerTest, CropsAreClampedButDrawnOverTheUnclampedSpan) {
    // The last two numbers are the top and bottom rows for the marker, 20 and 300 pixels, which
    // SetOffset and SetToBottom use below.
    LinearAxisMapping axis(-1.0, 1.0, 0, 200, 20, 300); // 100 px per volt
    TMarker m;
    m.PChart = &axis;
    // -1.5..-0.5 is drawn from pixel -50 over 100 pixels and centred on -1.0, the middle of that
    // span, though the left crop reads as the axis limit.
    m.SetCrops(-1.5, -0.5);
    EXPECT_EQ(m.LeftCrop(), -1.0);
    EXPECT_EQ(m.RightCrop(), -0.5);
    EXPECT_EQ(m.Left, -50);
    EXPECT_EQ(m.Width, 100);
    EXPECT_DOUBLE_EQ(m.Center(), -1.0);
    // A zero-width window still gets 10 pixels: from pixel 120 (0.2 V) to 130, whose middle, 125,
    // maps back to 0.25.
    m.SetCrops(0.2, 0.2);
    EXPECT_EQ(m.Width, 10);
    EXPECT_DOUBLE_EQ(m.Center(), 0.25);
    // Top is the top row plus the offset minus 10: 20 + 14 - 10 = 24, and 300 + 14 - 10 from the
    // bottom row.
    m.SetOffset(14);
    EXPECT_EQ(m.Top, 20 + 14 - 10);
    m.SetToBottom(true);
    EXPECT_EQ(m.Top, 300 + 14 - 10);
    // 20 - 40 - 10 = -30 would leave the chart, so Top stops at 1.
    m.SetOffset(-40);
    m.SetToBottom(false);
    EXPECT_EQ(m.Top, 1);

    // Without an axis mapping the crops are kept as given.
    TMarker free;
    free.SetCrops(-7, 7);
    EXPECT_EQ(free.LeftCrop(), -7);
    EXPECT_EQ(free.RightCrop(), 7);
}

TEST(MarkerTest, StreamRoundTripAndEmptyCaption) {
    TMarker m;
    m.Caption = "Свинец";
    m.SetCrops(-0.5, -0.25);
    ByteWriter w;
    m.SaveToStream(w);
    EXPECT_EQ(w.size(), m.GetStreamSize());
    // A fixed part of 36 bytes, then the caption: 6 more bytes for this one.
    EXPECT_EQ(w.size(), 36u + 6);
    TMarker back;
    ByteReader r(w.data());
    back.LoadFromStream(r, w.size());
    EXPECT_EQ(back.Caption, "Свинец");
    EXPECT_TRUE(back.Visible);
    EXPECT_EQ(back.LeftCrop(), -0.5);

    TMarker empty;
    empty.Visible = true;
    ByteWriter we;
    TMarker().SaveToStream(we);
    EXPECT_EQ(we.size(), 36u);
    ByteReader re(we.data());
    // Loading into the same marker replaces the visible flag and the caption from the earlier
    // load.
    back.LoadFromStream(re, we.size());
    EXPECT_FALSE(back.Visible);
    EXPECT_TRUE(back.Caption.empty());

    // A stream cut to 20 bytes, short of the 36-byte fixed part, must throw FormatError.
    ByteReader cut(std::string_view(w.data()).substr(0, 20));
    EXPECT_THROW(back.LoadFromStream(cut, 20), FormatError);
}

TEST(MarkerTest, MarkersAndPeaksCopy) {
    MethodState ms;
    ms.CurMethod = FourElementMethod();
    ChannelSet cs(1, ms);
    cs.UpdateMarkers();
    // Captions longer than 10 characters are cut to 10 when they become peak names.
    cs.markers()[1].Caption = "Кадмий-длинное";
    TPeaks peaks{};
    peaks[5].Name.set("Hg");
    peaks[5].LCrop = 7;
    // Slot 5 has no element behind its marker, so its name is cleared and the peak becomes
    // inactive, but its other fields are left as they were.
    cs.MarkersToPeaks(peaks);
    EXPECT_EQ(peaks[0].Name.str(), "Zn");
    EXPECT_EQ(peaks[1].Name.str(), "Кадмий-дли");
    EXPECT_NEAR(peaks[0].LCrop, -0.95 - 0.15, 1e-6);
    EXPECT_FALSE(peaks[5].active());
    EXPECT_EQ(peaks[5].LCrop, 7); // the other fields stay

    // A peak with an empty name hides its marker; a peak with a name passes its crops to the
    // marker.
    peaks[2].Name.len = 0;
    peaks[3].LCrop = -0.3;
    peaks[3].RCrop = -0.05;
    cs.PeaksToMarkers(peaks);
    EXPECT_FALSE(cs.markers()[2].Visible);
    EXPECT_EQ(cs.markers()[3].LeftCrop(), -0.3);
    // ResetMarkers sets the crops to 0.
    cs.ResetMarkers();
    EXPECT_EQ(cs.markers()[3].RightCrop(), 0);
}

TEST(MarkerTest, PlacementFromTheMethod) {
    MethodState ms;
    ms.CurMethod = FourElementMethod();
    // Element 4 has no name, so marker 4, made visible with a caption beforehand, must be hidden
    // and its caption cleared.
    ms.CurMethod.Elements[4].Name.len = 0;
    ChannelSet cs(1, ms);
    cs.markers()[4].Caption = "old";
    cs.markers()[4].Visible = true;
    cs.UpdateMarkers();
    EXPECT_TRUE(cs.markers()[2].Visible);
    EXPECT_EQ(cs.markers()[2].Caption, "Pb");
    EXPECT_NEAR(cs.markers()[2].RightCrop(), -0.45 + 0.15, 1e-6);
    EXPECT_FALSE(cs.markers()[4].Visible);
    EXPECT_TRUE(cs.markers()[4].Caption.empty());
    // Marker 1 gets offset 14 and marker 2 none: the two rows seen on the chart.
    EXPECT_EQ(cs.markers()[1].Offset(), 14);
    EXPECT_EQ(cs.markers()[2].Offset(), 0);

    // Time axis: a marker is only re-placed when the element's time is outside its window.
    ms.CurMethod.TimeScale = 1;
    ms.CurMethod.Sweeps[0].Pause = 1;
    cs.UpdateScale();
    cs.UpdateMarkers();
    // On the time axis a re-placed marker starts 2.5 before the element's time. A window of t -
    // 1..t + 4 already contains t, so the next UpdateMarkers leaves it alone.
    double t = ElementTimePosition(ms.CurMethod, ms.CurMethod.Elements[0].E);
    EXPECT_NEAR(cs.markers()[0].LeftCrop(), t - 2.5, 1e-9);
    cs.markers()[0].SetCrops(t - 1, t + 4);
    cs.UpdateMarkers();
    EXPECT_NEAR(cs.markers()[0].LeftCrop(), t - 1, 1e-9);
}
