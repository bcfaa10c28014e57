/*
 * Checks ApplyWestgard on hand-made series: it takes results, a centre and a spread and returns
 * one set of rule marks per result. It also checks BuildControlChart, which picks one element and
 * object from journal rows, derives centre and spread from a baseline and marks each point against
 * them. Last it checks ControlChartChoices, which lists the element and object pairs the rows
 * offer.
 */
#include "quality/ControlChartData.h"
#include "quality/Westgard.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace kestro;

// Series in units of s around a centre of 0; each rule marked on the result that completes it.
TEST(Westgard, EachRuleFiresExactlyWhereItShould) {
    // In the last case, result 2 (3.5) is beyond 3 s and, with 2.5 before it, makes two beyond 2
    // s. Result 3 closes another 2-2s and four beyond 1 s. R-4s never fires there, since all the
    // values lie on one side.
    struct Case {
        const char* what;
        std::vector<double> z;
        std::vector<std::pair<std::size_t, WestgardMarks>> marks; // every other result unmarked
    } cases[] = {
        {"in control", {0.5, -0.8, 1.5, -1.9, 0.2, 1.0, -0.3}, {}},
        {"1-3s high", {0.1, 3.2, 0.0}, {{1, kRule13s}}},
        {"1-3s low", {0.1, -3.01}, {{1, kRule13s}}},
        {"3 s itself is not beyond", {3.0, 0.0, -3.0}, {}},
        {"2-2s on the second of two", {0.5, 2.1, 2.5, 0.3}, {{2, kRule22s}}},
        {"2-2s low, three in a row", {-2.2, -2.4, -2.1}, {{1, kRule22s}, {2, kRule22s}}},
        {"two beyond 2 s, not in a row", {2.5, 0.0, 2.5}, {}},
        {"R-4s across the centre", {0.0, 2.2, -2.3, 0.0}, {{2, kRuleR4s}}},
        {"R-4s downward then up", {-2.1, 2.1}, {{1, kRuleR4s}}},
        {"4-1s on the fourth", {1.2, 1.5, 1.1, 1.3, 0.0}, {{3, kRule41s}}},
        {"three beyond 1 s are not 4-1s", {-1.2, -1.5, -1.1, 0.9}, {}},
        {"4-1s broken by one inside", {1.2, 1.5, 0.9, 1.3, 1.4}, {}},
        {"10x on the tenth", {0.1, 0.2, 0.3, 0.1, 0.5, 0.2, 0.4, 0.3, 0.1, 0.2, -0.1}, {{9, kRule10x}}},
        {"nine on one side are not 10x", {-0.1, -0.2, -0.3, -0.1, -0.5, -0.2, -0.4, -0.3, -0.1, 0.2}, {}},
        {"a high run breaks several rules at once",
         {2.5, 2.5, 3.5, 2.5},
         {{1, kRule22s}, {2, kRule13s | kRule22s}, {3, kRule22s | kRule41s}}},
    };
    for (const auto& c : cases) {
        // A centre of 0 and a spread of 1 make each series its own z-scores.
        const auto marks = ApplyWestgard(c.z, 0, 1);
        ASSERT_EQ(marks.size(), c.z.size()) << c.what;
        std::vector<WestgardMarks> expected(c.z.size(), 0);
        for (auto [i, m] : c.marks)
            expected[i] = m;
        for (std::size_t i = 0; i < marks.size(); ++i)
            EXPECT_EQ(marks[i], expected[i]) << c.what << ": result " << i << " " << WestgardText(marks[i]);
    }
    // Scaled: the same rules in the result's own units.
    EXPECT_EQ(ApplyWestgard({10.0, 10.0 + 3.2 * 0.5}, 10, 0.5)[1], kRule13s);
    // Without a spread nothing can be judged.
    EXPECT_EQ(ApplyWestgard({1, 5, 9}, 1, 0), (std::vector<WestgardMarks>{0, 0, 0}));
    EXPECT_EQ(WestgardText(kRule13s | kRule10x), "1-3s, 10x");
    EXPECT_EQ(WestgardText(0), "");
}

TEST(ControlChart, BaselineLimitsAndMarksFromTheJournal) {
    std::vector<JournalEntry> rows;
    auto add = [&](const char* element, const char* object, std::optional<double> result) {
        JournalEntry e;
        e.seq = static_cast<std::int64_t>(rows.size()) + 1;
        e.element = element;
        e.object = object;
        e.unit = "мг/л";
        e.result = result;
        rows.push_back(e);
    };
    // 20 baseline results alternating 0.9 and 1.1 (mean 1, s ≈ 0.1026), then one far out.
    for (int i = 0; i < 20; ++i)
        add("Zn", "Контроль", i % 2 ? 1.1 : 0.9);
    add("Cd", "Контроль", 0.5);  // another element
    add("Zn", "Вода", 5.0);      // another object
    add("Zn", "Контроль", std::nullopt); // no result: not drawn
    add("ZN", "Контроль", 1.5);
    const ControlChart c = BuildControlChart(rows, "Zn", "Контроль");
    // The 21 points are the 20 baseline rows and row 24 ("ZN"), whose element is matched despite
    // its case. Row 23 has no result and is left out.
    ASSERT_EQ(c.points.size(), 21u);
    EXPECT_EQ(c.baseline, 20u);
    ASSERT_TRUE(c.hasLimits());
    EXPECT_NEAR(*c.centre, 1.0, 1e-12);
    // Alternating 0.9 and 1.1 deviate by 0.1 each, so the sample deviation with n − 1 = 19 is
    // 0.1·√(20/19) ≈ 0.1026.
    EXPECT_NEAR(*c.s, 0.1 * std::sqrt(20.0 / 19.0), 1e-12);
    EXPECT_NEAR(c.line(3), 1.0 + 3 * *c.s, 1e-12);
    EXPECT_EQ(c.points.back().seq, 24);
    EXPECT_EQ(c.points.back().marks & kRule13s, kRule13s); // 1.5 is 4.9 s above, judged against the baseline
    EXPECT_EQ(c.unit, "мг/л");

    EXPECT_FALSE(BuildControlChart(rows, "Cd", "Контроль").hasLimits()); // one result: no spread
    EXPECT_TRUE(BuildControlChart(rows, "Pb", "Контроль").points.empty());
    const auto choices = ControlChartChoices(rows);
    // Four pairs: the chart took "ZN" as "Zn", but the choices keep it as a pair of its own.
    // Entries 0 and 2 follow the order in which their rows first appear.
    ASSERT_EQ(choices.size(), 4u);
    EXPECT_EQ(choices[0], (std::pair<std::string, std::string>{"Zn", "Контроль"}));
    EXPECT_EQ(choices[2], (std::pair<std::string, std::string>{"Zn", "Вода"}));
}
