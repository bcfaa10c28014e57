// What "kestro evaluate" prints for the stored archives stays what it printed before its output was
// made faster, byte for byte: the recorded files in fixtures/archive/evaluate were written by that
// earlier program. And every number those archives hold (points, peaks, parameters, method
// potentials) gets the text of the printf search it has always had.
#include "archive/ArchiveStore.h"
#include "common/FileIO.h"
#include "common/Json.h"
#include "method/MethodConstants.h"
#include "support/KestroCli.h"
#include "support/PrintfNumber.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace kestro;
using namespace kestro::test;
namespace fs = std::filesystem;

namespace {

const fs::path kFixtures = KESTRO_TEST_FIXTURES;
const fs::path kSources = kFixtures.parent_path().parent_path();

struct StoredArchive {
    const char* name; // as the recorded output names it
    fs::path file;
};

// An archive of the synthetic test experiment, a water analysis, the simulator's recording of the
// shipped method, a backup (a bare data stream) and a small container.
const std::vector<StoredArchive>& Stored() {
    static const std::vector<StoredArchive> stored = {
        {"synthetic.dat", kFixtures / "archive" / "synthetic-zn-cd-pb-cu.dat"},
        {"water.dat", kFixtures / "calc_ui" / "water-three-channels.dat"},
        {"simulator.dat", kSources / "bench" / "data" / "simulator-zn-cd-pb-cu.dat"},
        {"backup.dat", kSources / "fuzz" / "corpus" / "fuzz_archive" / "stream.dat"},
        {"small.dat", kSources / "fuzz" / "corpus" / "fuzz_archive" / "container.dat"},
    };
    return stored;
}

// Where two texts first part, with a little of each around it.
std::string FirstDifference(const std::string& got, const std::string& want) {
    std::size_t i = 0;
    while (i < got.size() && i < want.size() && got[i] == want[i])
        ++i;
    if (i == got.size() && i == want.size()) return {};
    const std::size_t from = i < 60 ? 0 : i - 60;
    return "first difference at byte " + std::to_string(i) + "\n got: ..." + got.substr(from, 140) +
           "\nwant: ..." + want.substr(from, 140);
}

} // namespace

TEST(StoredArchiveOutput, IsTheRecordedTextByteForByte) {
    TempDir dir;
    std::string all;
    for (const auto& a : Stored()) {
        fs::copy_file(a.file, dir / a.name);
        all += std::string(" ") + a.name;
    }
    struct Case {
        std::string args;
        const char* recorded;
    };
    const Case cases[] = {
        {"evaluate" + all, "tuned.jsonl"},
        {"evaluate -j 1" + all, "tuned.jsonl"},
        {"evaluate -j 3" + all, "tuned.jsonl"},
        {"--lang en evaluate -j 2" + all, "tuned.jsonl"}, // kestro-commands
        {"evaluate --no-tune -j2" + all, "stored-windows.jsonl"},
        {"evaluate simulator.dat", "simulator.txt"},
        {"evaluate --json water.dat", "water.json"},
        {"--lang en evaluate --json water.dat", "water.json"},
    };
    for (const auto& c : cases) {
        const CliRun r = Shell("cd " + Quote(dir.path()) + " && " + KESTRO_BIN_DIR + "/kestro " + c.args);
        EXPECT_EQ(r.code, 0) << c.args << "\n" << r.out.substr(0, 300);
        const std::string want = ReadFileBytes(kFixtures / "archive" / "evaluate" / c.recorded);
        EXPECT_TRUE(r.out == want) << c.args << ": " << FirstDifference(r.out, want);
    }
}

TEST(StoredArchiveOutput, EveryNumberKeepsItsPrintfText) {
    int numbers = 0;
    std::string mismatches;
    auto check = [&](auto v) {
        ++numbers;
        const std::string got = [&] {
            if constexpr (std::is_same_v<decltype(v), float>)
                return JsonFloat(v);
            else
                return JsonNumber(v);
        }();
        if (got != PrintfSearch(v) && mismatches.size() < 2000)
            mismatches += got + " instead of " + PrintfSearch(v) + "\n";
    };
    for (const auto& a : Stored())
        for (LoadEvaluation eval : {LoadEvaluation::AsProgram, LoadEvaluation::StoredWindows}) {
            MethodState ms;
            Experiment e(ms);
            LoadExperiment(e, ReadArchiveBytes(ReadFileBytes(a.file)), a.name, eval);
            const TMethodRec& m = ms.CurMethod;
            for (const auto& el : m.Elements)
                check(el.E);
            for (const auto& st : m.Etaps) {
                check(st.E1);
                check(st.E2);
            }
            for (const auto& sw : m.Sweeps) {
                check(sw.Es);
                check(sw.Ee);
            }
            check(m.WashE);
            for (int c = 1; c <= 3; ++c) {
                const ChannelSet& ch = e.channel(c);
                for (double v : {ch.data.Valc, ch.data.Vmnt, ch.data.Mas, ch.data.Vstd})
                    check(v);
                for (const auto* arr : {&ch.data.Cstd, &ch.data.Vadd, &ch.data.Cadd})
                    for (double v : *arr)
                        check(v);
                for (Kind k : kKinds)
                    for (int r = 0; r < kRepSlots; ++r) {
                        const TCurve& cv = ch.curve(k, r);
                        for (int i = 0; i < cv.Count(); ++i) {
                            check(cv.GetXValue(i));
                            check(cv.GetYValue(i));
                            check(cv.GetYDiffValue(i));
                        }
                        for (const auto& pk : cv.Peaks)
                            for (double v : {pk.E, pk.I, pk.Q, pk.LCrop, pk.RCrop})
                                check(v);
                    }
            }
        }
    EXPECT_GT(numbers, 100000);
    EXPECT_EQ(mismatches, "");
}
