// The parameters file of `kestro analyse --params` and the data checks of the calculation.
#include "calc/ParamsFile.h"
#include "calc/CalcDataCheck.h"

#include <gtest/gtest.h>

using namespace kestro;

namespace {

TMethodRec ZnCd() {
    TMethodRec m = TMethodRec::zeroed();
    m.Elements[0].Name.set("Zn");
    m.Elements[1].Name.set("Cd");
    return m;
}

struct Channels {
    ChannelCalcData a, b, c;
    std::array<ChannelCalcData*, 3> all() { return {&a, &b, &c}; }
};

} // namespace

TEST(ParamsFile, AllThenEachChannelsOwnSection) {
    Channels ch;
    ApplyParams(ParseParamsText("; parameters\n[All]\nValc=10\nVmnt=5\nMas=2\nDim=мг/л\nVadd.Zn=0.1\n"
                                "Cadd.Zn=1\nCstd.Cd=0.5\nVstd=0.2\nCadd.Pb=7\n[b]\nValc=20\nDim=мг/кг\n"),
                ZnCd(), ch.all());
    EXPECT_EQ(ch.a.Valc, 10);
    EXPECT_EQ(ch.b.Valc, 20);
    EXPECT_EQ(ch.c.Vmnt, 5);
    EXPECT_EQ(ch.b.Dim.str(), "мг/кг");
    EXPECT_EQ(ch.c.Dim.str(), "мг/л");
    EXPECT_EQ(ch.a.Vadd[0], 0.1);
    EXPECT_EQ(ch.a.Cadd[0], 1);
    EXPECT_EQ(ch.c.Cstd[1], 0.5);
    EXPECT_EQ(ch.b.Vstd, 0.2);
    EXPECT_EQ(ch.a.Cadd[2], 0); // Pb is no element of the method
}

// The example of the README, its comments after the values included.
TEST(ParamsFile, CommentsAfterValuesAreNoPartOfThem) {
    Channels ch;
    ApplyParams(ParseParamsText("[All]\n"
                                "Valc=10        ; aliquot, ml\n"
                                "Vmnt=10        ; mineralisate, ml\n"
                                "Mas=10         ; sample volume (ml) or mass (g)\n"
                                "Dim=мг/л\n"
                                "Vstd=0.05\n"
                                "Vadd.Zn=0.05   ; per element: addition volume (ml), addition and standard\n"
                                "Cadd.Zn=10\t# tab and hash\n"
                                "Cstd.Zn=10\n"),
                ZnCd(), ch.all());
    for (const ChannelCalcData* d : {&ch.a, &ch.b, &ch.c}) {
        EXPECT_EQ(d->Valc, 10);
        EXPECT_EQ(d->Mas, 10);
        EXPECT_EQ(d->Vadd[0], 0.05);
        EXPECT_EQ(d->Cadd[0], 10);
        EXPECT_EQ(d->Dim.str(), "мг/л");
    }
}

// The text of a parameters file (its bytes are checked for being text by the file reader): one
// line saying what is wrong, before anything is measured.
TEST(ParamsFile, WhatHoldsNothingUsableIsRefused) {
    struct Case {
        const char* text;
        const char* says;
    } cases[] = {
        {"", "holds no sample, standard or addition value"},
        {"\n\n   \n; only a comment\n", "holds no sample, standard or addition value"},
        {"[All]\n", "holds no sample, standard or addition value"},
        {"[Sample]\nValc=10\n", "unknown section [Sample]"},
        {"Valc=10\n", "holds no sample"}, // a key before any section belongs to none
        {"[All]\nVmtn=10\n", "[All] Vmtn: unknown key"},
        {"[A]\nVadd.=1\n", "[A] Vadd.: unknown key"},
        {"[All]\nValc=ten\n", "[All] Valc is not a number: \"ten\""},
        {"[All]\nValc=1e400\n", "[All] Valc is not a number"},
        {"[All]\nValc=nan\n", "[All] Valc is not a number"},
        {"[C]\nDim=mg/l\n", "[C] Dim must be мг/л or мг/кг, not \"mg/l\""},
        {"[All]\nValc=1e308\n", "[All] Valc = 1e308 is out of range (at most 1000000)"},
        {"[B]\nCadd.Zn=-2e7\n", "[B] Cadd.Zn = -2e7 is out of range"},
        // A second section of a name: the reader would take the first only, the second lost unread.
        {"[All]\nValc=10\n[A]\nMas=1\n[All]\nVmtn=oops\n", "section [All] is given twice"},
        {"[all]\nValc=10\n[ALL]\nValc=20\n", "section [ALL] is given twice"},
        {"[All]\nValc=10 ; aliquot\nVmnt=abc ; typo\n", "[All] Vmnt is not a number: \"abc\""},
    };
    for (const auto& c : cases) {
        try {
            ParseParamsText(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ParamsFileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.text << " -> " << e.what();
        }
    }
    // Well-formed, but not one value for this method's elements or channels.
    Channels ch;
    EXPECT_THROW(ApplyParams(ParseParamsText("[All]\nCadd.Hg=1\nVadd.Hg=0.1\n"), ZnCd(), ch.all()),
                 ParamsFileError);
}

TEST(CalcDataCheck, TheValuesTheChosenFormulaDividesOrMultipliesBy) {
    Channels ch;
    for (ChannelCalcData* d : ch.all()) {
        d->Valc = d->Vmnt = d->Mas = 10;
        d->Vstd = 0.1;
        d->Cstd = {1, 1};
        d->Vadd = {0.1, 0.1};
        d->Cadd = {1, 1};
    }
    const TMethodRec m = ZnCd();
    auto warnings = [&](int by, bool iron) {
        return CalcDataWarnings(m, {&ch.a, &ch.b, &ch.c}, 2, by, iron);
    };
    EXPECT_TRUE(warnings(0, false).empty());
    EXPECT_TRUE(warnings(1, false).empty());
    // The standard's data matter only by standard, the addition's by addition (and the iron
    // formula, which uses the first element's addition).
    ch.b.Vstd = 0;
    ch.c.Cadd[1] = 0;
    ch.a.Cadd[0] = -1;
    const auto byStandard = warnings(0, false);
    ASSERT_EQ(byStandard.size(), 1u);
    EXPECT_EQ(byStandard[0].rfind("Канал B: Vstd = 0", 0), 0u) << byStandard[0];
    const auto byAddition = warnings(1, false);
    ASSERT_EQ(byAddition.size(), 2u);
    EXPECT_EQ(byAddition[0].rfind("Канал A: Cadd.Zn = -1", 0), 0u) << byAddition[0];
    EXPECT_EQ(byAddition[1].rfind("Канал C: Cadd.Cd = 0", 0), 0u) << byAddition[1];
    const auto iron = warnings(-1, true);
    ASSERT_EQ(iron.size(), 1u);
    EXPECT_EQ(iron[0].rfind("Канал A: Cadd.Zn", 0), 0u);
    // Neither way chosen: only the sample data.
    ch.c.Mas = 0;
    const auto neither = warnings(-1, false);
    ASSERT_EQ(neither.size(), 1u);
    EXPECT_EQ(neither[0].rfind("Канал C: Mas = 0", 0), 0u);
}
