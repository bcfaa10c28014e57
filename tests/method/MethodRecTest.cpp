/*
 * Pins the 672-byte file layout of TMethodRec. fromBytes copies a byte string over a base record
 * (by default a zeroed one), and bytes() returns the same image. The offsets used here show the
 * layout: length-prefixed strings at 0 and 51, and Rep, Aux, Ti and MeasScale from 104. Six
 * 24-byte elements start at 120, eight 36-byte stages at 264, and four 24-byte sweep slots at 552.
 * The flags, WashE and the int32 settings fill 648 to 671.
 */
#include "method/MethodRec.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace kestro;

namespace {
// Writes a value at a file offset and reads it back through the record fields.
template <typename T> void Poke(std::string& bytes, std::size_t offset, T v) {
    // The value is copied in host byte order, so the expected field values rely on the record
    // using that same order.
    std::memcpy(&bytes[offset], &v, sizeof v);
}
} // namespace

TEST(MethodRec, FieldsSitAtTheirFileOffsets) {
    // The image starts all zero, and each field gets a distinct nonzero value, so a field read
    // from the wrong offset shows up.
    std::string b(672, '\0');
    b[0] = 3;
    b.replace(1, 3, "Abc");
    b[51] = 1;
    b[52] = 'x';
    Poke<std::int32_t>(b, 104, 7);
    b[108] = 1;
    Poke<std::int32_t>(b, 112, 20);
    Poke<std::int32_t>(b, 116, 1);
    b[120 + 24] = 2;
    b.replace(121 + 24, 2, "Cd");
    Poke<float>(b, 120 + 24 + 12, -0.64f);
    b[264 + 36 * 2] = 2; // stage 2 mode
    Poke<float>(b, 264 + 36 * 2 + 20, 0.1f);
    Poke<float>(b, 264 + 36 * 2 + 24, -1000.0f);
    Poke<std::int16_t>(b, 264 + 36 * 2 + 28, 60);
    b[264 + 36 * 2 + 31] = 1;
    Poke<std::int16_t>(b, 264 + 36 * 2 + 34, 9);
    b[552 + 24 * 3] = 1;
    b[552 + 24 * 3 + 1] = 3;
    Poke<float>(b, 552 + 24 * 3 + 4, -1.2f);
    Poke<float>(b, 552 + 24 * 3 + 8, 0.2f);
    Poke<std::int16_t>(b, 552 + 24 * 3 + 12, 100);
    Poke<std::int16_t>(b, 552 + 24 * 3 + 14, 5);
    b[552 + 24 * 3 + 16] = 25;
    Poke<std::int16_t>(b, 552 + 24 * 3 + 18, 30);
    Poke<std::int16_t>(b, 552 + 24 * 3 + 20, 50);
    b[648] = 1;
    b[649] = 1;
    Poke<float>(b, 652, 0.05f);
    Poke<std::int32_t>(b, 656, 4);
    Poke<std::int32_t>(b, 660, 1);
    Poke<std::int32_t>(b, 664, 1);
    Poke<std::int32_t>(b, 668, 1);

    TMethodRec m = TMethodRec::fromBytes(b);
    EXPECT_EQ(m.MethodName.str(), "Abc");
    EXPECT_EQ(m.ManualFile.str(), "x");
    EXPECT_EQ(m.Rep, 7);
    EXPECT_EQ(m.Aux, 1);
    EXPECT_EQ(m.Ti, 20);
    EXPECT_EQ(m.MeasScale, 1);
    EXPECT_EQ(m.Elements[1].Name.str(), "Cd");
    EXPECT_FLOAT_EQ(m.Elements[1].E, -0.64f);
    EXPECT_EQ(m.Etaps[2].Mode, 2);
    EXPECT_FLOAT_EQ(m.Etaps[2].E1, 0.1f);
    EXPECT_FLOAT_EQ(m.Etaps[2].E2, -1000.0f);
    EXPECT_EQ(m.Etaps[2].T, 60);
    EXPECT_EQ(m.Etaps[2].Vibr, 1);
    EXPECT_EQ(m.Etaps[2].VibrLevel, 9);
    const TSweepRec& s = m.Sweeps[3];
    EXPECT_EQ(s.Active, 1);
    EXPECT_EQ(s.Technique, 3);
    EXPECT_FLOAT_EQ(s.Es, -1.2f);
    EXPECT_FLOAT_EQ(s.Ee, 0.2f);
    EXPECT_EQ(s.W, 100);
    EXPECT_EQ(s.Pause, 5);
    EXPECT_EQ(s.TimeFreq, 25);
    EXPECT_EQ(s.StepAmp, 30);
    EXPECT_EQ(s.PulseAmp, 50);
    EXPECT_EQ(m.Cyclic, 1);
    EXPECT_EQ(m.TimeScale, 1);
    EXPECT_FLOAT_EQ(m.WashE, 0.05f);
    EXPECT_EQ(m.FilterOrder, 4);
    EXPECT_EQ(m.Derivative, 1);
    EXPECT_EQ(m.Invert, 1);
    EXPECT_EQ(m.doLSM, 1);
    // Every byte of the image comes back unchanged, including the ones no field here names.
    EXPECT_EQ(m.bytes(), b); // the image is written back byte for byte
}

TEST(MethodRec, ShortInputFillsOnlyTheFirstBytes) {
    TMethodRec base = TMethodRec::zeroed();
    base.Ti = 55;
    base.doLSM = 1;
    std::string head(110, '\0');
    head[104] = 3;
    // The 110 input bytes overwrite only the start of base; Ti at offset 112 and doLSM at offset
    // 668 keep the base's values.
    TMethodRec m = TMethodRec::fromBytes(head, base);
    EXPECT_EQ(m.Rep, 3);
    EXPECT_EQ(m.Ti, 55); // beyond the short input: kept from before
    EXPECT_EQ(m.doLSM, 1);
    std::string longer(700, '\x01');
    // Only the first 672 bytes are read, so doLSM at offset 668 gets four 0x01 bytes and the last
    // 28 bytes are dropped.
    EXPECT_EQ(TMethodRec::fromBytes(longer).doLSM, 0x01010101); // bytes after 672 are ignored
}

// A length byte larger than the 50-character capacity is clamped to 50, never read past the string
// field.
TEST(MethodRec, OverlongLengthBytesAreReadAsTheCapacity) {
    std::string b(672, 'A');
    b[0] = static_cast<char>(200); // a damaged length byte
    TMethodRec m = TMethodRec::fromBytes(b);
    EXPECT_EQ(m.MethodName.size(), 50u);
    EXPECT_EQ(m.MethodName.str(), std::string(50, 'A'));
}

// Counting stops at the first empty name, so Cu in slot 3 is not counted: the result is 2.
TEST(MethodRec, ElementListEndsAtTheFirstEmptyName) {
    TMethodRec m = TMethodRec::zeroed();
    m.Elements[0].Name.set("Zn");
    m.Elements[1].Name.set("Cd");
    m.Elements[3].Name.set("Cu");
    EXPECT_EQ(m.elementCount(), 2);
}
