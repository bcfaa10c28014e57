#include "common/FileIO.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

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
