/*
 * Tests the method file layer: deriving a method name from a file name, saving a MethodState and
 * loading it back, and refusing files that are missing, unwritable or out of range. A save writes
 * the raw 672-byte record, clears MethodChanged, records the path, and puts the file-derived name
 * and the extra settings as text into the record. A load reads the record, fills Extra from that
 * text and sets CurMethodFile. Every failing call is checked to leave the state it was given
 * exactly as it was.
 */
#include "method/MethodFile.h"
#include "common/FileIO.h"
#include "method/MethodHelpers.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <limits>

using namespace kestro;

namespace {
// Besides ordinary values, the sample carries a shaker level of 12, outside the level range, and a
// nonzero padding byte, so the tests show that neither is altered in transit.
TMethodRec Sample() {
    TMethodRec m = TMethodRec::zeroed();
    m.MethodName.set("old");
    m.Rep = 3;
    m.Ti = 20;
    m.Elements[0].Name.set("Zn");
    m.Elements[0].E = -0.98f;
    m.Etaps[0].Name.set("Очистка");
    m.Etaps[0].VibrLevel = 12;
    m.pad0[0] = 0xAB; // padding travels with the image
    return m;
}
} // namespace

// The name is the file name up to its first dot, limited to 50 characters. For example, "ab.c.mtd"
// gives "ab", and the 58-letter "a" name is cut at 50.
TEST(MethodFile, NameComesFromTheFileNameCutAtTheFirstDot) {
    struct Case {
        const char* file;
        const char* name;
    } cases[] = {
        {"/x/Cd 0.5 ppm.mtd", "Cd 0"},
        {"/x/Zn, Cd, Pb, Cu  в воде.mtd", "Zn, Cd, Pb, Cu  в воде"},
        {"/x/noext", "noext"},
        {"/x/aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa.mtd",
         "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"},
        {"/x/ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ.х.mtd",
         "ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ"},
        {"/x/ab.c.mtd", "ab"},
    };
    for (auto c : cases)
        EXPECT_EQ(MethodNameFromFileName(PathFromUtf8(c.file)), c.name) << c.file;
}

TEST(MethodFile, SaveThenLoadRoundTripsAndChangesOnlyNameAndManualFile) {
    test::TempDir dir;
    MethodState st;
    st.CurMethod = Sample();
    // The five extra settings in their declared order; the load below expects them written as the
    // text "1 60 5 True 3".
    st.Extra = {1, 60, 5, true, 3};
    st.MethodChanged = true;
    auto path = dir / "Cd 0.5 ppm.mtd";
    SaveMethod(st, path);
    EXPECT_FALSE(st.MethodChanged);
    EXPECT_EQ(st.CurMethodFile, PathToUtf8(path));
    std::string bytes = dir.read("Cd 0.5 ppm.mtd");
    // The file is exactly the record image, with no header or trailer.
    ASSERT_EQ(bytes.size(), 672u);

    MethodState loaded;
    LoadMethod(loaded, path);
    // Equality with st shows that saving also wrote the new name and the settings text into
    // st.CurMethod itself.
    EXPECT_TRUE(MethodsEqual(loaded.CurMethod, st.CurMethod));
    // "Cd 0.5 ppm.mtd" is cut at its first dot, giving "Cd 0".
    EXPECT_EQ(loaded.CurMethod.MethodName.str(), "Cd 0");
    EXPECT_EQ(loaded.CurMethod.ManualFile.str(), "1 60 5 True 3");
    EXPECT_EQ(loaded.Extra, (ExtraSettings{1, 60, 5, true, 3}));
    EXPECT_EQ(loaded.CurMethod.Etaps[0].VibrLevel, 12); // loading does not normalise

    // Apart from the name and the settings text, every byte must match the sample, padding
    // included.
    TMethodRec expected = Sample();
    expected.MethodName = loaded.CurMethod.MethodName;
    expected.ManualFile = loaded.CurMethod.ManualFile;
    EXPECT_TRUE(MethodsEqual(loaded.CurMethod, expected));
}

// Opening fails with FileError before any field of the state is assigned.
TEST(MethodFile, MissingFileFailsBeforeAnythingChanges) {
    test::TempDir dir;
    MethodState st;
    st.CurMethod = Sample();
    st.CurMethodFile = "keep";
    st.Extra.WashTime = 777;
    EXPECT_THROW(LoadMethod(st, dir / "missing.mtd"), FileError);
    EXPECT_EQ(st.CurMethodFile, "keep");
    EXPECT_EQ(st.Extra.WashTime, 777);
    EXPECT_EQ(st.CurMethod.Rep, 3);
}

// A 108-byte file reaches only as far as Rep at offset 104, which is set to 9 here; Ti at offset
// 112 keeps the sample's 20, and the name's zero length byte reads as empty.
TEST(MethodFile, ShortFileFillsOnlyItsBytes) {
    test::TempDir dir;
    MethodState st;
    st.CurMethod = Sample();
    std::string head(108, '\0');
    head[104] = 9;
    LoadMethod(st, dir.write("short.mtd", head));
    EXPECT_EQ(st.CurMethod.Rep, 9);
    EXPECT_EQ(st.CurMethod.Ti, 20);
    EXPECT_EQ(st.CurMethod.MethodName.str(), "");
}

