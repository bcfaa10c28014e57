#include "common/Rounding.h"

#include <gtest/gtest.h>

using namespace kestro;

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
    struct Case {
        double x;
        std::int64_t r;
    } cases[] = {
        {0.5, 0},   {1.5, 2},   {2.5, 2},    {3.5, 4},    {-0.5, 0},  {-1.5, -2}, {-2.5, -2},
        {12.5, 12}, {13.5, 14}, {2.4999, 2}, {2.5001, 3}, {-2.6, -3}, {0.0, 0},   {1e9 + 0.5, 1000000000}};
    for (auto c : cases)
        EXPECT_EQ(RoundHalfEven(c.x), c.r) << c.x;
    EXPECT_EQ(RoundHalfEvenToLongDouble(12.5L), 12.0L);
    EXPECT_EQ(RoundHalfEvenToLongDouble(13.5L), 14.0L);
}
