// kestro report: the protocol of an archive from the command line.
#include "common/FileIO.h"
#include "reports/RtfText.h"
#include "support/KestroCli.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace kestro;
using namespace kestro::test;
namespace fs = std::filesystem;

namespace {

// Runs the kestro command-line tool through the Kestro helper and checks what its report and print
// commands write and print. Each test gets a fresh TempDir for its output, builds a command line
// from quoted paths, and checks the exit code, the captured output and the written file. Every run
// reads the same recorded archive fixture. Success cases look inside the filled RTF; failure cases
// check the exit code, a fragment of the message and that no target file appears.
const fs::path kArchive = fs::path(KESTRO_TEST_FIXTURES) / "calc_ui" / "water-three-channels.dat";

// Single quotes keep a path with spaces or Cyrillic letters together as one argument on the
// command line.
std::string Q(const fs::path& p) {
    return "'" + p.string() + "'";
}

} // namespace

TEST(ReportCli, ProtocolOfAnArchive) {
    TempDir dir;
    // A Cyrillic file name checks that non-ASCII target paths come through the command line
    // intact.
    const fs::path out = dir / "протокол.rtf";
    CliRun r = Kestro("report " + Q(kArchive) + " -o " + Q(out) + " --object 'Питьевая вода'");
    ASSERT_EQ(r.code, 0) << r.out;
    // The output names the template the tool chose; with this archive's four elements that is
    // Protocol4.rtf.
    EXPECT_NE(r.out.find("Protocol4.rtf"), std::string::npos) << r.out; // four elements
    const std::string rtf = dir.read("протокол.rtf");
    // rfind from position 0 checks that the file begins with the RTF header, not merely that it
    // contains one.
    EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
    // The object name is searched in its RtfEscape form, because the protocol stores non-ASCII
    // text as RTF escapes.
    EXPECT_NE(rtf.find(RtfEscape("Питьевая вода")), std::string::npos);
    for (const char* el : {"Zn", "Cd", "Pb", "Cu"})
        EXPECT_NE(rtf.find(el), std::string::npos) << el;
    // No '#' left means every placeholder in the shipped template was replaced.
    EXPECT_EQ(rtf.find("#"), std::string::npos);
    // Every result carries its uncertainty with the object chosen.
    std::size_t pm = 0;
    // Each search restarts one byte past the previous hit, so every occurrence is counted once;
    // the four elements give four.
    for (auto at = rtf.find(RtfEscape("±")); at != std::string::npos; at = rtf.find(RtfEscape("±"), at + 1))
        ++pm;
    EXPECT_EQ(pm, 4u);

    // Another template given by name.
    const fs::path own = dir.write("own.rtf", "{\\rtf1 #element=#xxx #element=#xxx #document}");
    r = Kestro("report " + Q(kArchive) + " -o " + Q(dir / "own-out.rtf") + " --template " + Q(own));
    ASSERT_EQ(r.code, 0) << r.out;
    const std::string filled = dir.read("own-out.rtf");
    // The first slot takes the first element, Zn, with its value 0.05.
    EXPECT_EQ(filled.rfind("{\\rtf1 Zn=0.05", 0), 0u) << filled;
    EXPECT_NE(filled.find(" Cd=0.005"), std::string::npos) << filled;
    // Without --object the document slot gets "( Нет )", written as RTF escapes.
    EXPECT_NE(filled.find(" ( " + RtfEscape("Нет") + " )}"), std::string::npos) << filled;
}

TEST(ReportCli, WrongCommandLinesAndUnusableFiles) {
    TempDir dir;
    const fs::path broken = dir.write("broken.rtf", "{\\rtf1 #date");
    const fs::path text = dir.write("text.rtf", "#date");
    // Each case pairs a command line with its expected exit code and a fragment of the message: 2
    // for a wrong command line, 1 for files that cannot be used.
    struct Case {
        const char* name;
        std::string args;
        int code;
        const char* says;
    } cases[] = {
        {"no target", "report " + Q(kArchive), 2, "-o"},
        {"no archive", "report -o " + Q(dir / "a.rtf"), 2, "one archive"},
        {"unknown option", "report " + Q(kArchive) + " -o " + Q(dir / "a.rtf") + " --colour red", 2, "--colour"},
        {"object not offered", "report " + Q(kArchive) + " -o " + Q(dir / "a.rtf") + " --object 'Нет такого'", 2,
         "Нет такого"},
        {"missing archive", "report " + Q(dir / "none.dat") + " -o " + Q(dir / "a.rtf"), 1, "none.dat"},
        {"missing template", "report " + Q(kArchive) + " -o " + Q(dir / "a.rtf") + " --template " + Q(dir / "x.rtf"),
         1, "not found"},
        {"truncated template", "report " + Q(kArchive) + " -o " + Q(dir / "a.rtf") + " --template " + Q(broken), 1,
         "truncated"},
        {"not an RTF template", "report " + Q(kArchive) + " -o " + Q(dir / "a.rtf") + " --template " + Q(text), 1,
         "not an RTF document"},
        {"target folder missing", "report " + Q(kArchive) + " -o " + Q(dir / "no" / "a.rtf"), 1, "a.rtf"},
    };
    for (const auto& c : cases) {
        CliRun r = Kestro(c.args);
        EXPECT_EQ(r.code, c.code) << c.name << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.name << "\n" << r.out;
        // Every case targets a.rtf in the same folder, so this also shows that no earlier case
        // left a file behind.
        EXPECT_FALSE(fs::exists(dir / "a.rtf")) << c.name; // nothing partial
    }
}

// The printouts are drawn by the windows build's helper; an installation without it says so.
TEST(ReportCli, PrintWithoutTheWindowsBuild) {
    // Skipped where the helper is built, because the command would then really print.
    if (KESTRO_PRINT_HELPER) GTEST_SKIP() << "the print test prints through the helper";
    TempDir dir;
    CliRun r = Kestro("print " + Q(kArchive) + " -o " + Q(dir / "charts.pdf"));
    // When the helper cannot be started, the tool exits with 1, names kestro-print in its message
    // and creates no PDF.
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find("cannot start"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("kestro-print"), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(dir / "charts.pdf"));
}
