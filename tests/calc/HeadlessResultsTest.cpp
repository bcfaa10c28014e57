#include "calc/HeadlessResults.h"
#include "calc/QualityTable.h"
#include "common/FileIO.h"
#include "common/GeneralFormat.h"
#include "common/Json.h"

#include <cmath>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace kestro;

namespace {

const std::filesystem::path kShippedTable =
    std::filesystem::path(KESTRO_TEST_FIXTURES) / "../../data/methods.csv";

// An experiment of three channels with blank, sample and addition curves for Zn and Cd: three
// repetitions of each kind plus the mean curve, peak heights scaled per channel.
struct Experiment {
    MethodState method;
    std::array<std::unique_ptr<ChannelSet>, 3> sets;

    explicit Experiment(std::array<double, 3> sampleZn) {
        method.CurMethod.Elements[0].Name.set("Zn");
        method.CurMethod.Elements[1].Name.set("Cd");
        for (int c = 0; c < 3; ++c) {
            sets[static_cast<std::size_t>(c)] = std::make_unique<ChannelSet>(c + 1, method);
            ChannelSet& s = *sets[static_cast<std::size_t>(c)];
            s.markers()[0].Visible = s.markers()[1].Visible = true;
            s.data.Valc = s.data.Vmnt = s.data.Mas = 10;
            s.data.Dim.set("мг/л");
            s.data.Cadd = {1, 1};
            s.data.Vadd = {0.1, 0.1};
            // Blank 0.1, addition one above the sample: Cx = 0.01 × (sample − 0.1).
            const double zn[4] = {0.1, 0, sampleZn[static_cast<std::size_t>(c)],
                                  sampleZn[static_cast<std::size_t>(c)] + 1};
            const double cd[4] = {0.1, 0, 0.6, 1.6};
            for (Kind kind : {kBlank, kSample, kAddition})
                for (int slot = 0; slot <= 3; ++slot) {
                    TCurve& curve = s.curve(kind, slot);
                    curve.Plot.add(-1.0, 0.0);
                    curve.Plot.add(0.0, 0.0);
                    // Repetitions spread ±0.01 around the mean curve's value.
                    const double spread = slot == 0 ? 0 : (slot - 2) * 0.01;
                    curve.Peaks[0].I = zn[kind] + spread;
                    curve.Peaks[1].I = cd[kind] + spread;
                }
        }
    }
    std::array<ChannelSet*, 3> channels() { return {sets[0].get(), sets[1].get(), sets[2].get()}; }
};

MethodsDbLoad ShippedTable() {
    return {RepeatabilityTable(ParseMethodsCsv(ReadFileBytes(kShippedTable))), {}};
}

} // namespace

