/*
 * Checks IniFile: section and key names match without regard to case, values are trimmed unless
 * quoted, edits keep every other line in place, and unreadable files load as empty.
 */
#include "common/IniFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace kestro;

TEST(IniFile, ReadsWithWindowsRules) {
    // The text uses CR LF line ends and a comment line starting with a semicolon, which the parser
    // skips.
    auto ini = IniFile::parse(
        "; comment\r\n[Default]\r\n  Method = C:\\m.mtd  \r\nWarnings=3\r\nHex=$1F\r\nHex2=0x10\r\n"
        "Bad=12abc\r\nQuoted=\"  a b \"\r\nI=1.5\r\n[default]\r\nWarnings=9\r\n");
    EXPECT_EQ(ini.readString("DEFAULT", "method", ""), "C:\\m.mtd");
    EXPECT_EQ(ini.readInteger("Default", "Warnings", 0), 3); // the first section of a name wins
    // A $ prefix is hexadecimal like 0x, so $1F reads as 31; 12abc is no whole number, so the
    // default 7 comes back.
    EXPECT_EQ(ini.readInteger("Default", "Hex", 0), 31);
    EXPECT_EQ(ini.readInteger("Default", "Hex2", 0), 16);
    EXPECT_EQ(ini.readInteger("Default", "Bad", 7), 7);
    EXPECT_EQ(ini.readString("Default", "Quoted", ""), "  a b ");
    EXPECT_DOUBLE_EQ(ini.readFloat("Default", "I", 0), 1.5);
    // readBool treats the integer 3 as true; a missing key gives the default.
    EXPECT_TRUE(ini.readBool("Default", "Warnings", false));
    EXPECT_FALSE(ini.readBool("Default", "Missing", false));
    EXPECT_EQ(ini.readInteger("Nowhere", "Warnings", -1), -1);
}

TEST(IniFile, WritingKeepsEverythingElseInPlace) {
    const std::string original =
        "; top comment\r\n[A]\r\nx=1\r\n; keep me\r\nunknown=zz\r\n\r\n[B]\r\ny=2\r\n";
    auto ini = IniFile::parse(original);
    ini.writeInteger("a", "X", 5);    // existing key, other case: updated in place
    ini.writeString("A", "new", "v"); // new key goes after the last key of its section
    ini.writeFloat("C", "f", 0.25);   // new section at the end
    // The blank line before [B] and both comments keep their place, and every line keeps its CR LF
    // end.
    EXPECT_EQ(ini.text(), "; top comment\r\n[A]\r\nx=5\r\n; keep "
                          "me\r\nunknown=zz\r\nnew=v\r\n\r\n[B]\r\ny=2\r\n[C]\r\nf=0.25\r\n");
    auto again = IniFile::parse(ini.text());
    // Parsing the written text and writing it again gives the same bytes.
    EXPECT_EQ(again.text(), ini.text());
}

TEST(IniFile, Windows1251FileIsReadAsCyrillic) {
    auto ini = IniFile::parse("[Default]\r\nMethod=\xC2\xEE\xE4\xE0\r\n"); // "Вода" in Windows-1251
    // Bytes that are not valid UTF-8 are read as Windows-1251 and come back as UTF-8.
    EXPECT_EQ(ini.readString("Default", "Method", ""), "Вода");
}

TEST(IniFile, MissingOversizedAndFolderFilesReadAsEmpty) {
    test::TempDir dir;
    EXPECT_TRUE(IniFile::load(dir / "none.ini").sections().empty());
    EXPECT_TRUE(IniFile::load(dir.path()).sections().empty());
    // One byte over kMaxFileSize makes the whole file read as empty, even its valid first section.
    std::string big(IniFile::kMaxFileSize + 1, 'x');
    dir.write("big.ini", "[A]\nx=1\n" + big);
    EXPECT_FALSE(IniFile::load(dir / "big.ini").hasSection("A"));
}

TEST(IniFile, SaveAndEraseRoundTrip) {
    test::TempDir dir;
    IniFile ini;
    ini.writeString("S", "k", "Поверка");
    ini.writeBool("S", "b", true);
    ini.writeInteger("T", "n", -4);
    // Erasing before saving keeps the erased section and key out of the file that is read back.
    ini.eraseSection("T");
    ini.eraseKey("S", "b");
    ini.save(dir / "x.ini");
    auto back = IniFile::load(dir / "x.ini");
    EXPECT_EQ(back.readString("S", "k", ""), "Поверка");
    EXPECT_FALSE(back.hasKey("S", "b"));
    EXPECT_FALSE(back.hasSection("T"));
}
