// kestro analyse on the built-in simulator (and on the simulator behind a real pseudo-terminal):
// what holds nothing usable is refused before anything is measured, and nothing measured is lost
// when the run fails or the program folder is full.
#include "archive/ArchiveStore.h"
#include "method/MethodFile.h"
#include "method/MethodSource.h"
#include "support/KestroCli.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <signal.h>

using namespace kestro;
using namespace kestro::test;
namespace fs = std::filesystem;

namespace {

// Zn and Cd: a two-second accumulation and one differential-pulse sweep per kind.
const char* kShortMethod = R"([Method]
Rep=1
Ti=20
[Element1]
Name=Zn
E=-0.98
[Element2]
Name=Cd
E=-0.64
[Stage1]
Name=Накопление
E1=-1.4
T=2
[Sweep1]
Technique=DPP
Es=-1.35
Ee=0.15
W=100
TimeFreq=40
StepAmp=4
PulseAmp=25
)";

const char* kParams =
    "[All]\nValc=10\nVmnt=10\nMas=10\nDim=мг/л\nVadd.Zn=0.1\nCadd.Zn=1\nVadd.Cd=0.1\nCadd.Cd=1\n";

struct AnalyseFixture : ::testing::Test {
    TempDir dir;
    fs::path method = dir / "short.mtd";
    fs::path params = dir.write("params.ini", kParams);
    fs::path output = dir / "out.dat";
    void SetUp() override {
        MethodState st;
        const MethodWithSettings built = MethodFromSource(IniFile::parse(kShortMethod));
        st.CurMethod = built.method;
        st.Extra = built.extra;
        SaveMethod(st, method);
    }
    // On the built-in simulator, fifty times faster than real time.
    std::string base(bool fast = true) const {
        return "analyse --method " + Quote(method) + " -o " + Quote(output) + (fast ? " --speed 50 " : " ");
    }
    // Every curve of the archive, as the program opens it.
    static std::unique_ptr<Experiment> Open(const fs::path& file, MethodState& ms) {
        auto e = std::make_unique<Experiment>(ms);
        LoadExperiment(*e, ReadArchiveBytes(ReadArchiveFile(file)), file.string());
        return e;
    }
};

} // namespace

TEST(AnalyseCli, OptionValuesAreUsageErrorsNamingTheOption) {
    struct Case {
        const char* args;
        const char* says;
    } cases[] = {
        {"--seed abc", "--seed must lie within 0..18446744073709551615 (a whole number), not \"abc\""},
        {"--seed -5", "--seed must lie within"},
        {"--seed 18446744073709551616", "--seed must lie within"},
        {"--speed abc", "--speed must lie within 0..1000 (a number above 0), not \"abc\""},
        {"--speed 0", "--speed must lie within"},
        {"--speed -1", "--speed must lie within"},
        {"--speed nan", "--speed must lie within"},
        {"--speed inf", "--speed must lie within"},
        {"--speed 1001", "--speed must lie within"},
        {"--kinds blank,soup", "unknown kind \"soup\""},
        {"--instrument tcp:127.0.0.1:9 --speed 10", "are for the built-in simulator"},
    };
    for (const auto& c : cases) {
        CliRun r = Kestro(std::string("analyse --method m.mtd -o x.dat ") + c.args);
        EXPECT_EQ(r.code, 2) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
    }
    for (const char* args : {"simulate --tcp 0 --seed abc", "simulate --tcp 0 --seed -5",
                             "simulate --pty --speed 0", "wash m.mtd --speed nan", "devices --search x"}) {
        CliRun r = Kestro(args);
        EXPECT_EQ(r.code, 2) << args << "\n" << r.out;
        EXPECT_NE(r.out.find("must lie within"), std::string::npos) << args << "\n" << r.out;
    }
}