// The folder does not exist, so writing fails; the flag, the name and the path stay as before,
// which shows they change only after a successful write.
TEST(MethodFile, FailedSaveLeavesTheStateAsItWas) {
    test::TempDir dir;
    MethodState st;
    st.CurMethod = Sample();
    st.MethodChanged = true;
    st.CurMethodFile = "before";
    EXPECT_THROW(SaveMethod(st, dir / "no/folder/x.mtd"), FileError);
    EXPECT_TRUE(st.MethodChanged);
    EXPECT_EQ(st.CurMethod.MethodName.str(), "old");
    EXPECT_EQ(st.CurMethodFile, "before");
}

// A damaged method file is refused as a whole, naming the field: run as read, a repetition count
// of 1 900 547 keeps the instrument busy for days and one of 12 measures three repetitions that
// no curve slot keeps.
TEST(MethodFile, RecordsOutsideTheRangesAreRefusedAndChangeNothing) {
    // says is the text the error message must contain for each damaged field.
    struct Case {
        const char* says;
        void (*damage)(TMethodRec&);
    } cases[] = {
        {"Rep = 1900547 (allowed 0..9)", [](TMethodRec& m) { m.Rep = 1900547; }},
        {"Rep = 12 (allowed 0..9)", [](TMethodRec& m) { m.Rep = 12; }},
        {"Rep = -1 (allowed 0..9)", [](TMethodRec& m) { m.Rep = -1; }},
        {"Ti = 1000 (allowed 0..100)", [](TMethodRec& m) { m.Ti = 1000; }},
        {"MeasScale = 7", [](TMethodRec& m) { m.MeasScale = 7; }},
        {"FilterOrder = 9", [](TMethodRec& m) { m.FilterOrder = 9; }},
        {"Element1.E = nan V",
         [](TMethodRec& m) { m.Elements[0].E = std::numeric_limits<float>::quiet_NaN(); }},
        {"WashE = 1e+30 V", [](TMethodRec& m) { m.WashE = 1e30f; }},
        {"Stage1.Mode = 3", [](TMethodRec& m) { m.Etaps[0].Mode = 3; }},
        {"Stage1.E1 = 7 V", [](TMethodRec& m) { m.Etaps[0].E1 = 7; }},
        {"Sweep1.Technique = 9", [](TMethodRec& m) { m.Sweeps[0].Technique = 9; }},
        {"Sweep1.W = 0 (allowed 1..32767)", [](TMethodRec& m) { m.Sweeps[0].W = 0; }},
        {"Sweep1.Pause = 1000", [](TMethodRec& m) { m.Sweeps[0].Pause = 1000; }},
        {"Sweep1.Ee = -4 V", [](TMethodRec& m) { m.Sweeps[0].Ee = -4; }},
    };
    // A record that passes every check, so in each case the damage applied to it is the only
    // fault.
    auto runnable = [] {
        TMethodRec m = Sample();
        m.Etaps[0].Mode = 1;
        m.Etaps[0].T = 10;
        m.Etaps[0].E1 = -1.2f;
        // E2 left without a potential makes this a one-potential stage.
        m.Etaps[0].E2 = kNoPotential;
        m.Sweeps[0].Active = 1;
        m.Sweeps[0].Technique = static_cast<std::uint8_t>(Technique::DPP);
        m.Sweeps[0].Es = -1.3f;
        m.Sweeps[0].Ee = 0.1f;
        m.Sweeps[0].W = 40;
        return m;
    };
    test::TempDir dir;
    for (const auto& c : cases) {
        TMethodRec bad = runnable();
        c.damage(bad);
        const auto file = dir / "damaged.mtd";
        WriteMethodFile(file, bad);
        MethodState st;
        st.CurMethod = Sample();
        st.CurMethodFile = "keep";
        // Any load that returns counts as a failure; the refusal must be a MethodFileError naming
        // both the field and the file.
        try {
            LoadMethod(st, file);
            ADD_FAILURE() << c.says << ": loaded";
        } catch (const MethodFileError& e) {
            const std::string m = e.what();
            EXPECT_NE(m.find(c.says), std::string::npos) << m;
            EXPECT_NE(m.find("damaged.mtd"), std::string::npos) << m;
        }
        // A refused record must change neither CurMethod nor CurMethodFile.
        EXPECT_TRUE(MethodsEqual(st.CurMethod, Sample())) << c.says;
        EXPECT_EQ(st.CurMethodFile, "keep");
    }
    // Within the ranges, and what the program puts right itself or never uses, loads: shaker levels
    // (set to 1 at start-up), a slot that is not in use, the empty record that sweeps nothing.
    TMethodRec tolerated = runnable();
    // Level 12 is outside the level range but still loads, as the start-up code sets shaker levels
    // itself.
    tolerated.Etaps[0].VibrLevel = 12;
    // An inactive slot may hold any technique and potential without being refused.
    tolerated.Sweeps[2].Active = 0;
    tolerated.Sweeps[2].Technique = 200;
    tolerated.Sweeps[2].Es = 1e30f;
    // A stage with zero duration never runs, so its out-of-range potential of 99 is accepted.
    tolerated.Etaps[5].T = 0;
    tolerated.Etaps[5].E1 = 99;
    for (const TMethodRec& m : {tolerated, TMethodRec::zeroed()}) {
        WriteMethodFile(dir / "ok.mtd", m);
        MethodState st;
        EXPECT_NO_THROW(LoadMethod(st, dir / "ok.mtd"));
        // Tolerated values load as they are; nothing is clamped.
        EXPECT_TRUE(MethodsEqual(st.CurMethod, m));
    }
}
