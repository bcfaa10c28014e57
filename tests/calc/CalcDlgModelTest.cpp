#include "calc/CalcDlgModel.h"

#include <gtest/gtest.h>
#include <functional>

using namespace kestro;

namespace {

// Three channels whose results are set directly: with every sample parameter 1, no blank and the
// addition signal one above the sample signal, the addition formula gives Cx = sample signal.
struct Dlg {
    TMethodRec method = TMethodRec::zeroed();
    std::array<ChannelCalcData, 3> data{};
    std::array<ChannelPeaks, 3> peaks{};
    ScriptedPrompts prompts;
    CalcDlgModel model{prompts};

    explicit Dlg(std::vector<const char*> elements = {"Zn", "Cd"}) {
        for (std::size_t j = 0; j < elements.size(); ++j)
            method.Elements[j].Name.set(elements[j]);
        for (auto& d : data) {
            d.Valc = d.Vmnt = d.Mas = 1;
            d.Cadd.fill(1);
            d.Vadd.fill(1);
            d.Dim.set("мг/л");
        }
        for (auto& p : peaks)
            for (Kind kind : {kBlank, kSample, kAddition})
                p.curves[kind][0].pointCount = p.curves[kind][1].pointCount = 10;
        bindAll(static_cast<int>(elements.size()));
    }
    void bindAll(int markers, bool minimisedC = false) {
        std::array<CalcChannel, 3> ch;
        for (std::size_t c = 0; c < 3; ++c)
            ch[c] = {&data[c], &peaks[c], markers, minimisedC && c == 2};
        model.bind(&method, ch, 0);
    }
    // Result of channel c (0..2) for element slot j, through the mean curves.
    void result(int c, int j, double x) {
        peaks[static_cast<std::size_t>(c)].curves[kSample][0].I[static_cast<std::size_t>(j)] = x;
        peaks[static_cast<std::size_t>(c)].curves[kAddition][0].I[static_cast<std::size_t>(j)] = x + 1;
    }
    void results(int j, double a, double b, double c) {
        result(0, j, a);
        result(1, j, b);
        result(2, j, c);
    }
    void table(std::vector<RepeatabilityRow> rows) { model.setTable(RepeatabilityTable(std::move(rows))); }
    void chooseObject(const std::string& name) {
        for (std::size_t i = 0; i < model.objectItems.size(); ++i)
            if (model.objectItems[i] == name) return model.cbObjectsChange(static_cast<int>(i));
        FAIL() << name;
    }
};

// r% 5 and Δ% 10 in the range 0.5..2 that holds the pairs of the examples.
RepeatabilityRow Limits(const char* element, const char* object = "Питьевая вода") {
    RepeatabilityRow r;
    r.Element = element;
    r.Object = object;
    r.c = {0.1, 0.5, 2, 5, 10};
    r.d = {10, 5, 3, 2};
    r.delta = {20, 10, 6, 4};
    return r;
}

} // namespace

TEST(CalcDlgModel, FormShowOptionsFollowChannelA) {
    Dlg t;
    t.model.formShow();
    EXPECT_TRUE(t.model.cbFone.checked);
    EXPECT_EQ(t.model.rgStd.itemIndex, 1);
    EXPECT_TRUE(t.model.btnAddEnabled);
    EXPECT_FALSE(t.model.btnStdEnabled);
    EXPECT_FALSE(t.model.rgStd.enabled); // no channel has standard curves
    EXPECT_EQ(t.model.Ne, 2);
    EXPECT_EQ(t.model.rowCount(), 4);
    EXPECT_EQ(t.model.cell(4, 0), "Предел \rповторяемости");
    EXPECT_EQ(t.model.cell(2, 0), "Канал B");
    EXPECT_EQ(t.model.units.text(), "Концентрации определяемых элементов в мг/дм³");

    // Standard only in channel A, addition in channel B: standard chosen, the choice stays open.
    Dlg s;
    for (auto& p : s.peaks)
        p.curves[kBlank][1].pointCount = 0;
    s.peaks[0].curves[kAddition][1].pointCount = 0;
    s.peaks[0].curves[kStandard][1].pointCount = 10;
    s.model.formShow();
    EXPECT_FALSE(s.model.cbFone.checked);
    EXPECT_EQ(s.model.rgStd.itemIndex, 0);
    EXPECT_TRUE(s.model.btnStdEnabled);
    EXPECT_FALSE(s.model.btnAddEnabled);
    EXPECT_TRUE(s.model.rgStd.enabled);
}