TEST(HeadlessResults, ConcentrationsAndRepeatabilityOfAWholeExperiment) {
    Experiment e({1.1, 1.14, 1.12});
    ResultsOptions o;
    o.object = "Питьевая вода";
    HeadlessResults r(e.method.CurMethod, e.channels(), ShippedTable(), o);
    const CalcDlgModel& m = r.model();
    EXPECT_EQ(m.cell(1, 1), "0.01");
    EXPECT_EQ(m.cell(2, 1), "0.0104");
    EXPECT_EQ(m.cell(3, 1), "0.0102");
    // Zn in drinking water, 0.005..0.05: r 28 %, Δ 32 %; the widest pair A/B: q = 0.0102.
    EXPECT_EQ(m.cell(4, 1), "0.0029");
    EXPECT_EQ(m.cell(5, 1), "0.01±0.0033");
    EXPECT_EQ(m.verdict[0], RepeatabilityVerdict::WithinLimit);
    EXPECT_EQ(m.cell(5, 2), "0.005±0.0016");
    EXPECT_TRUE(r.warnings().empty());
    EXPECT_DOUBLE_EQ(e.sets[0]->data.Imean[kSample][0], 1.1); // the mean curves by default

    const std::string text = r.text();
    EXPECT_EQ(text.rfind(m.copyAsText(), 0), 0u) << text; // starts with the table as copied
    EXPECT_NE(text.find("Расчёт: по добавке, по высоте пика, с учётом фона, по средним кривым"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Zn: в пределах повторяемости; результат 0.01±0.0033"), std::string::npos) << text;
    EXPECT_NE(text.find("ПРОБА С ДОБАВКОЙ: I=2.1 (средняя кривая)"), std::string::npos) << text;
    const std::string json = r.json();
    EXPECT_NE(json.find("\"verdict\": \"within\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"object\": \"Питьевая вода\""), std::string::npos);
}

TEST(HeadlessResults, RepetitionsAndMedianWarning) {
    Experiment e({1.1, 1.6, 2.4});
    ResultsOptions o;
    o.object = "Питьевая вода";
    o.repetitions = true;
    HeadlessResults r(e.method.CurMethod, e.channels(), ShippedTable(), o);
    EXPECT_FALSE(r.model().cbAverage.checked);
    EXPECT_NEAR(e.sets[0]->data.Idev[kSample][0], 0.01, 1e-12); // from the three repetitions
    ASSERT_EQ(r.warnings().size(), 1u);
    EXPECT_EQ(r.warnings()[0], "Внимание: Элемент: Zn | Не выполняется условие повторяемости! | Концентрация "
                               "рассчитана по медиане.");
    EXPECT_EQ(r.model().verdict[0], RepeatabilityVerdict::Median);
    EXPECT_EQ(r.model().cell(5, 1), "0.015±0.0048"); // channel B, nearest the mean of 0.01, 0.015, 0.023
    EXPECT_NE(r.text().find(r.warnings()[0]), std::string::npos);
    EXPECT_NE(r.text().find("ПРОБА: I=1.1 ±0.01, Q=0 ±0"), std::string::npos) << r.text();
}

TEST(HeadlessResults, ChoicesTheDataDoesNotAllow) {
    Experiment e({1.1, 1.1, 1.1});
    ResultsOptions o;
    o.object = "Морская вода";
    EXPECT_THROW(HeadlessResults(e.method.CurMethod, e.channels(), ShippedTable(), o), ResultsOptionError);
    ResultsOptions std;
    std.by = 0;
    EXPECT_THROW(HeadlessResults(e.method.CurMethod, e.channels(), ShippedTable(), std), ResultsOptionError);
    // Without a table: no object is offered, the reason is reported, the results are still computed.
    HeadlessResults none(e.method.CurMethod, e.channels(),
                         {{}, "Таблица пределов повторяемости не найдена: x"}, {});
    EXPECT_EQ(none.model().objectItems.size(), 1u);
    EXPECT_EQ(none.model().cell(5, 1), "0.01");
    EXPECT_NE(none.text().find("Таблица пределов повторяемости: Таблица пределов повторяемости не найдена"),
              std::string::npos);
}

// Data that make the formula meaningless are named in the results; the result itself shows 0.
TEST(HeadlessResults, MeaninglessSampleAndAdditionDataAreWarnedAbout) {
    struct Case {
        const char* says;
        int channel; // 1..3
        void (*change)(ChannelCalcData&);
        int zeroCell; // element row whose result of that channel shows 0
    } cases[] = {
        {"Канал A: Valc = 0 (должно быть больше 0): концентрации этого канала не вычисляются", 1,
         [](ChannelCalcData& d) { d.Valc = 0; }, 1},
        {"Канал B: Vmnt = -1 (должно быть больше 0)", 2, [](ChannelCalcData& d) { d.Vmnt = -1; }, 2},
        {"Канал C: Mas = 0", 3, [](ChannelCalcData& d) { d.Mas = 0; }, 1},
        {"Канал A: Vadd.Zn = 0 (должно быть больше 0): концентрация Zn не вычисляется", 1,
         [](ChannelCalcData& d) { d.Vadd[0] = 0; }, 1},
        {"Канал B: Cadd.Cd = 0", 2, [](ChannelCalcData& d) { d.Cadd[1] = 0; }, 2},
    };
    for (const auto& c : cases) {
        Experiment e({1.1, 1.14, 1.12});
        c.change(e.sets[static_cast<std::size_t>(c.channel - 1)]->data);
        HeadlessResults r(e.method.CurMethod, e.channels(), ShippedTable(), {});
        ASSERT_EQ(r.warnings().size(), 1u) << c.says;
        EXPECT_EQ(r.warnings()[0].rfind(c.says, 0), 0u) << r.warnings()[0];
        EXPECT_EQ(r.model().cell(c.channel, c.zeroCell), "0") << c.says;
        EXPECT_NE(r.text().find(c.says), std::string::npos);
        EXPECT_NE(r.json().find(c.says), std::string::npos);
    }
}

TEST(HeadlessResults, TheControlCheckOnlyWhenItMeansSomething) {
    // An ordinary analysis: the addition's reference concentration is not what the sample holds,
    // so a verdict on it would say nothing (and said "неуд." with P in thousands of percent).
    Experiment e({1.1, 1.14, 1.12});
    for (bool asked : {false, true}) {
        ResultsOptions o;
        o.controlCheck = asked;
        HeadlessResults r(e.method.CurMethod, e.channels(), ShippedTable(), o);
        EXPECT_TRUE(r.model().check.done); // worked out as the dialog does, shown only when asked
        EXPECT_EQ(r.text().find("Поверка (Ck=0.0001)") != std::string::npos, asked) << r.text();
        EXPECT_EQ(r.text().find("Результат=") != std::string::npos, asked) << r.text();
        EXPECT_EQ(r.json().find("\"controlCheck\": null") != std::string::npos, !asked) << r.json();
    }
}

TEST(HeadlessResults, TheTextSpeaksOneLanguage) {
    // Every label in the dialog's language: the only Latin words are element names and the
    // statistics' symbols.
    Experiment e({1.1, 1.6, 2.4});
    const std::vector<std::string> symbols = {
        "Zn",  "Cd",   "Cx",   "Ck",   "X1",   "X2",   "X3",   "Xsr", "Sx", "Epsilon", "Theta", "Ssum", "k",
        "Delta", "P",  "P0",   "I",    "Q",    "U",    "u",    "uc",  "LOD", "LOQ", "S0", "Sadd", "Sstd",
        "Cadd", "Cstd", "Vadd", "Vstd", "Vmnt", "Valc", "Mas",
        "A",    "B",    "C",    "ABC"}; // the channels' letters (alone and all three)
    struct Case {
        const char* what;
        ResultsOptions options;
    } cases[] = {
        {"defaults", {}},
        {"repetitions, area, no blank, an object, the control check, the budgets", [] {
             ResultsOptions o;
             o.repetitions = o.area = o.noBlank = o.controlCheck = o.budget = true;
             o.object = "Питьевая вода";
             return o;
         }()},
    };
    for (const auto& c : cases) {
        HeadlessResults r(e.method.CurMethod, e.channels(), ShippedTable(), c.options);
        const std::string text = r.text();
        EXPECT_NE(text.find("Неопределённость (k = 2)"), std::string::npos) << c.what;
        std::string word;
        for (std::size_t i = 0; i <= text.size(); ++i) {
            const char ch = i < text.size() ? text[i] : ' ';
            if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (!word.empty() && ch >= '0' && ch <= '9')) {
                word += ch;
                continue;
            }
            const bool exponent = !word.empty() && word[0] == 'E' && word.find_first_not_of("0123456789", 1) == std::string::npos;
            if (!word.empty() && !exponent)
                EXPECT_NE(std::find(symbols.begin(), symbols.end(), word), symbols.end())
                    << c.what << ": \"" << word << "\" in\n"
                    << text;
            word.clear();
        }
    }
}

// Beside the table: the uncertainty of every channel result and final result, the limits from
// the blank's spread, and no number where the formula gives none.
TEST(HeadlessResults, UncertaintyAndLimitsBesideTheTable) {
    Experiment e({1.1, 1.14, 1.12});
    // Cd in channel C: the addition no higher than the sample, nothing can be computed.
    for (int slot = 0; slot <= 3; ++slot)
        e.sets[2]->curve(kAddition, slot).Peaks[1].I = 0.6;
    HeadlessResults r(e.method.CurMethod, e.channels(), {}, {});
    const CalcDlgModel& m = r.model();

    // Zn, channel A: Cx = 0.01 from the mean curves; each kind's three repetitions spread with
    // s = 0.01, so u = 0.01/√3 for S0, Sx and Sadd (sensitivities 0.01, 0.02, 0.01); the default
    // tolerances: Cadd 2 % (k = 2), Vadd 1.5 %, Vmnt 0.5 %, Valc 1 %, Mas 0.5 % (rectangular).
    const ChannelQuality& a = m.quality.channels[0][0];
    ASSERT_TRUE(a.u);
    EXPECT_DOUBLE_EQ(a.u->cx, 0.01);
    const double signals = (0.02 * 0.02 + 0.01 * 0.01 + 0.01 * 0.01) * 1e-4 / 3;
    const double preparation = std::pow(0.01 * 0.01, 2) + (std::pow(0.01 * 0.015, 2) + 2 * std::pow(0.01 * 0.005, 2) +
                                                           std::pow(0.01 * 0.01, 2)) / 3;
    EXPECT_NEAR(a.u->U, 2 * std::sqrt(signals + preparation), 1e-12);
    // The blank's spread s = 0.01 over 0.01 of concentration per unit of signal.
    ASSERT_TRUE(a.limits);
    EXPECT_TRUE(a.limits->fromBlank);
    EXPECT_NEAR(a.limits->lod, 0.0003, 1e-15);
    EXPECT_NEAR(a.limits->loq, 0.001, 1e-15);

    const ChannelQuality& cdC = m.quality.channels[2][1];
    EXPECT_FALSE(cdC.u);
    EXPECT_FALSE(cdC.limits);
    EXPECT_EQ(m.quality.elements[0].used, "ABC");
    EXPECT_EQ(m.quality.elements[1].used, "AB");
    ASSERT_TRUE(m.quality.elements[1].result);
    EXPECT_DOUBLE_EQ(m.quality.elements[1].result->value, 0.005);
    EXPECT_EQ(m.finalUncertaintyText(0), FormatGeneral(m.quality.elements[0].result->U, 2));
    EXPECT_EQ(m.finalUncertaintyText(5), "");

    const std::string json = r.json();
    EXPECT_NE(json.find("\"channel\": \"C\", \"Cx\": [0.0102, 0]"), std::string::npos) << json;
    const auto c = json.find("\"channel\": \"C\"");
    const std::string channelC = json.substr(c, json.find('}', c) - c);
    EXPECT_NE(channelC.find(", null], \"LOD\": ["), std::string::npos) << channelC;
    EXPECT_NE(channelC.find(", null], \"LOQ\": ["), std::string::npos) << channelC;
    EXPECT_EQ(json.find("nan"), std::string::npos);
    EXPECT_EQ(json.find("inf"), std::string::npos);
    EXPECT_NE(json.find("\"U\": " + JsonNumber(m.quality.elements[0].result->U)), std::string::npos) << json;
    // Nothing above changed the table the dialog shows.
    EXPECT_EQ(m.cell(5, 1), "0.01");
}

// The uncertainty panel's rows: the result with its U, below the LOQ shown as "< LOQ", the
// recovery of a control sample against its range, and the budget of an element.
TEST(HeadlessResults, QualityPanelRowsAndBudget) {
    Experiment e({1.1, 1.14, 1.12});
    // Cd only just above the blank: below its quantification limit.
    for (auto& set : e.sets)
        for (int slot = 0; slot <= 3; ++slot)
            set->curve(kSample, slot).Peaks[1].I = 0.15 + (slot == 0 ? 0 : (slot - 2) * 0.01);
    ResultsOptions o;
    o.object = "Питьевая вода";
    o.controls = ControlSamples::parse("[Питьевая вода]\nRange=90..110\nZn=0.0102\nCd=0.006\n");
    HeadlessResults r(e.method.CurMethod, e.channels(), ShippedTable(), o);
    const auto rows = QualityRows(r.model());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].element, "Zn");
    EXPECT_EQ(rows[0].result, "0.01020 ± 0.00050"); // U rounded to two digits, the result to its place
    EXPECT_FALSE(rows[0].relative.empty());
    EXPECT_EQ(rows[0].recoveryState, RecoveryState::Within);
    EXPECT_EQ(rows[0].recovery, "100");
    EXPECT_EQ(rows[0].range, "90..110");
    EXPECT_EQ(rows[0].used.size(), 2u);
    // Cd: (0.15 − 0.1)/(1.6 − 0.15) × 0.01 = 0.000345 against an LOQ of 10 × 0.01 × 0.01/1.45.
    EXPECT_TRUE(rows[1].belowLoq);
    EXPECT_EQ(rows[1].result, "< 0.00069");
    EXPECT_EQ(rows[1].loq, "0.00069");
    EXPECT_EQ(rows[1].recoveryState, RecoveryState::Outside);
    EXPECT_NE(r.json().find("\"belowLOQ\": true"), std::string::npos);

    const auto budget = BudgetRows(r.model(), 0);
    ASSERT_EQ(budget.size(), 8u);
    EXPECT_EQ(budget[0].symbol, "Sx");
    EXPECT_EQ(budget[2].symbol, "Sadd");
    for (std::size_t c = 0; c < 3; ++c) {
        double sum = 0;
        for (const auto& b : budget)
            sum += b.share[c].value_or(0);
        EXPECT_NEAR(sum, 100, 1e-9) << c;
    }
    EXPECT_NEAR(*budget[3].relativeU[0], 1.0, 1e-12); // Cadd: 2 % at k = 2
    EXPECT_TRUE(BudgetRows(r.model(), 5).empty());
}
