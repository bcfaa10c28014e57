/*
 * Tests ChangeList::parse on update.txt text, where blocks open with a "version" line and close
 * with "---". Only versions above the installed one are kept, and the newest of them is reported.
 * The file also checks the HTML rendering, FormatVersion and ParseVersionNumber, and how
 * version.dat is read and written.
 */
#include "ChangeList.h"
#include "VersionFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace kestro::update {
namespace {

// Three CR LF blocks, newest first.
const char* kThreeBlocks = "version=2.5=\r\n"
                           "Новый расчёт меди\r\n"
                           "Исправлена печать\r\n"
                           "---\r\n"
                           "version=2.4=\r\n"
                           "Старое изменение\r\n"
                           "---\r\n"
                           "version=2.3=\r\n"
                           "Совсем старое\r\n"
                           "---\r\n";

TEST(ChangeListParse, OnlyVersionsAboveTheInstalledOneAreListed) {
    // Installed 2.4 keeps only 2.5; with 0 all three are kept; with 2.5 none is kept and newest
    // stays empty.
    auto list = ChangeList::parse(kThreeBlocks, 2.4);
    ASSERT_TRUE(list.newest);
    EXPECT_DOUBLE_EQ(*list.newest, 2.5);
    ASSERT_EQ(list.blocks.size(), 1u);
    EXPECT_DOUBLE_EQ(list.blocks[0].version, 2.5);
    EXPECT_EQ(list.blocks[0].lines, (std::vector<std::string>{"Новый расчёт меди", "Исправлена печать"}));

    auto all = ChangeList::parse(kThreeBlocks, 0);
    EXPECT_DOUBLE_EQ(*all.newest, 2.5);
    ASSERT_EQ(all.blocks.size(), 3u);
    EXPECT_DOUBLE_EQ(all.blocks[2].version, 2.3);

    auto none = ChangeList::parse(kThreeBlocks, 2.5);
    EXPECT_FALSE(none.newest);
    EXPECT_TRUE(none.blocks.empty());
}

// 2.40005 lies 0.00005 above 2.4 and is not newer; 2.4001 lies 0.0001 above and is. Version 1 is
// newer than an installed -1.
TEST(ChangeListParse, NewerMeansAtLeastATenThousandthAbove) {
    struct Case {
        const char* text;
        double installed;
        bool newer;
    } cases[] = {
        {"version=2.40005\n---\n", 2.4, false}, {"version=2.4001\n---\n", 2.4, true},
        {"version=2.4\n---\n", 2.4, false},     {"version=1\n---\n", -1, true},
        {"version=0.00005\n---\n", 0, false},
    };
    for (const auto& k : cases)
        EXPECT_EQ(ChangeList::parse(k.text, k.installed).newest.has_value(), k.newer) << k.text;
}

TEST(ChangeListParse, VersionLineForms) {
    // The number lies between the first and the second "="; without a second "=" it runs to the end.
    EXPECT_DOUBLE_EQ(*ChangeList::parse("version = 3.1 = 2026\n---\n", 0).newest, 3.1);
    // The line only has to begin with "version", so "versionX=3.2" still counts.
    EXPECT_DOUBLE_EQ(*ChangeList::parse("versionX=3.2\n---\n", 0).newest, 3.2);
    // "Version" is not a version line (case-sensitive): it is a description line.
    auto list = ChangeList::parse("version=3\nVersion=9\n---\n", 0);
    EXPECT_DOUBLE_EQ(*list.newest, 3);
    EXPECT_EQ(list.blocks[0].lines, (std::vector<std::string>{"Version=9"}));
    // Each throws: a word, no "=", a decimal comma, nothing between the two "=".
    for (const char* bad : {"version=abc\n", "version\n", "version=3,5\n", "version==\n"})
        EXPECT_THROW(ChangeList::parse(bad, 0), ChangeListError) << bad;
    // A bad number below the installed version is never reached.
    EXPECT_NO_THROW(ChangeList::parse("version=1\n---\nversion=junk\n", 5));
}

TEST(ChangeListParse, Windows1251TextIsDecodedAndSizeIsBounded) {
    auto list = ChangeList::parse("version=1\n\xCC\xE5\xE4\xFC\n---\n", 0);
    EXPECT_EQ(list.blocks[0].lines[0], "Медь");
    // One byte over kMaxChangeListSize is refused.
    EXPECT_THROW(ChangeList::parse(std::string(kMaxChangeListSize + 1, 'x'), 0), ChangeListError);
}

TEST(ChangeListHtml, BoldDarkGreenVersionsAndEscapedBullets) {
    // Installed 2 keeps both 2.5 and 2.45; the first block also holds a blank line.
    auto list = ChangeList::parse("version=2.5\nFix <b>&</b>\n\n---\nversion=2.45\nOld\n---\n", 2);
    auto html = list.html();
    EXPECT_NE(html.find("<b><span style=\"color:#008000\">Версия: 2.5</span></b>"), std::string::npos)
        << html;
    EXPECT_NE(html.find("Версия: 2.45"), std::string::npos);
    // Markup inside a description line is escaped, including the ampersand.
    EXPECT_NE(html.find("<li>Fix &lt;b&gt;&amp;&lt;/b&gt;</li>"), std::string::npos) << html;
    EXPECT_EQ(html.find("<li></li>"), std::string::npos) << "blank lines are no bullets";
}

TEST(VersionText, FormatAndParse) {
    EXPECT_EQ(FormatVersion(2.5), "2.5");
    EXPECT_EQ(FormatVersion(3), "3");
    // 2.10 is the same double as 2.1, so no trailing zero can appear.
    EXPECT_EQ(FormatVersion(2.10), "2.1");
    EXPECT_EQ(FormatVersion(-1), "-1");
    // Blanks are trimmed; a decimal comma, infinity and empty text give no value.
    EXPECT_EQ(ParseVersionNumber(" 2.45 "), 2.45);
    EXPECT_FALSE(ParseVersionNumber("2,45"));
    EXPECT_FALSE(ParseVersionNumber("inf"));
    EXPECT_FALSE(ParseVersionNumber(""));
}

TEST(VersionDat, MissingFileIsCreatedWithMinusOneButCountsAsZero) {
    test::TempDir dir;
    auto file = dir / "version.dat";
    // A missing file reads as 0 and is created holding "-1\r\n", so the next read gives -1;
    // unreadable content reads as 0 again.
    EXPECT_EQ(ReadInstalledVersion(file), 0);
    EXPECT_EQ(dir.read("version.dat"), "-1\r\n");
    EXPECT_EQ(ReadInstalledVersion(file), -1);
    WriteVersionFile(file, 2.5);
    EXPECT_EQ(dir.read("version.dat"), "2.5\r\n");
    EXPECT_EQ(ReadInstalledVersion(file), 2.5);
    dir.write("version.dat", "garbage\n");
    EXPECT_EQ(ReadInstalledVersion(file), 0);
}

} // namespace
} // namespace kestro::update
