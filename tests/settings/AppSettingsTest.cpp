/*
 * Tests reading the application settings from an ini image and writing them back. Reading must
 * fall back to fixed defaults for any key that is missing or does not parse. Writing updates only
 * the keys the program owns: keys it treats as read-only, keys it does not know and other sections
 * keep their file values, whatever the in-memory record holds.
 */
#include "settings/AppSettings.h"

#include <gtest/gtest.h>

using namespace kestro;

TEST(AppSettings, DefaultsWhenAbsentOrUnreadable) {
    // Covers an empty text, text with no sections, and present keys with bad values: Warnings=abc
    // gives 0, an empty PBN gives -1, and I=x gives 1.0.
    for (const char* text : {"", "garbage\x01\x02 no sections", "[Default]\nWarnings=abc\nPBN=\nI=x\n"}) {
        AppSettings s = ReadAppSettings(IniFile::parse(text));
        EXPECT_EQ(s.Method, "");
        EXPECT_EQ(s.Warnings, 0);
        EXPECT_TRUE(s.ToolBarWalls);
        EXPECT_EQ(s.Palette, 0);
        EXPECT_FALSE(s.Except);
        EXPECT_EQ(s.MarkerType, 0);
        EXPECT_EQ(s.IgnorePoints, 0);
        EXPECT_EQ(s.PBN, -1);
        EXPECT_EQ(s.Electr.Canal, 0);
        EXPECT_FLOAT_EQ(s.Electr.I, 1.0f);
        EXPECT_EQ(s.Electr.T, 100);
    }
}

TEST(AppSettings, ReadsEveryKey) {
    // Keys come from two sections: Default for the general options and Electr for the electrode
    // record.
    AppSettings s = ReadAppSettings(IniFile::parse(
        "[Default]\nMethod=/p/"
        "m.mtd\nWarnings=1\nToolBarWalls=0\nPalette=2\nExcept=1\nMarkerType=3\nIgnorePoints=4\n"
        "PBN=5\n[Electr]\nCanal=2\nI=2.5\nT=30\n"));
    EXPECT_EQ(s.Method, "/p/m.mtd");
    EXPECT_EQ(s.Warnings, 1);
    EXPECT_FALSE(s.ToolBarWalls);
    EXPECT_EQ(s.Palette, 2);
    EXPECT_TRUE(s.Except);
    EXPECT_EQ(s.MarkerType, 3);
    EXPECT_EQ(s.IgnorePoints, 4);
    EXPECT_EQ(s.PBN, 5);
    EXPECT_EQ(s.Electr.Canal, 2);
    EXPECT_FLOAT_EQ(s.Electr.I, 2.5f);
    EXPECT_EQ(s.Electr.T, 30);
}

TEST(AppSettings, WritingLeavesReadOnlyAndForeignKeysAlone) {
    IniFile ini = IniFile::parse("[Default]\nToolBarWalls=0\nIgnorePoints=7\nExcept=1\nMarkerType=9\nPBN=3\n"
                                 "Foreign=keep\n[Other]\nx=1\n");
    AppSettings s = ReadAppSettings(ini);
    s.ToolBarWalls = true;
    // The five Default keys set here (ToolBarWalls, IgnorePoints, Except, MarkerType, PBN) are all
    // expected unchanged after writing, even where memory differs.
    s.IgnorePoints = 0; // never written, whatever memory says
    s.Method = "/m.mtd";
    s.Charts[1] = ChartBounds{1, 2, 3, 4};
    WriteAppSettings(ini, s);
    EXPECT_EQ(ini.readString("Default", "ToolBarWalls", ""), "0");
    EXPECT_EQ(ini.readString("Default", "IgnorePoints", ""), "7");
    EXPECT_EQ(ini.readString("Default", "Except", ""), "1");
    EXPECT_EQ(ini.readString("Default", "MarkerType", ""), "9");
    EXPECT_EQ(ini.readString("Default", "PBN", ""), "3");
    EXPECT_EQ(ini.readString("Default", "Foreign", ""), "keep");
    EXPECT_EQ(ini.readString("Other", "x", ""), "1");
    EXPECT_EQ(ini.readString("Default", "Method", ""), "/m.mtd");
    // Electr was absent from the file, so its default current 1.0 is written and comes out as "1".
    EXPECT_EQ(ini.readString("Electr", "I", ""), "1");
    // Charts[1] is stored in section Chart2, with the fourth bound as Height; Charts[0], left
    // untouched, creates no Chart1 section.
    EXPECT_EQ(ini.readInteger("Chart2", "Height", 0), 4);
    EXPECT_FALSE(ini.hasSection("Chart1"));
}
