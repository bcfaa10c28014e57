/*
 * Table-driven checks of the start-up helpers: DetectExpGas reads only the program path, the view
 * detectors read argument words, and DetectStartFile picks the handed-over file and its kind.
 */
#include "shell/CommandLine.h"

#include <gtest/gtest.h>

using namespace kestro;

// By these rows only the file stem counts: it must end in lower-case "exp" after another
// character, so "KestroExp.exe", "Kestro.exp" and a bare "exp" stay off.
TEST(CommandLine, ExpGasFromTheProgramFileName) {
    struct Case {
        const char* path;
        bool on;
    } cases[] = {{"/opt/k/KestroExp.exe", false},
                 {"C:/k/Kestroexp.exe", true},
                 {"/k/expKestro", false},
                 {"/k/Kestro", false},
                 {"/k/xexp", true},
                 {"/exp/Kestro.exp", false},
                 {"/k/expexp", true},
                 {"exp", false}};
    for (auto c : cases)
        EXPECT_EQ(DetectExpGas(c.path), c.on) << c.path;
}

// Words match exactly, so "QELVO" fails, and order matters here: "kxw" before "qelvo" turns the
// view on.
TEST(CommandLine, ServiceViewAndControlCheckWords) {
    EXPECT_TRUE(DetectServiceView({"--x", "qelvo"}));
    EXPECT_FALSE(DetectServiceView({"QELVO"}));
    EXPECT_FALSE(DetectServiceView({}));
    EXPECT_TRUE(DetectControlCheckView({"kxw", "qelvo"}));
    EXPECT_FALSE(DetectControlCheckView({"qelvo", "kxw"}));
}

// The first argument left after "qelvo", "kxw" and dash options is taken; ".mtd" or ".mst" in any
// case means a method, ".pov" a bundle, anything else an archive, and an empty one None.
TEST(CommandLine, TheFileHandedOverAtStart) {
    struct Case {
        std::vector<std::string> args;
        StartFileKind kind;
        const char* path;
    } cases[] = {
        {{"/home/a/Archive/water.dat"}, StartFileKind::Archive, "/home/a/Archive/water.dat"},
        {{"qelvo", "сток.DAT"}, StartFileKind::Archive, "сток.DAT"},
        {{"kxw", "--x", "Zn.MTD"}, StartFileKind::Method, "Zn.MTD"},
        {{"Поверка по Cd.mst", "other.dat"}, StartFileKind::Method, "Поверка по Cd.mst"},
        {{"2026-12-01.pov"}, StartFileKind::VerificationBundle, "2026-12-01.pov"},
        {{"backup"}, StartFileKind::Archive, "backup"},
        {{"SrcData.$$$"}, StartFileKind::Archive, "SrcData.$$$"},
        {{"qelvo", "kxw", "-v", ""}, StartFileKind::None, ""},
        {{}, StartFileKind::None, ""},
    };
    for (const auto& c : cases) {
        const StartFile f = DetectStartFile(c.args);
        EXPECT_EQ(f.kind, c.kind) << c.path;
        EXPECT_EQ(f.path, c.path);
    }
}