TEST(CalcDlgModel, FirstPassMeanDeviationAndSelectionToggling) {
    Dlg t;
    t.results(0, 1.0, 1.2, 0.0); // channel C gives nothing
    t.results(1, 0.5, 0.5, 0.5);
    t.model.formShow();
    EXPECT_EQ(t.model.cell(1, 1), "1");
    EXPECT_EQ(t.model.cell(2, 1), "1.2");
    EXPECT_EQ(t.model.cell(3, 1), "0");
    EXPECT_EQ(t.model.cell(5, 1), "1.1"); // zero results are left out of the mean
    EXPECT_EQ(t.model.cell(4, 1), "0.14");
    EXPECT_EQ(t.model.cell(4, 2), "0"); // deviation below 1e-4
    EXPECT_EQ(t.model.cell(5, 2), "0.5");

    t.model.mouseDown(2, 1); // channel B out
    EXPECT_FALSE(t.model.cellUsed(2, 1));
    EXPECT_EQ(t.model.cell(5, 1), "1");
    EXPECT_EQ(t.model.cell(4, 1), "0"); // a single value has no deviation
    t.model.mouseDown(1, 1);            // and A: nothing left
    EXPECT_EQ(t.model.cell(5, 1), "0");
    t.model.mouseDown(2, 1, false); // right button: nothing happens
    EXPECT_FALSE(t.model.cellUsed(2, 1));
    t.model.mouseDown(2, 1);
    EXPECT_TRUE(t.model.cellUsed(2, 1));
    EXPECT_EQ(t.model.cell(5, 1), "1.2");
}

TEST(CalcDlgModel, MinimisedChannelsStartUnused) {
    Dlg t;
    t.bindAll(2, true);
    t.results(0, 1.0, 1.2, 3.0);
    t.model.formShow();
    EXPECT_FALSE(t.model.cellUsed(3, 1));
    EXPECT_EQ(t.model.cell(5, 1), "1.1");
}

TEST(CalcDlgModel, PairWithinTheLimit) {
    Dlg t;
    t.table({Limits("Zn")});
    t.results(0, 1.00, 1.04, 0);
    t.model.formShow();
    t.chooseObject("Питьевая вода");
    // q = 1.02, r = 5% of q = 0.051, |1.00 − 1.04| = 0.04 is within; Δ = 10% of q.
    EXPECT_EQ(t.model.cell(4, 1), "0.051");
    EXPECT_EQ(t.model.cell(5, 1), "1±0.1");
    EXPECT_EQ(t.model.verdict[0], RepeatabilityVerdict::WithinLimit);
    EXPECT_TRUE(t.prompts.asked.empty());
}

TEST(CalcDlgModel, TheWidestPairWithinTheLimitIsReported) {
    Dlg t;
    t.table({Limits("Zn")});
    // All three pairs are within 5%: A/B differs most (0.04), so A and B are used, not the closest.
    t.results(0, 1.00, 1.04, 1.02);
    t.model.formShow();
    t.chooseObject("Питьевая вода");
    EXPECT_TRUE(t.model.cellUsed(1, 1));
    EXPECT_TRUE(t.model.cellUsed(2, 1));
    EXPECT_FALSE(t.model.cellUsed(3, 1));
    EXPECT_EQ(t.model.cell(5, 1), "1±0.1");
    EXPECT_EQ(t.model.cell(4, 1), "0.051");
}

