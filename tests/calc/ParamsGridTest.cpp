/*
 * Exercises the grid model behind the sample, standard and addition parameter dialogs: which keys
 * a cell accepts, how cell text is parsed as a number, how one channel's values are copied to the
 * others, how store writes the cells back into all three channels, and the pixel sizes of the
 * dialogs. Cells are addressed as (column, row), with column 0 holding the labels.
 */
#include "calc/ParamsGrid.h"

#include <gtest/gtest.h>

using namespace kestro;

namespace {
struct Channels {
    std::array<ChannelCalcData, 3> d{};
    std::array<const ChannelCalcData*, 3> in() const { return {&d[0], &d[1], &d[2]}; }
    std::array<ChannelCalcData*, 3> out() { return {&d[0], &d[1], &d[2]}; }
};
} // namespace

TEST(ParamsGrid, KeyFilter) {
    // Besides digits, signs and the point, the control codes 8, 13 and 27 (backspace, carriage
    // return, escape) pass. The typographic minus U+2212 is refused, like letters, comma and
    // space.
    for (char32_t k : {U'0', U'9', U'+', U'-', U'.', char32_t(8), char32_t(13), char32_t(27)})
        EXPECT_TRUE(GridKeyAccepted(k)) << static_cast<unsigned>(k);
    for (char32_t k : {U'a', U'E', U',', U' ', U'ж', U'€', char32_t(0x2212)})
        EXPECT_FALSE(GridKeyAccepted(k)) << static_cast<unsigned>(k);
    // With ',' as the second argument the comma passes and the point is refused, the reverse of
    // the one-argument calls.
    EXPECT_TRUE(GridKeyAccepted(U',', U','));
    EXPECT_FALSE(GridKeyAccepted(U'.', U','));
}

TEST(ParamsGrid, SampleGridUnitsAndStore) {
    Channels ch;
    ch.d[1].Valc = 10;
    ch.d[1].Dim.set("мг/кг");
    ParamsGrid g = ParamsGrid::sample(ch.in(), 1);
    EXPECT_EQ(g.cell(2, 0), " Канал B");
    EXPECT_EQ(g.cell(2, 1), "10");
    // Channel B's мг/кг gives unit index 1, under which row 3 is labelled as a mass in grams.
    // Index 0 relabels the same row as a sample volume in ml.
    EXPECT_EQ(g.dimIndex(), 1);
    EXPECT_EQ(g.cell(0, 3), " Масса навески [г]");
    g.setDimIndex(0);
    EXPECT_EQ(g.cell(0, 3), " Объём пробы [мл]");
    g.setDimIndex(1);
    g.setCell(1, 1, "5");
    g.setCell(1, 2, "0.5");
    g.setCell(1, 3, "1.25");
    g.copyFromChannel(1);
    EXPECT_EQ(g.cell(3, 3), "1.25");
    // store writes the chosen unit and rows 1..3 (Valc, Vmnt, Mas) into every channel.
    g.store(ch.out());
    for (const auto& d : ch.d) {
        EXPECT_EQ(d.Dim.str(), "мг/кг");
        EXPECT_EQ(d.Valc, 5);
        EXPECT_EQ(d.Vmnt, 0.5);
        EXPECT_EQ(d.Mas, 1.25);
    }

    // A fresh channel has no unit: none is chosen, the row reads as mass, and "Ок" keeps the unit.
    Channels fresh;
    ParamsGrid f = ParamsGrid::sample(fresh.in(), 0);
    EXPECT_EQ(f.dimIndex(), -1);
    EXPECT_EQ(f.cell(0, 3), " Масса навески [г]");
    f.store(fresh.out());
    EXPECT_TRUE(fresh.d[0].Dim.empty());
}

TEST(ParamsGrid, StandardRowsCopyAndPartialStoreOnABadCell) {
    Channels ch;
    ch.d[0].Vstd = 0.05;
    ch.d[0].Cstd = {1, 0.1};
    ParamsGrid g = ParamsGrid::standard(ch.in(), {"Zn", "Cd"});
    ASSERT_EQ(g.rowCount(), 4);
    EXPECT_EQ(g.cell(0, 1), "   V стандарта [мл]");
    EXPECT_EQ(g.cell(0, 3), "   Cd      C [мг/л] - ");
    g.copyFromChannel(1);
    EXPECT_EQ(g.cell(3, 1), "0.05");
    EXPECT_EQ(g.cell(2, 3), "0.1");

    g.setCell(2, 3, "abc"); // channel B, Cd
    ch.d[2].Vstd = 7;
    // Channels are written in column order, each from top to bottom, and the throw comes from the
    // first unparsable cell.
    EXPECT_THROW(g.store(ch.out()), ParamsError);
    EXPECT_EQ(ch.d[1].Vstd, 0.05); // stored before the bad cell
    EXPECT_EQ(ch.d[1].Cstd[0], 1);
    EXPECT_EQ(ch.d[2].Vstd, 7); // after it: untouched
}

TEST(ParamsGrid, AdditionColumnsCopyAndAdvice) {
    Channels ch;
    ch.d[1].Vadd = {0.02, 0.04};
    ch.d[1].Cadd = {1, 10};
    ParamsGrid g = ParamsGrid::addition(ch.in(), {"Zn", "Cd"});
    ASSERT_EQ(g.rowCount(), 3);
    // A label column, then a volume column and a concentration column for each channel. B's Cd
    // volume is at (3, 2) and C's Zn concentration is at (6, 1).
    ASSERT_EQ(g.colCount(), 7);
    EXPECT_EQ(g.cell(0, 2), "  Cd");
    EXPECT_EQ(g.cell(3, 2), "0.04");
    g.copyFromChannel(2); // "B"
    EXPECT_EQ(g.cell(1, 2), "0.04");
    EXPECT_EQ(g.cell(6, 1), "1");

    std::array<AdvicePerChannel, 3> advice{};
    advice[2].slots[0] = AdditionProposal{0.08, 1};
    g.propose(advice);
    EXPECT_EQ(g.cell(5, 1), "0.08");
    EXPECT_EQ(g.cell(6, 1), "1");
    g.store(ch.out());
    EXPECT_EQ(ch.d[2].Vadd[0], 0.08);
    EXPECT_EQ(ch.d[0].Cadd[1], 10);
}

TEST(ParamsGrid, NumberParser) {
    struct Case {
        const char* text;
        bool ok;
        double v;
    } cases[] = {{"1.5", true, 1.5},  {" +2 ", true, 2}, {"-0.25", true, -0.25}, {"1E-3", true, 0.001},
                 {"", false, 0},      {"1,5", false, 0}, {"1.5x", false, 0},     {"+", false, 0},
                 {"1e999", false, 0}, {"nan", false, 0}};
    // The value is checked only on success. The refusals cover a decimal comma, trailing text, a
    // bare sign, overflow to infinity and nan.
    for (auto c : cases) {
        double v = 0;
        EXPECT_EQ(ParseGridNumber(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.v) << c.text;
        }
    }
}

TEST(ParamsGrid, DialogGeometry) {
    EXPECT_EQ(SampleLabelColumnWidth(400, 64), 400 - 5 - 195);
    // Four rows of 24 px: the heights, one pixel per row and 5 more.
    EXPECT_EQ(FittedGridHeight(4 * 24, 4), 105);
    // The dialog does not grow one for one with the grid: 55 more pixels of grid give 24 more
    // pixels of dialog.
    EXPECT_EQ(StandardDialogHeight(20, 50), 171);
    EXPECT_EQ(StandardDialogHeight(20, 105), 195);
}
