/*
 * Parses a fixed method text through IniFile into a method record plus extra settings, checks the
 * values it builds, defaults and derives, then writes both back to text and parses again to show
 * nothing is lost. A second test feeds broken texts and expects a MethodSourceError whose message
 * names the section and key. A third checks that the JSON writer emits record fields and extras
 * alike.
 */
#include "method/MethodSource.h"
#include "method/MethodHelpers.h"

#include <gtest/gtest.h>

using namespace kestro;

namespace {
// Two elements, two stages and two sweep sections; Stage1 sets no Mode and no E2, Sweep2 sets a
// Pause, and no section names WashVibr, so the test sees the defaults and the derived values.
const char* kSource = R"([Method]
Rep=2
Ti=25
GasMode=1
WashTime=60
[Element1]
Name=Zn
E=-0.98
[Element2]
Name=Cd
E=-0.64
[Stage1]
Name=Очистка
E1=0.1
T=20
Vibr=1
VibrLevel=5
[Stage2]
Name=Накопление
Mode=2
E1=-1.4
E2=-1.2
T=60
[Sweep1]
Technique=SQW
Es=-1.3
Ee=0.1
W=100
TimeFreq=25
StepAmp=20
[Sweep2]
Technique=DPP
Es=0.1
Ee=0.2
Pause=5
)";
} // namespace

TEST(MethodSource, BuildsTheRecordAndRoundTripsThroughText) {
    MethodWithSettings b = MethodFromSource(IniFile::parse(kSource));
    const TMethodRec& m = b.method;
    EXPECT_EQ(m.Rep, 2);
    EXPECT_EQ(m.Ti, 25);
    EXPECT_EQ(m.elementCount(), 2);
    // Stage1 has no Mode key yet reads back as 1, while Stage2 keeps its explicit Mode=2.
    EXPECT_EQ(m.Etaps[0].Mode, 1);
    EXPECT_FALSE(StageHasPotential(m.Etaps[0].E2));
    EXPECT_EQ(m.Etaps[1].Mode, 2);
    EXPECT_FLOAT_EQ(m.Etaps[1].E2, -1.2f);
    // 3 is the index of SQW in the technique order DCT, TAST, DPP, SQW, LV.
    EXPECT_EQ(m.Sweeps[0].Technique, 3);
    EXPECT_EQ(m.Sweeps[1].Active, 1);
    EXPECT_EQ(m.Sweeps[2].Active, 0);
    EXPECT_EQ(m.TimeScale, 1); // derived: an active slot with a pause
    EXPECT_EQ(b.extra.GasMode, 1);
    EXPECT_EQ(b.extra.WashVibr, 5); // the cleaning stage's level by default
    EXPECT_EQ(m.ManualFile.str(), "1 60 5 False 0");

    // The record and extras are written to text, parsed again and must compare equal field by
    // field.
    MethodWithSettings again = MethodFromSource(MethodToSource(m, b.extra));
    EXPECT_TRUE(MethodsEqual(again.method, m));
    EXPECT_EQ(again.extra, b.extra);
}

TEST(MethodSource, ErrorsNameSectionAndKey) {
    using namespace std::literals;
    struct Case {
        std::string_view text;
        const char* fragment;
    } cases[] = {
        {"[Method]\nTi=0\n", "[Method] Ti must be within 1..100"},
        {"[Method]\nRep=x\n", "[Method] Rep is not an integer"},
        {"[Sweep1]\nTechnique=XYZ\n", "[Sweep1] Technique is not a technique"},
        {"[Sweep1]\nEs=4\n", "[Sweep1] Es must be within"},
        {"[Sweep1]\nActive=0\n[Sweep2]\nActive=1\nEe=1\n",
         "[Sweep2] Active needs every sweep slot before it"},
        {"[Sweep1]\nTechnique=SQW\nTimeFreq=80\nEe=1\n", "[Sweep1] TimeFreq"},
        {"[Element1]\nName=Zinc-long-name\n", "[Element1] Name is longer than 10"},
        {"[Stage1]\nName=A\nE1=abc\n", "[Stage1] E1 is not a potential"},
        {"[Sweep1]\nEs=0.1\nEe=0.1\n", "[Sweep1] Ee must differ"},
        // Text that holds no part of a method would build an empty method that looks built.
        {"", "no section of a method"},
        {"[Options]\nRep=3\n[Stage9]\nName=X\n", "no section of a method"},
        {"\xFF\xFE[\0M\0e\0t\0h\0o\0d\0]\0\n\0"sv, "no section of a method"},
        {"\x89PNG\r\n\x1A\n\0\0\0\rIHDR[x]"sv, "no section of a method"},
    };
    // Each case must throw MethodSourceError; a normal return adds a failure, and the message only
    // has to contain the fragment, so it may carry more text.
    for (auto c : cases) {
        try {
            MethodFromSource(IniFile::parse(c.text));
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const MethodSourceError& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
}

TEST(MethodSource, JsonHasEveryFieldAndTheExtras) {
    MethodWithSettings b = MethodFromSource(IniFile::parse(kSource));
    std::string j = MethodToJson(b.method, b.extra);
    for (const char* key : {"\"MethodName\"", "\"Rep\": 2", "\"Code\": \"SQW\"", "\"Etaps\"", "\"doLSM\"",
                            "\"GasMode\": 1", "\"WashTime\": 60", "\"Name\": \"Очистка\""})
        EXPECT_NE(j.find(key), std::string::npos) << key;
}