TEST(CalcDlgModel, NoPairWithinTheLimitFallsBackToTheMedianWithAWarning) {
    Dlg t({"Zn", "Cd"});
    t.table({Limits("Zn")});
    t.results(0, 1.0, 1.5, 1.2);
    t.results(1, 0.7, 0.7, 0.7);
    t.model.formShow();
    t.chooseObject("Питьевая вода");
    ASSERT_EQ(t.prompts.asked.size(), 1u);
    EXPECT_EQ(t.prompts.asked[0].title, "Внимание");
    EXPECT_EQ(t.prompts.asked[0].text,
              "Элемент: Zn\nНе выполняется условие повторяемости!\nКонцентрация рассчитана по медиане.");
    // Mean 1.233: channel C is nearest; its result with 10% uncertainty.
    EXPECT_FALSE(t.model.cellUsed(1, 1));
    EXPECT_FALSE(t.model.cellUsed(2, 1));
    EXPECT_TRUE(t.model.cellUsed(3, 1));
    EXPECT_EQ(t.model.cell(5, 1), "1.2±0.12");
    EXPECT_EQ(t.model.cell(4, 1), "Нет");
    EXPECT_EQ(t.model.verdict[0], RepeatabilityVerdict::Median);
    // Cd has no row for the object: equal results are within the zero limit and read q ± 0.
    EXPECT_EQ(t.model.cell(5, 2), "0.7±0");
    EXPECT_EQ(t.model.cell(4, 2), "0");
}

TEST(CalcDlgModel, MedianNeverReportsAChannelWithoutResult) {
    Dlg t({"Zn"});
    t.table({Limits("Zn")});
    // Distances to the mean 1: A 1, B 1, C 0 -> C; with A 0, B 2, C 1 -> C again.
    t.results(0, 0, 2.0, 1.0);
    t.model.formShow();
    t.chooseObject("Питьевая вода");
    EXPECT_EQ(t.model.cell(5, 1), "1±0.1");
    t.results(0, 0, 1.0, 2.0); // mean 1: A 1, B 0, C 1 -> B
    t.model.recalc();
    EXPECT_EQ(t.model.cell(5, 1), "1±0.1");
    EXPECT_TRUE(t.model.cellUsed(2, 1));
}

TEST(CalcDlgModel, OnePositiveChannelIsAnAlertNotAMessage) {
    Dlg t({"Zn", "Cd"});
    t.table({Limits("Zn"), Limits("Cd")});
    t.results(0, 0.8, 0, 0);
    t.results(1, 1.0, 1.0, 1.0);
    t.model.formShow();
    t.chooseObject("Питьевая вода");
    EXPECT_TRUE(t.prompts.asked.empty());
    EXPECT_EQ(t.model.errorEl, std::vector<std::string>{"Zn"});
    EXPECT_TRUE(t.model.rowHasAlert(1));
    EXPECT_FALSE(t.model.rowHasAlert(2));
    EXPECT_TRUE(t.model.alertPanelVisible());
    EXPECT_EQ(t.model.cell(4, 1), "Нет");
    EXPECT_EQ(t.model.cell(5, 1), "0.8"); // the first pass stays
    EXPECT_EQ(t.model.verdict[0], RepeatabilityVerdict::TooFewResults);

    t.model.cbObjectsChange(0); // no object: no repeatability pass, no alert
    EXPECT_FALSE(t.model.alertPanelVisible());
}

TEST(CalcDlgModel, ObjectsListAndTableErrorToldOnce) {
    Dlg t({"Zn", "Cd"});
    t.table({Limits("Zn", "Питьевая вода"), Limits("Cd", "Питьевая вода"), Limits("Zn", "Сточная вода"),
             Limits("Pb", "Пищевые продукты")});
    t.model.formShow();
    const std::vector<std::string> items = {"( Нет )", "Питьевая вода", "Сточная вода", "Питьевая вода"};
    EXPECT_EQ(t.model.objectItems, items);
    EXPECT_EQ(t.model.objectIndex, 0);

    Dlg broken;
    broken.model.setTable({}, "Таблица пределов повторяемости не найдена: Archive/methods.mdb");
    broken.model.formShow();
    broken.model.formShow();
    EXPECT_EQ(broken.model.objectItems, std::vector<std::string>{"( Нет )"});
    ASSERT_EQ(broken.prompts.asked.size(), 1u);
    EXPECT_NE(broken.prompts.asked[0].text.find("не найдена"), std::string::npos);
}