// The parameters file is one reader of outside bytes: every hostile case is one clear line naming
// the file, exit 1, and nothing is measured or written.
TEST_F(AnalyseFixture, ParametersThatHoldNothingUsableAreRefusedBeforeMeasuring) {
    struct Case {
        const char* what;
        fs::path file;
        const char* says;
    } cases[] = {
        {"missing", dir / "missing.ini", "No such file"},
        {"empty", dir.write("empty.ini", ""), "it is empty"},
        {"binary", dir.write("binary.ini", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)), "binary data"},
        {"UTF-16", dir.write("utf16.ini", std::string("\xFF\xFE[\0A\0l\0l\0]\0\n\0", 14)), "UTF-16"},
        {"no known key", dir.write("none.ini", "; nothing\n[Sample]\nvolume=10\n"),
         "unknown section [Sample]"},
        {"only blanks", dir.write("blank.ini", "\n  \n"), "holds no sample, standard or addition value"},
        {"unknown key", dir.write("typo.ini", "[All]\nValc=10\nVmtn=10\n"), "Vmtn: unknown key"},
        {"not a number", dir.write("nan.ini", "[A]\nValc=1,5\n"), "Valc is not a number: \"1,5\""},
        {"past the size limit", dir.write("huge.ini", std::string(4 * 1024 * 1024, '\n') + kParams),
         "is larger than 4 MiB"},
        {"named pipe", dir.namedPipe("pipe.ini"), "named pipe"},
        {"endless device", dir.endlessDevice("zero.ini"), "device"},
        {"no value for the method", dir.write("hg.ini", "[All]\nVadd.Hg=0.1\n"),
         "none of its values is for this method"},
    };
    for (const auto& c : cases) {
        CliRun r = Kestro(base() + "--params " + Quote(c.file));
        EXPECT_EQ(r.code, 1) << c.what << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.what << "\n" << r.out;
        EXPECT_NE(r.out.find(c.file.filename().string()), std::string::npos) << c.what << "\n" << r.out;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << c.what << "\n" << r.out;
        EXPECT_EQ(r.out.find("ФОН"), std::string::npos) << c.what << ": measured\n" << r.out;
        EXPECT_FALSE(fs::exists(output)) << c.what;
    }
}

TEST_F(AnalyseFixture, DamagedMethodsAndUnwritableOutputsAreRefusedBeforeMeasuring) {
    TMethodRec damaged = ReadMethodFile(method, TMethodRec::zeroed());
    damaged.Rep = 1900547;
    WriteMethodFile(dir / "damaged.mtd", damaged);
    struct Case {
        std::string args;
        const char* says;
    } cases[] = {
        {"analyse --method " + Quote(dir / "damaged.mtd") + " -o " + Quote(output),
         "is damaged: Rep = 1900547 (allowed 0..9)"},
        {"protocol " + Quote(dir / "damaged.mtd"), "is damaged: Rep = 1900547"},
        {"analyse --method " + Quote(method) + " -o " + Quote(dir / "no/such/folder/out.dat"),
         "Cannot create file"},
        {"analyse --method " + Quote(method) + " -o " + Quote(dir.path()), "It is a folder"},
    };
    for (const auto& c : cases) {
        CliRun r = Kestro(c.args);
        EXPECT_EQ(r.code, 1) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
        EXPECT_EQ(r.out.find("ФОН"), std::string::npos) << c.args << ": measured\n" << r.out;
    }
}

// A formula made meaningless by a parameter is a warning in the results, never a silent 0.
TEST_F(AnalyseFixture, MeaninglessParametersAreWarnedAboutInTheResults) {
    const fs::path p = dir.write("zero.ini", std::string(kParams) + "[B]\nValc=0\n[C]\nVadd.Cd=0\n");
    CliRun r = Kestro(base() + "--quiet --params " + Quote(p));
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("Канал B: Valc = 0 (должно быть больше 0): концентрации этого канала не вычисляются"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Канал C: Vadd.Cd = 0 (должно быть больше 0): концентрация Cd"),
              std::string::npos)
        << r.out;
    EXPECT_TRUE(r.out.find("Канал B\n  Zn: Cx=0\n") != std::string::npos ||
                r.out.find("Канал B\n  Zn: Cx=0 (not used)") != std::string::npos)
        << r.out;
    EXPECT_TRUE(fs::exists(output));
}

