// kestro verify on the built-in simulator over its link: three points run, saved as a bundle,
// shown again and turned into the report that LibreOffice reads; conditions out of range and a
// hostile bundle refused.
#include "archive/ArchiveContainer.h"
#include "common/FileIO.h"
#include "support/KestroCli.h"
#include "support/TempDir.h"
#include "verification/VerificationBundle.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kestro;
using test::Kestro;
using test::Quote;
namespace fs = std::filesystem;

namespace {

// A day of the verification and the preparation dates that it accepts.
constexpr const char* kConditions = "[Lab]\r\nEdit_Oper=Иванова А. П.\r\n"
                                    "[Device]\r\nNumber=1234\r\n"
                                    "[Fact]\r\nDate=10.03.2026\r\nEdit_t=21.5\r\nEdit_v=55\r\nEdit_p=745\r\n"
                                    "[Date]\r\nEdit_Date_1=01.03.2026\r\nEdit_Date_2=05.03.2026\r\n"
                                    "Edit_Date_3=08.03.2026\r\nEdit_Date_4=01.06.2024\r\n";

// Collects the member names of a bundle as ReadBundleFile returns them and sorts them, so the
// comparison does not depend on the order in which the members were packed.
std::vector<std::string> MemberNames(const fs::path& bundle) {
    std::vector<std::string> names;
    for (const ArchiveMember& m : ReadBundleFile(bundle))
        names.push_back(m.name);
    std::sort(names.begin(), names.end());
    return names;
}

// The text LibreOffice reads from an RTF file.
std::string RtfAsText(test::TempDir& dir, const fs::path& rtf) {
    // Runs a headless soffice from inside the temporary folder with HOME pointed there, so its
    // profile lands there too; timeout stops it after 120 seconds, and its output is thrown away.
    const std::string cmd = "cd " + Quote(dir.path()) + " && HOME=" + Quote(dir.path()) +
                            " timeout 120 soffice --headless --convert-to txt:Text --outdir " +
                            Quote(dir / "txt") + " " + Quote(rtf) + " >/dev/null 2>&1";
    // Any non-zero exit, whether soffice is absent, timed out or failed to convert, gives an empty
    // string, which the caller treats as a report that could not be read.
    if (std::system(cmd.c_str()) != 0) return {};
    // soffice names the text after the input's stem, so "r.rtf" becomes "txt/r.txt"; at most 1 MiB
    // (1 << 20) of it is read.
    return ReadFileBytes(dir / "txt" / (rtf.stem().string() + ".txt"), 1 << 20);
}

} // namespace

// One run measures three points at speed 400, writes both the bundle and the report, and prints
// JSON that the later commands are compared against.
TEST(VerifyCli, ThreePointsSavedShownAndReported) {
    test::TempDir dir;
    dir.write("cond.ini", kConditions);
    const auto run = Kestro("verify --conditions " + Quote(dir / "cond.ini") + " -o " + Quote(dir / "b.pov") +
                            " --report " + Quote(dir / "r.rtf") + " --speed 400 --quiet --json");
    ASSERT_EQ(run.code, 0) << run.out;
    EXPECT_NE(run.out.find("\"satisfactory\": true"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"number\": \"1234\""), std::string::npos) << run.out;
    // Exactly seven members: "if.dat" with the conditions, plus one ".dat" and one ".res" file per
    // point.
    EXPECT_EQ(MemberNames(dir / "b.pov"),
              (std::vector<std::string>{"if.dat", "p1.dat", "p2.dat", "p3.dat", "r1.res", "r2.res", "r3.res"}));

    // The bundle shows the same conditions and points as the run printed.
    const auto shown = Kestro("verify show " + Quote(dir / "b.pov") + " --json");
    ASSERT_EQ(shown.code, 0) << shown.out;
    // The JSON of "show" must equal the run's byte for byte, so everything the run printed is kept
    // in the bundle.
    EXPECT_EQ(shown.out, run.out);
    const auto text = Kestro("verify show " + Quote(dir / "b.pov"));
    EXPECT_NE(text.out.find("Результаты поверки удовлетворительны"), std::string::npos) << text.out;

    // The report of the bundle equals the run's, and a word processor reads its values.
    const auto report = Kestro("verify report " + Quote(dir / "b.pov") + " -o " + Quote(dir / "again.rtf"));
    ASSERT_EQ(report.code, 0) << report.out;
    // A report rebuilt from the bundle must be the same bytes as the one written during the run.
    EXPECT_EQ(dir.read("again.rtf"), dir.read("r.rtf"));
    const std::string txt = RtfAsText(dir, dir / "r.rtf");
    // Without any text, every search below would fail with nothing useful to read, so the test
    // stops here.
    ASSERT_FALSE(txt.empty()) << "LibreOffice could not read the report";
    // The values come from kConditions: device number, operator, day, temperature, pressure, and
    // the "Edit_Date_3" and "Edit_Date_4" dates.
    for (const char* expected : {"1234", "Иванова А. П.", "10.03.2026", "21.5", "745", "08.03.2026", "01.06.2024",
                                 "результаты поверки удовлетворительны", "Анализатор не подлежит"})
        EXPECT_NE(txt.find(expected), std::string::npos) << expected << "\n" << txt;
    // Any '#' that remains is counted as a report field that was left unfilled.
    EXPECT_EQ(txt.find('#'), std::string::npos) << "a placeholder left:\n" << txt;
}