TEST(CalcDlgModel, ChoosingAnObjectSelectsEveryChannelAgain) {
    Dlg t;
    t.results(0, 1.0, 1.2, 1.1);
    t.model.formShow();
    t.model.mouseDown(1, 1);
    t.model.mouseDown(2, 2);
    t.model.cbObjectsChange(0);
    for (int c = 1; c <= 3; ++c)
        for (int row = 1; row <= 2; ++row)
            EXPECT_TRUE(t.model.cellUsed(c, row)) << c << "," << row;
}

TEST(CalcDlgModel, OptionsRecalculate) {
    Dlg t({"Zn"});
    // Blank 0.1 under every channel: with the blank, Cx = 1.1 − 0.1 = 1.0.
    for (auto& p : t.peaks)
        p.curves[kBlank][0].I[0] = 0.1;
    t.results(0, 1.1, 1.1, 1.1);
    t.model.formShow();
    EXPECT_EQ(t.model.cell(1, 1), "1");
    t.model.setFone(false);
    EXPECT_EQ(t.model.cell(1, 1), "1.1");
    // By area the mean curves' areas count (all 0 here, so nothing is computed).
    t.model.setArea(1);
    EXPECT_EQ(t.model.cell(1, 1), "0");
    t.model.setArea(0);
    // Repetitions instead of the mean curves: two repetitions 1.0 and 1.2 with additions 2.0 and 2.2.
    for (auto& p : t.peaks) {
        p.curves[kSample][1].I[0] = 1.0;
        p.curves[kSample][2] = p.curves[kSample][1];
        p.curves[kSample][2].I[0] = 1.2;
        p.curves[kAddition][1].I[0] = 2.0;
        p.curves[kAddition][2] = p.curves[kAddition][1];
        p.curves[kAddition][2].I[0] = 2.2;
    }
    t.model.setAverage(false);
    EXPECT_EQ(t.model.cell(1, 1), "1.1");
    EXPECT_DOUBLE_EQ(t.data[0].Imean[kSample][0], 1.1);
    EXPECT_NEAR(t.data[0].Idev[kSample][0], 0.141421356, 1e-9);
}

TEST(CalcDlgModel, IronByThePlateauCurrents) {
    Dlg t({"Fe"});
    t.method.Sweeps[0].Technique = static_cast<std::uint8_t>(Technique::LV);
    t.method.Sweeps[0].Active = 1;
    // Plateaus: blank 0.1, sample 1.1, addition 2.1 in channels A and B; channel C's addition
    // equals its sample, which cannot be computed.
    for (int c = 0; c < 3; ++c) {
        auto& p = t.peaks[static_cast<std::size_t>(c)];
        for (Kind kind : {kBlank, kSample, kAddition}) {
            double level = kind == kBlank ? 0.1 : kind == kSample ? 1.1 : (c == 2 ? 1.1 : 2.1);
            for (int k = 0; k <= 20; ++k) {
                p.meanPoints[kind].x.push_back(k);
                p.meanPoints[kind].y.push_back(level);
            }
        }
    }
    t.model.formShow();
    EXPECT_TRUE(t.model.iron);
    EXPECT_FALSE(t.model.rgArea.enabled);
    EXPECT_FALSE(t.model.rgStd.enabled);
    EXPECT_FALSE(t.model.cbFone.enabled);
    EXPECT_FALSE(t.model.cbAverage.enabled);
    EXPECT_EQ(t.model.cell(1, 1), "1"); // (1.1 − 0.1) × 1 / (2.1 − 1.1)
    EXPECT_EQ(t.model.cell(3, 1), "—");
    EXPECT_EQ(t.model.ResC[3][0], 0);
    EXPECT_EQ(t.model.cell(5, 1), "1");
    EXPECT_FALSE(t.model.check.done); // a result cell that is not a number stops the check
}

