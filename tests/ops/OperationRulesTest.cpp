// Texts and rules of the washing, the electrode preparation, the shaker buttons and the service
// run, and the one busy flag they share with the measurement run.
#include "run/OperationRules.h"
#include "run/InstrumentBusy.h"

#include <gtest/gtest.h>

using namespace kestro;

TEST(WashElapsedText, HoursMinutesSecondsWithoutLeadingZeros) {
    struct Case {
        long long s;
        const char* text;
    } cases[] = {{0, "0 : 0 : 0"},    {30, "0 : 0 : 30"},  {61, "0 : 1 : 1"},
                 {3600, "1 : 0 : 0"}, {3725, "1 : 2 : 5"}, {-4, "0 : 0 : 0"}};
    // Worked: 3725 s is 1 h, 2 min and 5 s, giving "1 : 2 : 5". Negative times show as zero.
    for (const auto& c : cases)
        EXPECT_EQ(WashElapsedText(c.s), c.text) << c.s;
}

TEST(PrepareTexts, FrameShowsCurrentInMilliampereAndSecondsLeft) {
    // -1043 is the code of 5.00 mA: the display is exactly the inverse of the code.
    EXPECT_EQ(PrepareFrameText(-1043, 70), "\n\rТок =5.00[мА]\n\rОсталось =\n\r70[c]");
    EXPECT_EQ(PrepareFrameText(0, 0), "\n\rТок =0.00[мА]\n\rОсталось =\n\r0[c]");
    EXPECT_EQ(PrepareFrameText(1043, 3), "\n\rТок =-5.00[мА]\n\rОсталось =\n\r3[c]");
    // The number is the seconds that had passed when the preparation was interrupted.
    EXPECT_EQ(PrepareInterruptedText(50), "\n\rПодготовка прервана\n\rчерез 50 с");
    EXPECT_EQ(PrepareFinishedText(), "\n\rПодготовка закончена");
}

// Both parsers return an optional. Empty text counts as zero, while any text that fails yields no
// value.
TEST(PrepareFields, EmptyIsZeroAndOnlyNumbersPass) {
    EXPECT_EQ(ParsePrepareCurrent(""), 0.0);
    EXPECT_EQ(ParsePrepareCurrent("5.00"), 5.0);
    EXPECT_EQ(ParsePrepareCurrent("-2.5"), -2.5);
    EXPECT_EQ(ParsePrepareCurrent("+1"), 1.0);
    // A sign or a point alone is rejected, and so are exponents, hex and "inf", so only plain
    // decimal numbers pass.
    for (const char* bad : {"-", "+", ".", "1-2", "5..0", "inf", "1e3", "0x10"})
        EXPECT_FALSE(ParsePrepareCurrent(bad).has_value()) << bad;
    EXPECT_EQ(ParsePrepareSeconds(""), 0);
    EXPECT_EQ(ParsePrepareSeconds("120"), 120);
    // Leading zeros are accepted.
    EXPECT_EQ(ParsePrepareSeconds("007"), 7);
    // Negatives, fractions, trailing letters and a value as large as 9999999999 all fail.
    for (const char* bad : {"-1", "1.5", "12a", "9999999999"})
        EXPECT_FALSE(ParsePrepareSeconds(bad).has_value()) << bad;
}

// Levels are clamped to 1..9, and changed is false when a press cannot move the level. From 0, +1
// goes to 1 and counts as a change, while -1 also lands on 1 but does not.
TEST(ShakerButtons, LevelStaysWithinOneToNine) {
    struct Case {
        int level, delta, next;
        bool changed;
    } cases[] = {{5, +1, 6, true},  {5, -1, 4, true},  {8, +1, 9, true}, {2, -1, 1, true},
                 {9, +1, 9, false}, {1, -1, 1, false}, {0, +1, 1, true}, {0, -1, 1, false}};
    for (const auto& c : cases) {
        const ShakerStep s = StepShakerLevel(c.level, c.delta);
        EXPECT_EQ(s.level, c.next) << c.level << " " << c.delta;
        EXPECT_EQ(s.changed, c.changed) << c.level << " " << c.delta;
    }
}

TEST(ServiceRun, ClockTextCountsHoursPastADay) {
    EXPECT_EQ(ServiceClockText(0), "00:00:00");
    EXPECT_EQ(ServiceClockText(3599), "00:59:59");
    EXPECT_EQ(ServiceClockText(3600), "01:00:00");
    // Hours do not wrap at 24 and are only padded to two digits, so 100 hours print with three.
    EXPECT_EQ(ServiceClockText(25 * 3600 + 61), "25:01:01");
    EXPECT_EQ(ServiceClockText(100 * 3600), "100:00:00");
}

TEST(ServiceRun, StageControlByteHasOnlyLampAndValve) {
    // The base byte is 0x05; the first flag adds 0x80, the second adds 0x40, and nothing else
    // changes.
    EXPECT_EQ(ServiceStageControl(false, false), 0x05);
    EXPECT_EQ(ServiceStageControl(true, false), 0x85);
    EXPECT_EQ(ServiceStageControl(false, true), 0x45);
    EXPECT_EQ(ServiceStageControl(true, true), 0xC5);
}

TEST(InstrumentBusy, OneOwnerAtATimeAndOnlyTheOwnerFreesIt) {
    InstrumentBusy b;
    EXPECT_FALSE(b.busy());
    // Claiming for None is refused, so None can never hold the flag.
    EXPECT_FALSE(b.claim(InstrumentBusy::Owner::None));
    ASSERT_TRUE(b.claim(InstrumentBusy::Owner::Washing));
    // While one owner holds the flag, every other claim fails until that owner releases it.
    EXPECT_FALSE(b.claim(InstrumentBusy::Owner::Run));
    EXPECT_FALSE(b.claim(InstrumentBusy::Owner::Preparation));
    b.release(InstrumentBusy::Owner::Preparation); // not the owner: nothing changes
    EXPECT_EQ(b.owner(), InstrumentBusy::Owner::Washing);
    b.release(InstrumentBusy::Owner::Washing);
    EXPECT_FALSE(b.busy());
    EXPECT_TRUE(b.claim(InstrumentBusy::Owner::Run));
}
