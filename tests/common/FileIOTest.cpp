#include "common/FileIO.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace kestro;
namespace fs = std::filesystem;

TEST(FileIO, AtomicWriteReplacesAndLeavesNoTemporaryFiles) {
    test::TempDir dir;
    auto p = dir / "Методы.mtd";
    WriteFileAtomically(p, "first");
    WriteFileAtomically(p, "second");
    EXPECT_EQ(ReadFileBytes(p), "second");
    EXPECT_EQ(ReadFileBytes(p, 3), "sec");
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path()))
        ++files;
    EXPECT_EQ(files, 1);
}

TEST(FileIO, FailuresNameTheFileAndKeepTheOldContent) {
    test::TempDir dir;
    EXPECT_THROW(ReadFileBytes(dir / "missing"), FileError);
    EXPECT_THROW(ReadFileBytes(dir.path()), FileError);
    EXPECT_THROW(WriteFileAtomically(dir / "no/such/folder/x", "x"), FileError);
    try {
        ReadFileBytes(dir / "missing.mtd");
        FAIL();
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("missing.mtd"), std::string::npos);
    }
}

// The shared reader of files written by hand or by other programs: one clear line for every file
// that holds nothing to read, and never a wait for ever or a read without end.
TEST(FileIO, HostileFilesAreRefusedWithOneClearLine) {
    test::TempDir dir;
    struct Case {
        const char* what;
        fs::path file;
        const char* says;
    } cases[] = {
        {"missing", dir / "missing.ini", "No such file"},
        {"folder", dir.path(), "It is a folder"},
        {"named pipe", dir.namedPipe("pipe.ini"), "It is a named pipe"},
        {"endless device", dir.endlessDevice("zero.ini"), "It is a device"},
        {"empty", dir.write("empty.ini", ""), "it is empty"},
        {"larger than the limit", dir.write("huge.ini", std::string(1025, ' ') + "[A]\nValc=1\n"),
         "is larger than 1 KiB"},
        {"UTF-16 with a byte order mark", dir.write("bom16.ini", std::string("\xFF\xFE[\0A\0]\0", 8)),
         "UTF-16"},
        {"UTF-16 without one", dir.write("le16.ini", std::string("[\0A\0]\0\n\0V\0a\0l\0c\0=\0001\0", 20)),
         "UTF-16"},
        {"binary",
         dir.write("binary.ini", std::string("\x7F"
                                             "ELF\x02\x01\x01\0\0\0",
                                             10)),
         "binary data"},
    };
    for (const auto& c : cases) {
        try {
            ReadTextFile(c.file, 1024);
            ADD_FAILURE() << c.what << ": read";
        } catch (const FileError& e) {
            const std::string m = e.what();
            EXPECT_NE(m.find(c.says), std::string::npos) << c.what << ": " << m;
            EXPECT_NE(m.find(PathToUtf8(c.file.filename())), std::string::npos) << c.what << ": " << m;
            EXPECT_EQ(m.find('\n'), std::string::npos) << c.what << ": " << m;
        }
    }
    // Text in either encoding, up to the limit, reads whole.
    EXPECT_EQ(ReadTextFile(dir.write("cp1251.ini", "[A]\n\xC2\xE0\xEB\xFC\xF6\n"), 1024),
              "[A]\n\xC2\xE0\xEB\xFC\xF6\n");
    EXPECT_EQ(ReadTextFile(dir.write("full.ini", std::string(1024, ' ')), 1024).size(), 1024u);
    // The prefix reader stops at its limit on a device that never ends.
    EXPECT_THROW(ReadFileBytes(dir / "zero.ini", 16), FileError);
}

TEST(FileIO, StaleTemporariesOfAnInterruptedSaveAreRemoved) {
    test::TempDir dir;
    const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(5);
    auto make = [&](const char* name, bool stale) {
        fs::path p = dir.write(name, "x");
        if (stale) fs::last_write_time(p, old);
        return p;
    };
    // Left by a kill between writing and renaming, a minute ago or more: removed by the next save
    // of the same file.
    const fs::path orphan = make("a.dat.tmp123456", true);
    // A write in progress (young), another file's temporary and names not of our pattern stay.
    const fs::path young = make("a.dat.tmp42", false);
    const fs::path otherFile = make("b.dat.tmp777", true);
    const fs::path notOurs[] = {make("notes.tmp", true), make("a.dat.tmp1234567", true),
                                make("a.dat.tmpx1", true)};
    WriteFileAtomically(dir / "a.dat", "new");
    EXPECT_FALSE(fs::exists(orphan));
    EXPECT_TRUE(fs::exists(young));
    EXPECT_TRUE(fs::exists(otherFile));
    // At start-up every stale temporary of the folder goes, nothing else.
    EXPECT_EQ(RemoveStaleTemporaries(dir.path()), 1);
    EXPECT_FALSE(fs::exists(otherFile));
    EXPECT_TRUE(fs::exists(young));
    for (const auto& p : notOurs)
        EXPECT_TRUE(fs::exists(p)) << p;
    EXPECT_EQ(ReadFileBytes(dir / "a.dat"), "new");
}

TEST(FileIO, WhatCannotBeWrittenIsKnownBeforehand) {
    test::TempDir dir;
    EXPECT_NO_THROW(CheckCanWrite(dir / "out.dat"));
    EXPECT_FALSE(fs::exists(dir / "out.dat"));
    EXPECT_TRUE(fs::is_empty(dir.path()));
    for (const fs::path& p : {dir / "no/such/folder/out.dat", dir.path()}) {
        try {
            CheckCanWrite(p);
            ADD_FAILURE() << p;
        } catch (const FileError& e) {
            EXPECT_NE(std::string(e.what()).find(PathToUtf8(p)), std::string::npos) << e.what();
        }
    }
}
