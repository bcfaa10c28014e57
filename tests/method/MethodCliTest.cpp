// `kestro method build` refuses what the instrument cannot run; `kestro method check` says per
// sweep slot in use what the instrument allows.
#include "support/KestroCli.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace kestro::test;

namespace {

// A method source with one sweep slot; `sweep` is the rest of its [Sweep1] section.
std::string Source(const std::string& sweep, int ti = 20) {
    // The INI source always has one element and one stage, and Ti is 20 unless given.
    return "[Method]\nTi=" + std::to_string(ti) +
           "\n[Element1]\nName=Cd\nE=-0.64\n[Stage1]\nName=Накопление\nE1=-1.2\nT=10\n[Sweep1]\n" + sweep;
}

std::string Quoted(const std::filesystem::path& p) {
    // Paths are quoted so that the command line keeps paths with spaces as one argument.
    return "\"" + p.string() + "\"";
}

} // namespace

TEST(MethodCli, BuildRefusesASweepTheInstrumentCannotRun) {
    TempDir dir;
    struct Case {
        const char* what;
        std::string source;
        const char* line; // the whole message after the file name
    } cases[] = {
        {"DPP pulse narrower than Ti",
         Source("Technique=DPP\nEs=-1.0\nEe=0\nW=20\nTimeFreq=10\nStepAmp=4\nPulseAmp=25\n"),
         "[Sweep1] DPP: pulse width TimeFreq = 10 ms is below the integration time Ti = 20 ms (allowed "
         "20..255 ms)"},
        {"DCT too fast", Source("Technique=DCT\nEs=-1.2\nEe=0.1\nW=250\n"),
         "[Sweep1] DCT: scan rate W = 250 mV/s is outside the allowed 15..200 mV/s (325 points, Ti = 20 ms)"},
        {"SQW too fast for Ti", Source("Technique=SQW\nEs=-1\nEe=0\nW=100\nTimeFreq=30\nStepAmp=20\n"),
         "[Sweep1] SQW: pulse width round(500 / F) = 17 ms (F = 30 Hz) is below the integration time Ti = 20 "
         "ms "
         "(allowed F 1..25 Hz)"},
        {"DPP step beyond the packet", Source("Technique=DPP\nEs=-1\nEe=0\nW=20\nTimeFreq=20\nStepAmp=400\n"),
         "[Sweep1] DPP: StepAmp = 400 is outside 1..366"},
    };
    // For each case, build must exit with 1, print exactly this message and leave no output file.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto src = dir.write("m.ini", c.source);
        auto out = dir / "m.mtd";
        // The output is compared whole, including the quoted source path.
        CliRun r = Kestro("method build " + Quoted(src) + " -o " + Quoted(out));
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.out, "kestro method: \"" + src.string() + "\": " + c.line + "\n");
        EXPECT_FALSE(std::filesystem::exists(out)); // nothing written
    }
    // The same DPP sweep with a pulse as wide as the integration time is built.
    auto src = dir.write("ok.ini",
                         Source("Technique=DPP\nEs=-1.0\nEe=0\nW=20\nTimeFreq=20\nStepAmp=4\nPulseAmp=25\n"));
    // A TimeFreq equal to Ti is the lowest width allowed, so this build succeeds.
    CliRun r = Kestro("method build " + Quoted(src) + " -o " + Quoted(dir / "ok.mtd"));
    EXPECT_EQ(r.code, 0) << r.out;
}