// Channel C of the simulator is made faulty; the run still exits with 0, so a failed verification
// counts as a result and not as an error.
TEST(VerifyCli, AFaultyChannelFailsItsPoints) {
    test::TempDir dir;
    dir.write("cond.ini", kConditions);
    const auto run = Kestro("verify --conditions " + Quote(dir / "cond.ini") + " -o " + Quote(dir / "b.pov") +
                            " --faulty C --speed 400 --quiet --json");
    ASSERT_EQ(run.code, 0) << run.out;
    EXPECT_NE(run.out.find("\"result\": \"неуд.\""), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"satisfactory\": false"), std::string::npos) << run.out;
}

// Nothing is measured and nothing written when the conditions cannot be used.
TEST(VerifyCli, RefusedConditions) {
    struct Case {
        const char* what;
        std::string from, to;
        const char* message;
    };
    // Each case replaces one substring of kConditions. "old mixture" moves Edit_Date_3 from 8 to 7
    // March, which is 3 days before the day of 10.03.2026, and that is refused. "no pressure"
    // deletes the whole line with its CRLF, so the key is missing rather than empty.
    const Case cases[] = {
        {"cold", "Edit_t=21.5", "Edit_t=14.9", "Неверная температура."},
        {"old mixture", "Edit_Date_3=08.03.2026", "Edit_Date_3=07.03.2026", "Срок хранения АС-3"},
        {"no date", "Edit_Date_1=01.03.2026", "Edit_Date_1=1 March", "[Date] Edit_Date_1 is not a date"},
        {"no pressure", "Edit_p=745\r\n", "", "[Fact] Edit_p is missing"},
        {"pressure text", "Edit_p=745", "Edit_p=высокое", "[Fact] Edit_p is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        std::string text = kConditions;
        // c.from must occur in kConditions; if it did not, find would return npos and replace
        // would throw.
        text.replace(text.find(c.from), c.from.size(), c.to);
        dir.write("cond.ini", text);
        const auto run = Kestro("verify --conditions " + Quote(dir / "cond.ini") + " -o " + Quote(dir / "b.pov") +
                                " --speed 400 --quiet");
        EXPECT_NE(run.code, 0);
        EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
        // No bundle appears, so the conditions are checked before anything is measured or written.
        EXPECT_FALSE(fs::exists(dir / "b.pov"));
    }
    // Files that are no conditions file at all: one line naming the file; never read in part.
    test::TempDir dir;
    // The file starts with valid conditions and then grows past 4 MiB with 5 MiB of ';', so the
    // refusal cannot come from its content.
    dir.write("big.ini", std::string(kConditions) + "[Lab]\r\n" + std::string(5u << 20, ';'));
    // The length is given explicitly because the bytes contain NULs; without it the string would
    // end at the first NUL.
    dir.write("utf16.ini", std::string("\xFF\xFE[\0D\0]\0", 8));
    dir.write("binary.ini", std::string(kConditions) + std::string("\0\x01", 2));
    // Opening a FIFO for reading waits for a writer, so this case also shows that the command
    // returns and names the pipe.
    dir.namedPipe("pipe.ini");
    const std::pair<const char*, const char*> files[] = {
        {"none.ini", "none.ini"},
        {"big.ini", "larger than 4 MiB"},
        {"utf16.ini", "UTF-16"},
        {"binary.ini", "binary"},
        {"pipe.ini", "named pipe"},
    };
    for (const auto& [name, says] : files) {
        const auto run = Kestro("verify --conditions " + Quote(dir / name) + " -o " + Quote(dir / "b.pov"));
        // Here the exit code must be exactly 1, while the cases above only require it to be
        // non-zero.
        EXPECT_EQ(run.code, 1) << name << ": " << run.out;
        EXPECT_NE(run.out.find(says), std::string::npos) << name << ": " << run.out;
        EXPECT_NE(run.out.find(name), std::string::npos) << run.out;
        EXPECT_FALSE(fs::exists(dir / "b.pov"));
    }
}

// A bundle whose member would land outside the working folder is refused by show and report,
// and nothing appears beside it.
TEST(VerifyCli, HostileBundlesWriteNothing) {
    test::TempDir dir;
    // The second member's ".." and "evil.res" make the path "../evil.res", which the refusal is
    // expected to name.
    dir.write("up.pov", PackContainer({{"", "if.dat", "[Fact]\r\nDate=10.03.2026\r\n"}, {"..", "evil.res", "x"}}));
    dir.write("empty.pov", "");
    struct Case {
        std::string args;
        const char* message;
    };
    const Case cases[] = {
        {"show " + Quote(dir / "up.pov"), "../evil.res"},
        {"report " + Quote(dir / "up.pov") + " -o " + Quote(dir / "r.rtf"), "../evil.res"},
        {"show " + Quote(dir / "empty.pov"), "empty.pov"},
        {"show " + Quote(dir / "missing.pov"), "missing.pov"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const auto run = Kestro("verify " + c.args);
        EXPECT_NE(run.code, 0);
        EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
        // Nothing may appear above the temporary folder, in it, or as the report requested by
        // "-o".
        EXPECT_FALSE(fs::exists(dir.path().parent_path() / "evil.res"));
        EXPECT_FALSE(fs::exists(dir / "evil.res"));
        EXPECT_FALSE(fs::exists(dir / "r.rtf"));
    }
}
