#include "common/FileIO.h"
#include "common/WrittenFile.h"
#include "support/SmallDisk.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>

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

namespace {

// The names in a folder besides the small disk's own filler.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename() != ".filler") names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// A full disk and a program killed while it writes: the old file stays whole and no temporary file
// is left behind, by every writer of ours.
TEST(FileIO, FullDiskAndKilledWritesLeaveTheOldFileAndNothingElse) {
    test::SmallDisk disk(256 * 1024);
    KESTRO_NEED_SMALL_DISK(disk);
    const fs::path target = disk / "OUT.dat";
    WriteFileAtomically(target, "the good archive");
    const std::string big(512 * 1024, 'a');

    // More than the disk holds.
    EXPECT_THROW(WriteFileAtomically(target, big), FileError);
    // A full disk.
    disk.fill();
    for (AtomicWrite how : {AtomicWrite::Durable, AtomicWrite::IntoFreshFolder}) {
        try {
            WriteFileAtomically(target, std::string(8192, 'b'), how);
            ADD_FAILURE() << "written on a full disk";
        } catch (const FileError& e) {
            EXPECT_NE(std::string(e.what()).find("OUT.dat"), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(ReadFileBytes(target), "the good archive");
    EXPECT_EQ(Names(disk.path()), std::vector<std::string>{"OUT.dat"});
    disk.free();

    // Killed while writing: the file size limit ends the child with SIGXFSZ in the middle of the
    // write, as a kill -9 would.
    const pid_t pid = fork();
    if (pid == 0) {
        rlimit limit{64 * 1024, 64 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        try {
            WriteFileAtomically(target, big);
        } catch (...) {
        }
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    EXPECT_EQ(ReadFileBytes(target), "the good archive");
    EXPECT_EQ(Names(disk.path()), std::vector<std::string>{"OUT.dat"});
}

// Files a library wrote for us are checked whole before they replace the old one.
TEST(FileIO, WrittenFilesAreCheckedBeforeTheyReplaceTheOldOne) {
    test::TempDir dir;
    const std::string pdf = "%PDF-1.4\n1 0 obj << >> endobj\ntrailer << >>\n%%EOF\n";
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(20, '\1') +
                            std::string("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
    struct Case {
        const char* what;
        std::string bytes;
        WrittenFormat format;
        const char* says; // empty: whole
    } cases[] = {
        {"a whole PDF", pdf, WrittenFormat::Pdf, ""},
        {"a PDF with CR LF after its end", pdf + "\r\n", WrittenFormat::Pdf, ""},
        {"an empty file", "", WrittenFormat::Pdf, "it is empty: the disk may be full"},
        {"a PDF cut short", pdf.substr(0, 30), WrittenFormat::Pdf, "ends before its end marker"},
        {"a PDF with bytes after its end", pdf + "garbage", WrittenFormat::Pdf, "ends before its end marker"},
        {"no PDF at all", "<html></html>", WrittenFormat::Pdf, "it is no PDF file"},
        {"a whole PNG", png, WrittenFormat::Png, ""},
        {"a PNG cut short", png.substr(0, 20), WrittenFormat::Png, "ends before its end marker"},
        {"a PDF as PNG", pdf, WrittenFormat::Png, "it is no PNG file"},
    };
    for (const auto& c : cases) {
        const fs::path target = dir.write("report.pdf", "the old report");
        const fs::path written = dir.write("report.pdf.tmp000001", c.bytes);
        const auto reason = IncompleteFileReason(written, c.format);
        if (std::string(c.says).empty()) {
            EXPECT_FALSE(reason) << c.what << ": " << *reason;
            CommitWrittenFile(written, target, c.format);
            EXPECT_EQ(ReadFileBytes(target), c.bytes) << c.what;
        } else {
            ASSERT_TRUE(reason) << c.what;
            EXPECT_NE(reason->find(c.says), std::string::npos) << c.what << ": " << *reason;
            try {
                CommitWrittenFile(written, target, c.format);
                ADD_FAILURE() << c.what << ": committed";
            } catch (const FileError& e) {
                EXPECT_NE(std::string(e.what()).find("report.pdf\": " + *reason), std::string::npos) << e.what();
            }
            EXPECT_EQ(ReadFileBytes(target), "the old report") << c.what;
        }
        EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"report.pdf"}) << c.what;
    }
    EXPECT_TRUE(IncompleteFileReason(dir / "missing.pdf", WrittenFormat::Pdf));
    EXPECT_TRUE(IncompleteFileReason(dir.path(), WrittenFormat::Pdf));
}
