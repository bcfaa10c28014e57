/*
 * Tests the form-parameter store: how boolean texts are read, and that written values survive save
 * and a reload while values already in the file stay intact.
 */
#include "settings/FormStorage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace kestro;

TEST(FormStorage, BooleanTextsAndRoundTrip) {
    test::TempDir dir;
    // YES, Y and 1 read as true, n and FALSE as false; a text that fits neither, like maybe, gives
    // the caller's default.
    dir.write("FormParam.ini", "[MainForm]\nA=YES\nB=n\nC=Y\nD=FALSE\nE=1\nF=maybe\n");
    FormStorage fs(dir / "FormParam.ini");
    EXPECT_TRUE(fs.readBool("MainForm", "A", false));
    EXPECT_FALSE(fs.readBool("MainForm", "B", true));
    EXPECT_TRUE(fs.readBool("MainForm", "C", false));
    EXPECT_FALSE(fs.readBool("MainForm", "D", true));
    EXPECT_TRUE(fs.readBool("MainForm", "E", false));
    EXPECT_TRUE(fs.readBool("MainForm", "F", true)); // unreadable: default
    fs.writeBool("MainForm", "PanelComm.Collapsed", true);
    // The non-ASCII character checks that strings round-trip byte for byte.
    fs.writeString("MainForm", "DeviceName", "QK52 №17");
    fs.writeFloat("TCalcDlg", "Edit_C.Value", 0.5);
    fs.save();
    // A second instance reading the same file proves save wrote to disk rather than keeping values
    // in memory.
    FormStorage back(dir / "FormParam.ini");
    EXPECT_TRUE(back.readBool("MainForm", "PanelComm.Collapsed", false));
    EXPECT_EQ(back.readString("MainForm", "DeviceName", ""), "QK52 №17");
    EXPECT_DOUBLE_EQ(back.readFloat("TCalcDlg", "Edit_C.Value", 0), 0.5);
    EXPECT_TRUE(back.readBool("MainForm", "A", false)); // untouched values survive
}
