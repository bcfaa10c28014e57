/*
 * Tests the workstation session over a temporary program folder: creating the working folders,
 * choosing the start method from First.dat, the remembered path or the default, and what exit
 * writes or deletes. Each test runs create before anything else, so the settings and restore file
 * are read at that point. Several tests use a second or third session on the same folder to see
 * what the previous exit left behind.
 */
#include "settings/WorkstationSession.h"
#include "common/FileIO.h"
#include "method/MethodFile.h"
#include "method/MethodHelpers.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace kestro;
namespace fs = std::filesystem;

namespace {
// Writes a zeroed method record whose Rep tells which file a session loaded, with a first stage
// whose vibration level can be checked for normalisation.
void WriteMethod(const fs::path& p, int rep, std::int16_t vibr = 3) {
    TMethodRec m = TMethodRec::zeroed();
    m.Rep = rep;
    m.Etaps[0].Name.set("Очистка");
    m.Etaps[0].VibrLevel = vibr;
    fs::create_directories(p.parent_path());
    WriteMethodFile(p, m);
}
} // namespace

TEST(WorkstationSession, CreatesTheWorkingFolders) {
    test::TempDir dir;
    WorkstationSession s{ProgramFolder(dir.path())};
    s.create();
    // create makes exactly these four folders and not Muster.
    for (const char* f : {"Temp", "TempP", "Methods", "Archive"})
        EXPECT_TRUE(fs::is_directory(dir / f)) << f;
    EXPECT_FALSE(fs::exists(dir / "Muster"));
    EXPECT_EQ(s.versionText(), "");
    // The version text is the first line of version.dat, read again on each create, and empty when
    // the file is missing.
    dir.write("version.dat", "2.5 beta\r\nsecond line");
    s.create();
    EXPECT_EQ(s.versionText(), "2.5 beta");
}

TEST(WorkstationSession, FirstDatForcesTheDefaultMethodOnceAndExitDeletesIt) {
    test::TempDir dir;
    ProgramFolder folder(dir.path());
    WriteMethod(folder.defaultMethodPath(), 1);
    WriteMethod(dir / "Methods/other.mtd", 2);
    dir.write("First.dat", "");
    dir.write("SETTINGS.INI", "[Default]\r\nMethod=" + PathToUtf8(dir / "Methods/other.mtd") + "\r\n");

    WorkstationSession s{folder};
    s.create();
    // First.dat wins over the Method key in SETTINGS.INI, so the default method, Rep 1, loads.
    ASSERT_TRUE(s.loadStartMethod());
    EXPECT_EQ(s.method().CurMethod.Rep, 1);
    s.exit();
    EXPECT_FALSE(fs::exists(dir / "First.dat"));

    WorkstationSession next{folder};
    next.create();
    // The second session picks the other method, and its exit records that choice.
    next.method().CurMethodFile = PathToUtf8(dir / "Methods/other.mtd"); // as if chosen in the open dialog
    ASSERT_TRUE(next.loadStartMethod());
    next.exit();

    WorkstationSession third{folder};
    third.create();
    ASSERT_TRUE(third.loadStartMethod());
    // Without First.dat, the third session follows the remembered method, Rep 2.
    EXPECT_EQ(third.method().CurMethod.Rep, 2);
}

TEST(WorkstationSession, DeletedRememberedMethodFallsBackAndExitWritesTheDefault) {
    test::TempDir dir;
    ProgramFolder folder(dir.path());
    WriteMethod(folder.defaultMethodPath(), 1, 42);
    dir.write("SETTINGS.INI",
              "[Default]\r\nMethod=/nowhere/gone.mtd\r\nToolBarWalls=0\r\nIgnorePoints=5\r\n");
    WorkstationSession s{folder};
    s.create();
    ASSERT_TRUE(s.loadStartMethod());
    // The stored vibration level 42 is normalised to 1 when the method loads.
    EXPECT_EQ(s.method().CurMethod.Etaps[0].VibrLevel, 1); // normalised at start
    s.exit();
    IniFile ini = IniFile::load(dir / "SETTINGS.INI");
    // The missing remembered path is replaced by the default method's path on exit, while
    // ToolBarWalls and IgnorePoints keep their file values.
    EXPECT_EQ(ini.readString("Default", "Method", ""), PathToUtf8(folder.defaultMethodPath()));
    EXPECT_EQ(ini.readString("Default", "ToolBarWalls", ""), "0");
    EXPECT_EQ(ini.readString("Default", "IgnorePoints", ""), "5");
}

