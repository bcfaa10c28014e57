/*
 * Checks the extra settings a method keeps in its ManualFile text. The tests cover picking words
 * out of that text, writing the five-word form back, reading it with defaults for missing or bad
 * words, and the default wash vibration that MethodState derives from the stages.
 */
#include "method/ExtraSettings.h"
#include "method/MethodHelpers.h"
#include "method/MethodState.h"

#include <gtest/gtest.h>

using namespace kestro;

TEST(ExtraSettings, GetWordSplitsOnRunsOfBlanks) {
    // Word numbers start at 1, and asking for a word past the last one gives an empty string.
    EXPECT_EQ(GetWord(1, "  1   60 "), "1");
    EXPECT_EQ(GetWord(2, "  1   60 "), "60");
    EXPECT_EQ(GetWord(3, "  1   60 "), "");
    EXPECT_EQ(GetWord(1, ""), "");
}

TEST(ExtraSettings, TextIsFiveWordsCutTo50) {
    EXPECT_EQ(ExtraSettingsText({}), "2 120 0 False 0");
    ExtraSettings s{1, 60, 5, true, 3};
    EXPECT_EQ(ExtraSettingsText(s), "1 60 5 True 3");
    ExtraSettings huge{-2000000000, -2000000000, -2000000000, true, -2000000000};
    // Each -2000000000 takes 11 characters, and 4 × 11 + "True" + 4 blanks = 52, so the text is
    // cut to 50.
    EXPECT_EQ(ExtraSettingsText(huge).size(), 50u);
}

TEST(ExtraSettings, ReadingFillsDefaultsForMissingOrUnreadableWords) {
    struct Case {
        const char* text;
        ExtraSettings expected;
    } cases[] = {
        {"", {2, 120, 4, false, 0}},
        {"1 60 5 True 3", {1, 60, 5, true, 3}},
        {"1   60", {1, 60, 4, false, 0}},
        {"x 60 y 1 z", {2, 60, 4, true, 0}},
        {"0 30 0 false 9", {0, 30, 0, false, 9}},
        {"0 30 0 0 9", {0, 30, 0, false, 9}},
        {"0 30 0 TRUE 9", {0, 30, 0, true, 9}},
    };
    for (const auto& c : cases) {
        TMethodRec m = TMethodRec::zeroed();
        m.Etaps[0].Name.set("Очистка");
        m.Etaps[0].VibrLevel = 4;
        m.ManualFile.set(c.text);
        EXPECT_EQ(ReadExtraSettings(m, ComputeLastEtap(m)), c.expected) << c.text;
    }
}

TEST(ExtraSettings, WashVibrDefaultsToTheStageTwoBeforeTheLast) {
    TMethodRec m = TMethodRec::zeroed();
    const char* names[] = {"a", "b", "c", "d", "e"};
    for (int i = 0; i < 5; ++i) {
        m.Etaps[i].Name.set(names[i]);
        m.Etaps[i].VibrLevel = static_cast<std::int16_t>(i + 1);
    }
    MethodState st;
    st.takeLoaded(m);
    EXPECT_EQ(st.LastEtap, 4);
    // With stages 0 to 4 the last is 4, and two before it is slot 2, whose VibrLevel is 3.
    EXPECT_EQ(st.Extra.WashVibr, 3); // slot 2
}
