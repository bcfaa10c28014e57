/*
 * Tests RunControlCheck, which compares three reading strings with a reference Ck built from a
 * channel's first addition and its sample data. It returns the memo lines, the verdict and the
 * parsed readings. The second test shows the inputs under which it refuses to run.
 */
#include "calc/ControlCheck.h"

#include <gtest/gtest.h>

using namespace kestro;

TEST(ControlCheck, MemoLinesOfTheReferenceExample) {
    ChannelCalcData a;
    a.Cadd[0] = 10;
    a.Vadd[0] = 0.1;
    a.Vmnt = 1;
    a.Valc = 1;
    a.Mas = 1; // Ck = 10 × 0.1 / 1 = 1
    ControlCheckResult r = RunControlCheck(a, {"1", "1.1", "0.9"});
    ASSERT_TRUE(r.done);
    const std::vector<std::string> memo = {"X1=1",           "X2=1.1",           "X3=0.9",  "Xsr=1",
                                           "Sx=0.057735027", "Epsilon=0.248261", "Theta=0", "Ssum=0.057735",
                                           "k=4.3",          "Delta=0.248261",   "P,%=25",  "P0,%=0",
                                           "Результат=неуд."};
    EXPECT_EQ(r.memo, memo);
    EXPECT_FALSE(r.satisfactory());
    EXPECT_EQ(r.XX, (std::array<double, 3>{1, 1.1, 0.9}));
}

TEST(ControlCheck, NothingWithoutAReferenceOrWithoutNumbers) {
    ChannelCalcData a;
    a.Cadd[0] = 1;
    a.Vadd[0] = 1;
    // No sample data: the reference would be 1/0.
    EXPECT_FALSE(RunControlCheck(a, {"1", "1", "1"}).done);
    // When the check is not done, Ck reads 0 rather than the result of a division by zero.
    EXPECT_EQ(RunControlCheck(a, {"1", "1", "1"}).Ck, 0);
    a.Vmnt = a.Valc = a.Mas = 1;
    EXPECT_TRUE(RunControlCheck(a, {"1", "1", "1"}).done);
    // A dash, an empty string or a negative Cadd stops the check, just as missing sample data did.
    EXPECT_FALSE(RunControlCheck(a, {"1", "—", "1"}).done);
    EXPECT_FALSE(RunControlCheck(a, {"", "1", "1"}).done);
    a.Cadd[0] = -1;
    EXPECT_FALSE(RunControlCheck(a, {"1", "1", "1"}).done);
}