TEST(CalcDlgModel, CopyAsTextLeavesTheHiddenColumnOut) {
    Dlg t({"Zn"});
    t.results(0, 1.0, 1.2, 0.0);
    t.model.formShow();
    const std::string noObject = "Элемент\tКанал A\tКанал B\tКанал C\tРезультат\r\n"
                                 "Zn     \t1      \t1.2    \t0      \t1.1\r\n"
                                 "       \t       \t       \t       \t\r\n";
    EXPECT_EQ(t.model.copyAsText(), noObject);

    t.table({Limits("Zn")});
    t.model.formShow();
    t.chooseObject("Питьевая вода");
    // The header's line break counts in the column width (21) and is removed from the text; the
    // pair A/B fails the limit, A is nearest the mean of the three.
    const std::string withObject = "Элемент\tКанал A\tКанал B\tКанал C\tПредел повторяемости \tРезультат\r\n"
                                   "Zn     \t1      \t1.2    \t0      \tНет                  \t1±0.1\r\n"
                                   "       \t       \t       \t       \t                     \t\r\n";
    EXPECT_EQ(t.model.copyAsText(), withObject);
}

TEST(CalcDlgModel, ColumnWidthsSizedToTheirContents) {
    // The grid of the dialog: 559 pixels, where the fixed rule gave the element column 49.
    struct Case {
        const char* what;
        bool object;
        std::array<int, 6> need;
    } cases[] = {
        {"element and limit headers wider than their share", true, {72, 70, 70, 70, 112, 118}},
        {"no object: the limit column stays hidden", false, {72, 70, 70, 70, 112, 118}},
        {"narrow texts: the fixed rule", true, {20, 20, 20, 20, 20, 20}},
    };
    for (const auto& c : cases) {
        const auto fixed = ResultColumnWidths(559, c.object);
        const auto w = ResultColumnWidths(559, c.object, c.need);
        int sum = 0, fixedSum = 0;
        for (std::size_t i = 0; i < w.size(); ++i) {
            sum += w[i];
            fixedSum += fixed[i];
            if (fixed[i] == 0)
                EXPECT_EQ(w[i], 0) << c.what << " " << i;
            else
                EXPECT_GE(w[i], c.need[i]) << c.what << " " << i;
        }
        EXPECT_EQ(sum, fixedSum) << c.what; // the same grid width
        if (c.need[0] == 20) EXPECT_EQ(w, fixed) << c.what;
    }
    // Texts wider than the grid: each column as wide as its text.
    const std::array<int, 6> wide{150, 150, 150, 150, 150, 150};
    EXPECT_EQ(ResultColumnWidths(559, true, wide), wide);
}

TEST(CalcDlgModel, ColumnWidths) {
    EXPECT_EQ(ResultColumnWidths(600, true), (std::array<int, 6>{48, 97, 97, 97, 97, 156}));
    EXPECT_EQ(ResultColumnWidths(600, false), (std::array<int, 6>{48, 97, 97, 97, 0, 253}));
    EXPECT_EQ(ResultGridHeight(24, 4), 50 + 100 + 1);
    EXPECT_EQ(ResultDialogHeight(60, 151), 451);
}

TEST(CalcDlgModel, UnitsText) {
    EXPECT_EQ(ShowUnits("мг/л").text(), "Концентрации определяемых элементов в мг/дм³");
    EXPECT_TRUE(ShowUnits("мг/л").raised3);
    EXPECT_EQ(ShowUnits("мг/кг").text(), "Концентрации определяемых элементов в мг/кг");
    EXPECT_EQ(ShowUnits("").text(), "Концентрации определяемых элементов в ");
}

TEST(CalcDlgModel, ControlCheckVerdictAtTwentyPercent) {
    struct Case {
        double x;
        const char* shown;
        int er1;
        const char* verdict;
    } cases[] = {{1.2, "1.2", 20, "Результат=уд."}, {1.21, "1.21", 21, "Результат=неуд."}};
    for (const auto& c : cases) {
        Dlg t({"Cd"});
        t.results(0, c.x, c.x, c.x); // equal results: the total error is the bias
        t.model.formShow();
        const ControlCheckResult& r = t.model.check;
        ASSERT_TRUE(r.done) << c.x;
        EXPECT_EQ(r.Ck, 1);
        EXPECT_EQ(r.Er1, c.er1);
        ASSERT_EQ(r.memo.size(), 13u);
        EXPECT_EQ(r.memo[0], std::string("X1=") + c.shown);
        EXPECT_EQ(r.memo[10], "P,%=" + std::to_string(c.er1));
        EXPECT_EQ(r.memo[12], c.verdict);
    }
    Dlg none({"Cd"});
    none.data[0].Cadd[0] = 0; // no reference concentration: nothing is computed
    none.results(0, 1, 1, 1);
    none.model.formShow();
    EXPECT_FALSE(none.model.check.done);
    EXPECT_TRUE(none.model.check.memo.empty());
}

