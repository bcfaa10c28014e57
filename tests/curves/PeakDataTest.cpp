/*
 * Checks that TPeaks lies in memory exactly as its stream image: 56-byte slots, each holding a
 * name length byte and then its characters, with E at byte 16 and RCrop at byte 48.
 */
#include "curves/PeakData.h"
#include "curves/ChannelCalcData.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace kestro;

TEST(PeakData, ImageLayoutMatchesStream) {
    TPeaks peaks{};
    peaks[1].Name.set("Cd");
    peaks[1].E = -0.6;
    peaks[1].RCrop = 1.25;
    // Six slots of 56 bytes.
    unsigned char img[336];
    std::memcpy(img, peaks.data(), sizeof img);
    EXPECT_EQ(img[56], 2);
    EXPECT_EQ(img[57], 'C');
    double e;
    std::memcpy(&e, img + 56 + 16, 8);
    EXPECT_EQ(e, -0.6);
    double r;
    std::memcpy(&r, img + 56 + 48, 8);
    EXPECT_EQ(r, 1.25);
    EXPECT_FALSE(peaks[0].active());
    EXPECT_TRUE(peaks[1].active());
}
