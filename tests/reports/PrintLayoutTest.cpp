// The sheet layouts of the chart printout, the channel choice and the lines under the result table.
#include "reports/PrintLayout.h"

#include <gtest/gtest.h>

using namespace kestro;

TEST(PrintLayout, MarginsAndPaperOfEveryLayout) {
    // Margins are percentages of the sheet in the order left, top, right, bottom. Quarter's
    // channel B {50, 5, 5, 50} gives x 0.50, y 0.05, and width and height 1 − 0.50 − 0.05 = 0.45.
    // In 1/3, each chart gets 30 % of a landscape width.
    struct Case {
        PrintLayout layout;
        bool landscape;
        PrintMargins a, b, c;
    } cases[] = {
        {PrintLayout::Third, true, {5, 5, 65, 5}, {35, 5, 35, 5}, {65, 5, 5, 5}},
        {PrintLayout::Quarter, false, {5, 5, 50, 50}, {50, 5, 5, 50}, {5, 50, 50, 5}},
        {PrintLayout::Ninth, false, {5, 5, 65, 70}, {35, 5, 35, 70}, {65, 5, 5, 70}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LayoutLandscape(c.layout), c.landscape);
        EXPECT_EQ(LayoutMargins(c.layout, 1), c.a);
        EXPECT_EQ(LayoutMargins(c.layout, 2), c.b);
        EXPECT_EQ(LayoutMargins(c.layout, 3), c.c);
    }
    EXPECT_EQ(kDefaultPrintLayout, PrintLayout::Quarter);
    // Channel B of "1/4 Листа": the top-right quarter.
    const PaperRect b = LayoutRect(PrintLayout::Quarter, 2);
    EXPECT_DOUBLE_EQ(b.x, 0.50);
    EXPECT_DOUBLE_EQ(b.y, 0.05);
    EXPECT_DOUBLE_EQ(b.width, 0.45);
    EXPECT_DOUBLE_EQ(b.height, 0.45);
}

TEST(PrintLayout, CommandLineWords) {
    EXPECT_EQ(ParsePrintLayout("1/3"), PrintLayout::Third);
    EXPECT_EQ(ParsePrintLayout("1/4"), PrintLayout::Quarter);
    EXPECT_EQ(ParsePrintLayout("1/9"), PrintLayout::Ninth);
    // Only the exact words are accepted; a trailing blank, another fraction or a word gives
    // nothing.
    for (const char* bad : {"", "1/2", "1/4 ", "третья", "1/33"})
        EXPECT_FALSE(ParsePrintLayout(bad)) << bad;

    // Letters may come in any order and in either case, and Cyrillic А counts as A. An empty text,
    // a repeated channel, an unknown letter or a blank gives nothing.
    struct Case {
        const char* text;
        std::optional<ChannelChoice> choice;
    } cases[] = {
        {"ABC", ChannelChoice{true, true, true}}, {"abc", ChannelChoice{true, true, true}},
        {"B", ChannelChoice{false, true, false}}, {"CA", ChannelChoice{true, false, true}},
        {"АB", ChannelChoice{true, true, false}}, // Cyrillic А, as on the check box
        {"", std::nullopt},                       {"AA", std::nullopt},
        {"D", std::nullopt},                      {"A B", std::nullopt},
        {"ААB", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseChannelChoice(c.text), c.choice) << c.text;
}

TEST(PrintLayout, LinesUnderTheResultTable) {
    ResultPrintContext c;
    c.method = std::string(60, 'x') + "Определение цинка";
    c.object = "Питьевая вода";
    c.archiveName = "проба 7.dat";
    c.printTime = "13.12.26, 09:05:01";
    auto lines = ResultPrintLines(c);
    // The method is cut to 50 characters, so the 18-character label and the name make 68.
    EXPECT_EQ(lines[0], "Методика анализа: " + std::string(50, 'x')); // 68 characters in all
    EXPECT_EQ(lines[1], "Объект анализа: Питьевая вода");
    EXPECT_EQ(lines[2], "Файл архива: проба 7");
    EXPECT_EQ(lines[3], "Дата печати: 13.12.26, 09:05:01");

    c.method = "Zn, Cd, Pb, Cu  в воде";
    c.archiveName = "";
    lines = ResultPrintLines(c);
    EXPECT_EQ(lines[0], "Методика анализа: Zn, Cd, Pb, Cu  в воде");
    EXPECT_EQ(lines[2], "Файл архива: "); // no archive: nothing after the label
    // The suffix ".dat" is dropped. "", ".dat" alone and a name without that suffix all leave the
    // field empty.
    c.archiveName = ".dat";
    EXPECT_EQ(ResultPrintLines(c)[2], "Файл архива: ");
    c.archiveName = "Опыт";
    EXPECT_EQ(ResultPrintLines(c)[2], "Файл архива: ");
    // The four offsets rise in steps of 18.
    EXPECT_EQ(kResultLineOffsets, (std::array<int, 4>{2, 20, 38, 56}));
}