// A link lost in the middle of the analysis: the curves measured so far are saved beside the
// archive asked for (whose name stays free), the message names them and the reason, exit 1. The
// program folder is a temporary one that goes away at the end.
TEST_F(AnalyseFixture, ALostLinkKeepsWhatWasMeasured) {
    CliRun r = Kestro(base() + "--params " + Quote(params) + " --sim-set 'fault close 1000'");
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find("the link to the instrument was lost"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("busy"), std::string::npos) << r.out;
    const fs::path partial = dir / "out.partial.dat";
    EXPECT_NE(r.out.find("the curves measured so far are saved in " + partial.string()), std::string::npos)
        << r.out;
    EXPECT_FALSE(fs::exists(output));
    ASSERT_TRUE(fs::exists(partial));
    MethodState ms;
    auto e = Open(partial, ms);
    for (int n = 1; n <= 3; ++n)
        EXPECT_GT(e->channel(n).curve(kBlank, 1).Count(), 100) << n;
    EXPECT_FLOAT_EQ(e->channel(2).data.Valc, 10);

    // Again: the first partial save is kept, the second goes beside it.
    CliRun again = Kestro(base() + "--params " + Quote(params) + " --sim-set 'fault close 1000'");
    EXPECT_EQ(again.code, 1) << again.out;
    EXPECT_TRUE(fs::exists(dir / "out.partial-2.dat")) << again.out;
}

// The analyser on a serial line (a pseudo-terminal) that goes away in the middle of the run.
TEST_F(AnalyseFixture, ASerialLineThatGoesAwayIsALostLink) {
    FILE* sim = popen(
        (std::string(KESTRO_BIN_DIR) + "/kestro simulate --pty --speed 20 & echo pid $!; wait").c_str(), "r");
    ASSERT_NE(sim, nullptr);
    char line[256];
    std::string pty;
    long pid = 0;
    while ((pty.empty() || pid == 0) && std::fgets(line, sizeof line, sim)) {
        std::string l(line);
        if (l.rfind("pid ", 0) == 0) pid = std::stol(l.substr(4));
        if (l.rfind("pty ", 0) == 0) pty = l.substr(4, l.find('\n') - 4);
    }
    ASSERT_FALSE(pty.empty());
    ASSERT_GT(pid, 0);
    // The simulator ends once the blank has been measured, as the sample begins.
    bool ended = false;
    CliRun r = Shell(std::string(KESTRO_BIN_DIR) + "/kestro " + base(false) + "--params " + Quote(params) +
                         " --instrument serial:" + pty,
                     [&](const std::string& out) {
                         if (ended || out.find("kestro analyse: ПРОБА\n") == std::string::npos) return;
                         kill(static_cast<pid_t>(pid), SIGTERM);
                         ended = true;
                     });
    if (!ended) kill(static_cast<pid_t>(pid), SIGTERM);
    EXPECT_TRUE(ended) << r.out;
    pclose(sim);
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find("the link to the instrument was lost"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("busy"), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(output));
    EXPECT_TRUE(fs::exists(dir / "out.partial.dat")) << r.out;
}

// Damaged bytes on the link are dropped and counted, not stored as currents.
TEST_F(AnalyseFixture, DamagedFramesAreToldAndNotStored) {
    CliRun r = Kestro(base() + "--quiet --params " + Quote(params) + " --sim-set 'fault corrupt 0.004'");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("points could not have been measured"), std::string::npos) << r.out;
    MethodState ms;
    auto e = Open(output, ms);
    for (int n = 1; n <= 3; ++n)
        for (Kind kind : {kBlank, kSample, kAddition}) {
            const TCurve& c = e->channel(n).curve(kind, 1);
            ASSERT_GT(c.Count(), 0);
            for (int i = 0; i < c.Count(); ++i)
                EXPECT_LE(std::abs(c.GetYValue(i)), 1.5) << n << " " << kind << " " << i;
        }
}

// A full program folder: no backup can be written (told once) and no working copy in "Temp", yet the
// archive asked for is written and complete.
TEST_F(AnalyseFixture, AFullProgramFolderStillGivesTheArchive) {
    const fs::path prog = dir / "prog";
    dir.write("prog/Archive", "a file where the folder should be");
    dir.write("prog/Temp", "a file where the folder should be");
    CliRun r = Kestro(base() + "--quiet --params " + Quote(params) + " --prog-dir " + Quote(prog));
    ASSERT_EQ(r.code, 0) << r.out;
    const auto told = [&] {
        int n = 0;
        for (std::size_t at = 0;
             (at = r.out.find("the backup after the sweep was not written", at)) != std::string::npos; ++at)
            ++n;
        return n;
    }();
    EXPECT_EQ(told, 1) << r.out;
    MethodState ms;
    auto e = Open(output, ms);
    for (Kind kind : {kBlank, kSample, kAddition})
        EXPECT_GT(e->channel(1).curve(kind, 1).Count(), 100) << kind;
}
