/*
 * Checks FormatGeneral with n significant digits, plain or in E notation: 123.456 with 2 becomes
 * 1.2E2, and rounding carries 99.96 to 100 but 999.6 to 1E3.
 */
#include "common/GeneralFormat.h"

#include <gtest/gtest.h>

using namespace kestro;

TEST(GeneralFormat, Table) {
    struct Case {
        double x;
        int n;
        const char* text;
    } cases[] = {
        {0.0001, 3, "0.0001"},
        {0.00001, 3, "0.00001"},
        {0.000001, 3, "1E-6"},
        {123.456, 2, "1.2E2"},
        {1.02, 2, "1"},
        {-1.02, 2, "-1"},
        {1e7, 6, "1E7"},
        {1.5e7, 8, "15000000"},
        {0.0577350269, 8, "0.057735027"},
        {0.24826, 6, "0.24826"},
        {25, 6, "25"},
        {0, 4, "0"},
        {-0.00123456, 3, "-0.00123"},
        {99.96, 3, "100"},
        {999.6, 3, "1E3"},
    };
    // Texts are compared exactly, so any extra zero or other exponent form fails.
    for (auto c : cases)
        EXPECT_EQ(FormatGeneral(c.x, c.n), c.text) << c.x << " with " << c.n;
}
