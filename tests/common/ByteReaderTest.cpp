/*
 * Checks that ByteWriter and ByteReader agree on a little-endian layout, that reading past the end
 * throws FormatError, and that length32 refuses lengths that do not fit in the bytes left.
 */
#include "common/ByteReader.h"

#include <gtest/gtest.h>

using namespace kestro;

TEST(ByteReader, ReadsLittleEndianAndStopsAtTheEnd) {
    ByteWriter w;
    w.i32(0x01020304);
    w.i16(-2);
    w.f64(1.25);
    w.u8(7);
    ByteReader r(w.data());
    EXPECT_EQ(r.i32(), 0x01020304);
    EXPECT_EQ(r.i16(), -2);
    EXPECT_EQ(r.f64(), 1.25);
    EXPECT_EQ(r.u8(), 7);
    EXPECT_TRUE(r.atEnd());
    EXPECT_THROW(r.u8(), FormatError);
    // The low byte 0x04 of 0x01020304 is written first, which shows the order is little-endian.
    EXPECT_EQ(static_cast<unsigned char>(w.data()[0]), 0x04);
}

TEST(ByteReader, LengthsAreCheckedAgainstWhatRemains) {
    struct Case {
        std::int32_t length;
        std::size_t elementSize;
        bool ok;
    } cases[] = {{4, 1, true}, {5, 1, false}, {-1, 1, false},
                 {2, 2, true}, {3, 2, false}, {0x7FFFFFFF, 8, false}};
    // Each case has four bytes after its length, so length times element size must not exceed 4:
    // 2×2 passes, 3×2 fails, as do -1 and 0x7FFFFFFF×8.
    for (auto c : cases) {
        ByteWriter w;
        w.i32(c.length);
        w.bytes("abcd");
        ByteReader r(w.data());
        if (c.ok)
            EXPECT_EQ(r.length32(c.elementSize), static_cast<std::size_t>(c.length));
        else
            EXPECT_THROW(r.length32(c.elementSize), FormatError) << c.length;
    }
}