TEST(WorkstationSession, NoMethodAtAllLeavesTheZeroRecordAndSaysWhy) {
    test::TempDir dir;
    WorkstationSession s{ProgramFolder(dir.path())};
    s.create();
    std::string error;
    EXPECT_FALSE(s.loadStartMethod(&error));
    // The error names the default method file the session looked for, and the record stays zeroed.
    EXPECT_NE(error.find("Zn, Cd, Pb, Cu  в воде.mtd"), std::string::npos);
    EXPECT_TRUE(MethodsEqual(s.method().CurMethod, TMethodRec::zeroed()));
}

TEST(WorkstationSession, ExitRemovesTheRestoreFileAndKeepsElectrodeSettings) {
    test::TempDir dir;
    // SrcData.$$$ is the restore file; create only notes that it exists.
    dir.write("SrcData.$$$", "x");
    dir.write("SETTINGS.INI", "[Electr]\r\nCanal=2\r\nI=2.5\r\nT=40\r\n");
    WorkstationSession s{ProgramFolder(dir.path())};
    s.create();
    EXPECT_TRUE(s.restoreAvailable());
    EXPECT_EQ(s.method().Electr.T, 40);
    s.method().Electr.T = 45;
    s.exit();
    EXPECT_FALSE(s.restoreAvailable());
    IniFile ini = IniFile::load(dir / "SETTINGS.INI");
    EXPECT_EQ(ini.readInteger("Electr", "T", 0), 45);
    EXPECT_EQ(ini.readString("Electr", "I", ""), "2.5");
    // Exit keeps the file's electrode current, writes the changed T, and adds PBN with its default
    // of -1.
    EXPECT_EQ(ini.readInteger("Default", "PBN", 0), -1);
}

TEST(WorkstationSession, DelTempEmptiesOnlyFilesOfTheFolder) {
    test::TempDir dir;
    ProgramFolder folder(dir.path());
    folder.createWorkingFolders();
    auto ro = dir.write("Temp/readonly.dat", "x");
    // A read-only file must still be removed.
    fs::permissions(ro, fs::perms::owner_read);
    dir.write("Temp/a.dat", "x");
    dir.write("Temp/sub/keep.dat", "x");
    folder.delTemp("Temp");
    EXPECT_FALSE(fs::exists(ro));
    EXPECT_FALSE(fs::exists(dir / "Temp/a.dat"));
    // Only files directly in the folder are deleted; subfolders and their contents stay.
    EXPECT_TRUE(fs::exists(dir / "Temp/sub/keep.dat"));
    folder.delTemp("NoSuchFolder"); // nothing to do, no error
}

// A settings file that cannot be read: said once (naming it), the defaults used, and the file left
// as the user has it at the exit instead of being replaced by our defaults.
TEST(WorkstationSession, AnUnreadableSettingsFileIsSaidAndKept) {
    // Both byte strings carry explicit lengths, so embedded zero bytes are kept instead of ending
    // the literal.
    const std::string utf16("\xFF\xFE[\0D\0e\0f\0]\0\r\0\n\0", 16);
    const std::string binary("[Default]\x01\x02\x03 binary\x7f", 20);
    for (const std::string& bytes : {utf16, binary}) {
        test::TempDir dir;
        const fs::path file = dir.write("SETTINGS.INI", bytes);
        WorkstationSession s{ProgramFolder(dir.path())};
        s.create();
        // rfind at position 0 tests a prefix: the message must start with the file's path followed
        // by ": ".
        EXPECT_EQ(s.settingsProblem().rfind(PathToUtf8(file) + ": ", 0), 0u) << s.settingsProblem();
        EXPECT_NE(s.settingsProblem().find("the default settings are used"), std::string::npos);
        s.exit();
        // Exit leaves the unreadable file byte for byte as it was.
        EXPECT_EQ(ReadFileBytes(file), bytes);
    }
    // A folder with no settings file reports no problem, and exit creates SETTINGS.INI.
    test::TempDir fresh;
    WorkstationSession s{ProgramFolder(fresh.path())};
    s.create();
    EXPECT_EQ(s.settingsProblem(), "");
    s.exit();
    EXPECT_TRUE(fs::exists(fresh / "SETTINGS.INI"));
}