TEST(CalcDlgModel, HugeResultsNeverShowInfinity) {
    Dlg t({"Zn"});
    t.table({Limits("Zn")});
    t.results(0, 1, 1, 0);
    t.data[0].Cadd[0] = t.data[1].Cadd[0] = 1.7e308; // their sum overflows a double
    t.model.formShow();
    t.chooseObject("Питьевая вода");
    EXPECT_EQ(t.model.cell(1, 1), "1.7E308");
    EXPECT_EQ(t.model.cell(5, 1), "1.7E308±6.8E306"); // above the last range: the last Δ
    for (const auto& row : t.model.cells())
        for (const auto& text : row)
            EXPECT_EQ(text.find("INF"), std::string::npos) << text;
}

TEST(CalcDlgModel, AChannelWithoutAUsableSignalShowsNoResult) {
    // Channel A loses its signal in the way each case says; B and C keep 1.0 and 1.2. The stale
    // peak values left in A's curves must not give a result.
    struct Case {
        const char* what;
        bool meanCurves;
        std::function<void(ChannelPeaks&)> damage;
    } cases[] = {
        {"sample mean curve emptied (every repetition excluded)", true,
         [](ChannelPeaks& p) {
             p.curves[kSample][0].pointCount = 0;
             p.curves[kSample][1].grayed = true;
         }},
        {"addition mean curve excluded", true, [](ChannelPeaks& p) { p.curves[kAddition][0].grayed = true; }},
        {"every sample repetition excluded, by repetitions", false,
         [](ChannelPeaks& p) { p.curves[kSample][1].grayed = true; }},
        {"no sample recorded", true,
         [](ChannelPeaks& p) { p.curves[kSample][0].pointCount = p.curves[kSample][1].pointCount = 0; }},
    };
    for (const auto& c : cases) {
        Dlg t({"Zn"});
        t.results(0, 0.0505, 1.0, 1.2);
        for (auto& p : t.peaks) { // the repetitions carry the same values as the mean curves
            p.curves[kSample][1].I = p.curves[kSample][0].I;
            p.curves[kAddition][1].I = p.curves[kAddition][0].I;
        }
        c.damage(t.peaks[0]);
        t.model.formShow();
        t.model.setAverage(c.meanCurves);
        EXPECT_EQ(t.model.cell(1, 1), "—") << c.what;
        EXPECT_EQ(t.model.ResC[1][0], 0) << c.what;
        EXPECT_EQ(t.model.cell(2, 1), "1") << c.what;
        EXPECT_EQ(t.model.cell(5, 1), "1.1") << c.what; // the mean of B and C only
    }
}

TEST(CalcDlgModel, AKindWhoseFirstRepetitionWasSkippedStillHasData) {
    // The first repetition of every kind was skipped; repetitions 2 and 3 were recorded.
    for (bool meanCurves : {true, false}) {
        Dlg t({"Zn"});
        t.results(0, 1.0, 1.2, 1.4);
        for (auto& p : t.peaks)
            for (Kind kind : {kBlank, kSample, kAddition}) {
                auto& reps = p.curves[kind];
                reps[2] = reps[3] = reps[0]; // the values of the mean curve
                reps[1].pointCount = 0;
            }
        t.model.formShow();
        t.model.setAverage(meanCurves);
        EXPECT_TRUE(t.model.cbFone.checked) << meanCurves;
        EXPECT_EQ(t.model.rgStd.itemIndex, 1) << meanCurves; // by addition
        EXPECT_TRUE(t.model.btnAddEnabled) << meanCurves;
        EXPECT_EQ(t.model.cell(1, 1), "1") << meanCurves;
        EXPECT_EQ(t.model.cell(3, 1), "1.4") << meanCurves;
    }
}
