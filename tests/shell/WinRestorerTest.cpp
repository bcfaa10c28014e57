/*
 * Checks TWinRestorer, which keeps window placements in an INI file under the section
 * "WindowsRestorer" with keys named after the form and field; a selection (Default, Size, State)
 * decides which parts are written or read.
 */
#include "shell/WinRestorer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace kestro;

TEST(WinRestorer, SavesAndRestoresTheSelectedKeys) {
    test::TempDir dir;
    // fileFor puts "<name>.INI" in the given folder.
    TWinRestorer r(TWinRestorer::fileFor(dir.path(), "KestroPro"));
    EXPECT_EQ(r.iniFile().filename(), "KestroPro.INI");
    WindowPlacement p{10, 20, 800, 600, WindowState::Maximized};
    r.saveWin("TMainForm", p, Default);
    IniFile ini = IniFile::load(r.iniFile());
    // A maximized window is stored as state 3.
    EXPECT_EQ(ini.readInteger("WindowsRestorer", "TMainForm_WindowState", 0), 3);
    EXPECT_EQ(ini.readInteger("WindowsRestorer", "TMainForm_Left", 0), 10);

    WindowPlacement current{1, 2, 3, 4, WindowState::Normal};
    // Default brings back the whole stored placement; Size takes only width and height and keeps
    // the current position and state.
    EXPECT_EQ(r.restoreWin("TMainForm", current, Default), p);
    WindowPlacement onlySize = r.restoreWin("TMainForm", current, Size);
    EXPECT_EQ(onlySize, (WindowPlacement{1, 2, 800, 600, WindowState::Normal}));
    EXPECT_EQ(r.restoreWin("TChartForm", current, Default), current); // nothing stored: current values
}

TEST(WinRestorer, UnknownStateLeavesTheCurrentOne) {
    test::TempDir dir;
    // A stored state of 7 matches no WindowState, so restoring keeps the current Minimized one.
    dir.write("K.INI", "[WindowsRestorer]\r\nTMainForm_WindowState=7\r\n");
    TWinRestorer r(dir / "K.INI");
    WindowPlacement cur{0, 0, 5, 5, WindowState::Minimized};
    EXPECT_EQ(r.restoreWin("TMainForm", cur, State).state, WindowState::Minimized);
}

TEST(WinRestorer, NormalBoundsAroundMaximising) {
    test::TempDir dir;
    TWinRestorer r(dir / "K.INI");
    // maximizeWin keeps the normal bounds it was given, and normalizeWin returns them in place of
    // the full-screen rectangle passed in.
    r.maximizeWin("TMainForm", {5, 6, 700, 500, WindowState::Normal}, Default);
    WindowPlacement back = r.normalizeWin("TMainForm", {0, 0, 1920, 1080, WindowState::Normal}, Default);
    EXPECT_EQ(back, (WindowPlacement{5, 6, 700, 500, WindowState::Normal}));
    // Without "state" in the selection nothing is written or read.
    TWinRestorer r2(dir / "K2.INI");
    r2.maximizeWin("TMainForm", {5, 6, 700, 500, WindowState::Normal}, Size);
    EXPECT_FALSE(IniFile::load(dir / "K2.INI").hasSection("WindowsRestorer"));
}

TEST(WinRestorer, DefaultCannotBeTheDefaultSelection) {
    try {
        // Default in the constructor's selection throws invalid_argument with
        // kDefaultInCreateError; reaching FAIL means nothing was thrown.
        TWinRestorer r("/tmp/x.INI", Default | Size);
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), TWinRestorer::kDefaultInCreateError);
    }
}