TEST(MethodCli, CheckReportsEverySlotInUse) {
    TempDir dir;
    auto src = dir.write("two.ini",
                         Source("Technique=DPP\nEs=-1.0\nEe=0\nW=20\nTimeFreq=20\nStepAmp=4\nPulseAmp=25\n"
                                "[Sweep2]\nTechnique=LV\nEs=-0.5\nW=30\n"));
    auto file = dir / "two.mtd";
    ASSERT_EQ(Kestro("method build " + Quoted(src) + " -o " + Quoted(file)).code, 0);
    CliRun r = Kestro("method check " + Quoted(file));
    EXPECT_EQ(r.code, 0);
    // Every slot in use gets one line, and a final line sums up the result.
    EXPECT_EQ(r.out, file.string() +
                         ": method \"two\", Ti 20 ms\n"
                         "  [Sweep1] DPP  250 points (sent as 248), W 20 mV/s, allowed 14..98 mV/s  ok\n"
                         "  [Sweep2] LV  chronoamperometry, 30 s  ok\n"
                         "every sweep slot in use can be run\n");
    CliRun j = Kestro("method check " + Quoted(file) + " --json");
    EXPECT_EQ(j.code, 0);
    // The JSON report holds one object per slot, with null for values a technique does not have.
    EXPECT_NE(j.out.find("\"ok\": true"), std::string::npos) << j.out;
    EXPECT_NE(
        j.out.find("{\"slot\": 1, \"technique\": \"DPP\", \"points\": 250, \"packetPoints\": 248, \"W\": 20, "
                   "\"allowed\": {\"min\": 14, \"max\": 98}, \"verdict\": \"ok\", \"rule\": \"Passed\", "
                   "\"problem\": null, \"message\": null}"),
        std::string::npos)
        << j.out;
    EXPECT_NE(
        j.out.find(
            "\"technique\": \"LV\", \"points\": null, \"packetPoints\": null, \"W\": 30, \"allowed\": null"),
        std::string::npos)
        << j.out;
}

// A method file made elsewhere (an older program, a hand-edited file) that fails: exit code 1.
TEST(MethodCli, CheckFailsOnAnUnrunnableFile) {
    TempDir dir;
    auto src = dir.write("ok.ini",
                         Source("Technique=DPP\nEs=-1.0\nEe=0\nW=20\nTimeFreq=20\nStepAmp=4\nPulseAmp=25\n"));
    auto file = dir / "dpp.mtd";
    ASSERT_EQ(Kestro("method build " + Quoted(src) + " -o " + Quoted(file)).code, 0);
    // Raise the integration time in the file to 30 ms: the 20 ms pulse no longer fits.
    std::string bytes = dir.read("dpp.mtd");
    // The byte is changed in place, so the file keeps its length and is still read as a method.
    bytes[112] = 30;
    dir.write("dpp.mtd", bytes);
    CliRun r = Kestro("method check " + Quoted(file));
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(
        r.out.find("  [Sweep1] DPP  - points, W 20 mV/s, allowed -  FAILS: pulse width TimeFreq = 20 ms is "
                   "below the integration time Ti = 30 ms (allowed 30..255 ms)\n"
                   "1 of 1 sweep slots in use cannot be run\n"),
        std::string::npos)
        << r.out;
    CliRun j = Kestro("method check " + Quoted(file) + " --json");
    EXPECT_EQ(j.code, 1);
    // The JSON names the rule that failed and gives the instrument's own message for it.
    EXPECT_NE(j.out.find("\"verdict\": \"fails\", \"rule\": \"PulseWidth\""), std::string::npos) << j.out;
    EXPECT_NE(j.out.find("\"message\": \"Ширина импульса должна быть больше времени интегрирования\""),
              std::string::npos)
        << j.out;

    // Not a method file, and a wrong command line.
    auto junk = dir.write("junk.mtd", "abc");
    CliRun bad = Kestro("method check " + Quoted(junk));
    EXPECT_EQ(bad.code, 1);
    // The file is refused by its size alone: 3 bytes against the 672 a method file has.
    EXPECT_NE(bad.out.find("is not a method file: 3 bytes instead of 672"), std::string::npos) << bad.out;
    // A missing file argument or an unknown option gives exit code 2, apart from the 1 for a
    // failed check.
    EXPECT_EQ(Kestro("method check").code, 2);
    EXPECT_EQ(Kestro("method check " + Quoted(file) + " --fast").code, 2);
}

// Every method the installation ships can be run.
TEST(MethodCli, ShippedMethodsPassTheCheck) {
    // KESTRO_BIN_DIR points at the build's binaries, and every file in their Methods folder is
    // checked.
    const std::filesystem::path methods = std::filesystem::path(KESTRO_BIN_DIR) / "Methods";
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(methods)) {
        CliRun r = Kestro("method check " + Quoted(entry.path()));
        EXPECT_EQ(r.code, 0) << r.out;
        EXPECT_NE(r.out.find("every sweep slot in use can be run"), std::string::npos) << r.out;
        ++checked;
    }
    // Requiring at least two files stops an empty or missing folder from passing unnoticed.
    EXPECT_GE(checked, 2);
}
