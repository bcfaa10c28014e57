// The analysis protocol of a real analysis (an archive recorded by "kestro analyse" on the
// simulator: Zn 0.05, Cd 0.005, Pb 0.01, Cu 0.02 mg/l), written into every shipped template and
// read back by LibreOffice as a user's word processor reads it.
#include "archive/ArchiveStore.h"
#include "calc/HeadlessResults.h"
#include "common/FileIO.h"
#include "reports/AnalysisProtocol.h"
#include "support/DocumentTools.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace kestro;
using namespace kestro::test;
namespace fs = std::filesystem;

namespace {

// Both folders come from build definitions: the test fixtures, and the built program's folder
// where the shipped templates lie.
const fs::path kFixtures(KESTRO_TEST_FIXTURES);
const fs::path kProgramFolder(KESTRO_BIN_DIR);

// One archived analysis, loaded into an experiment and evaluated headlessly with the repeatability
// table from methods.csv. The object given in the options decides whether the results carry an
// uncertainty.
struct RealAnalysis {
    MethodState ms;
    Experiment e{ms};
    std::unique_ptr<HeadlessResults> results;

    explicit RealAnalysis(const std::string& object) {
        LoadExperiment(e, ReadArchiveBytes(ReadFileBytes(kFixtures / "calc_ui" / "water-three-channels.dat")),
                       "water-three-channels.dat");
        ResultsOptions o;
        o.object = object;
        results = std::make_unique<HeadlessResults>(
            ms.CurMethod, std::array<ChannelSet*, 3>{&e.channel(1), &e.channel(2), &e.channel(3)},
            MethodsDbLoad{RepeatabilityTable(ParseMethodsCsv(ReadFileBytes(kFixtures / "../../data/methods.csv"))), {}},
            o);
    }
    ProtocolFields fields() const {
        // The date is passed in fixed, so the fields can be compared to exact text.
        return ProtocolFieldsOf(ms.CurMethod, results->model(), e.conditions, "13.12.2026");
    }
};

// How many times the text holds the piece.
int Count(const std::string& text, const std::string& piece) {
    int n = 0;
    // Searching on from at + 1 counts overlapping occurrences: "aa" occurs twice in "aaa".
    for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++n;
    return n;
}

} // namespace

TEST(AnalysisProtocol, FieldsOfARealAnalysis) {
    RealAnalysis a("Питьевая вода");
    const ProtocolFields f = a.fields();
    EXPECT_EQ(f.date, "13.12.2026");
    EXPECT_EQ(f.object, "Питьевая вода");
    EXPECT_EQ(f.temperature, std::to_string(a.e.conditions.Temperature));
    EXPECT_EQ(f.pressure, std::to_string(a.e.conditions.Pressure));
    EXPECT_EQ(f.humidity, std::to_string(a.e.conditions.Humidity));
    ASSERT_EQ(f.elements.size(), 4u);
    const char* names[] = {"Zn", "Cd", "Pb", "Cu"};
    const double truth[] = {0.05, 0.005, 0.01, 0.02};
    for (std::size_t j = 0; j < 4; ++j) {
        EXPECT_EQ(f.elements[j].name, names[j]);
        // An element's result is row 5 of its column j + 1 in the results model, and its u is the
        // model's final uncertainty text. u must be below the truth, and the result within 5 % of
        // it: 0.05 ± 0.0025 for Zn.
        EXPECT_EQ(f.elements[j].result, a.results->model().cell(5, static_cast<int>(j) + 1));
        EXPECT_EQ(f.elements[j].u, a.results->model().finalUncertaintyText(static_cast<int>(j)));
        ASSERT_FALSE(f.elements[j].u.empty());
        EXPECT_GT(std::stod(f.elements[j].u), 0);
        EXPECT_LT(std::stod(f.elements[j].u), truth[j]);
        // "X±Δ" with X the analysis' truth.
        ASSERT_NE(f.elements[j].result.find("±"), std::string::npos) << f.elements[j].result;
        EXPECT_NEAR(std::stod(f.elements[j].result), truth[j], 0.05 * truth[j]) << f.elements[j].result;
    }
    // Without an object the results are the channel means and "#document" reads "( Нет )".
    RealAnalysis none("");
    EXPECT_EQ(none.fields().object, "");
    EXPECT_EQ(ProtocolPlaceholders(none.fields())[6].value, "( Нет )");
    EXPECT_EQ(none.fields().elements[0].result.find("±"), std::string::npos);
}

TEST(AnalysisProtocol, EveryShippedTemplateReadsBackInLibreOffice) {
    RealAnalysis a("Питьевая вода");
    const ProtocolFields real = a.fields();
    TempDir dir;
    std::vector<fs::path> written;
    std::vector<ProtocolFields> used;
    // Templates for 0 to 6 elements are filled. The fields are cut to min(n, 4) real elements, and
    // n = 5 and 6 add Hg and As with result "0" and no uncertainty, so each template gets exactly
    // n elements.
    for (int n = 0; n <= 6; ++n) {
        ProtocolFields f = real;
        f.elements.resize(static_cast<std::size_t>(std::min(n, 4)));
        // Methods of five and six elements: two more of the simulator's elements, not determined.
        for (int k = 4; k < n; ++k)
            f.elements.push_back({k == 4 ? "Hg" : "As", "0", ""});
        written.push_back(dir / ("n" + std::to_string(n) + ".rtf"));
        WriteProtocol(kProgramFolder / ProtocolTemplateName(n), written.back(), f);
        used.push_back(f);
    }
    // An object name and a date that would break a document if they were not escaped.
    ProtocolFields hostile = real;
    hostile.object = "Сток {цех №2} \\par\\b C:\\путь\\ Δ";
    hostile.date = "}}}{\\rtf1";
    // The hostile fields go into the four-element template and are written last, so their text is
    // texts.back().
    written.push_back(dir / "hostile.rtf");
    WriteProtocol(kProgramFolder / ProtocolTemplateName(4), written.back(), hostile);

    // One call converts every written file and returns the texts in the order of written.
    const std::vector<std::string> texts = RtfToText(written);
    for (int n = 0; n <= 6; ++n) {
        const std::string& t = texts[static_cast<std::size_t>(n)];
        SCOPED_TRACE("Protocol" + std::to_string(n) + ".rtf:\n" + t);
        ASSERT_FALSE(t.empty());
        for (const char* fixed : {"ИСПЫТАТЕЛЬНАЯ ЛАБОРАТОРИЯ", "ПРОТОКОЛ АНАЛИЗА №", "Дата проведения анализа: 13.12.2026",
                                  "Объект анализа: Питьевая вода", "Определяемый элемент", "Руководитель лаборатории",
                                  "трёхканальный"})
            EXPECT_NE(t.find(fixed), std::string::npos) << fixed;
        // The conditions must appear inside their template sentences with their units, not merely
        // as numbers.
        EXPECT_NE(t.find("температура " + real.temperature + " °C"), std::string::npos);
        EXPECT_NE(t.find("давление " + real.pressure + " мм рт. ст."), std::string::npos);
        EXPECT_NE(t.find("влажность " + real.humidity + " %"), std::string::npos);
        for (const auto& el : used[static_cast<std::size_t>(n)].elements) {
            EXPECT_NE(t.find(el.name), std::string::npos) << el.name;
            EXPECT_NE(t.find(el.result), std::string::npos) << el.result;
            if (!el.u.empty()) {
                EXPECT_NE(t.find(el.u), std::string::npos) << el.u;
            }
        }
        // The uncertainty heading is required only where the template has element rows.
        if (n > 0) {
            EXPECT_NE(t.find("Расширенная неопределённость U (k = 2)"), std::string::npos);
        }
        // No "#" left in the read-back text means every placeholder was replaced.
        EXPECT_EQ(Count(t, "#"), 0);
        EXPECT_EQ(Count(t, "?"), 0);
    }
    const std::string& h = texts.back();
    SCOPED_TRACE(h);
    // The object and date must read back letter for letter, braces and backslashes included,
    // instead of acting as RTF control words.
    EXPECT_NE(h.find("Объект анализа: Сток {цех №2} \\par\\b C:\\путь\\ Δ"), std::string::npos);
    EXPECT_NE(h.find("Дата проведения анализа: }}}{\\rtf1"), std::string::npos);
    EXPECT_NE(h.find("Руководитель лаборатории"), std::string::npos); // the document goes on after them
}

TEST(AnalysisProtocol, AMethodOfThreeElementsInTheFourElementTemplate) {
    RealAnalysis a("");
    ProtocolFields f = a.fields();
    f.elements.resize(3);
    TempDir dir;
    WriteProtocol(kProgramFolder / "Protocol4.rtf", dir / "p.rtf", f);
    const std::string rtf = dir.read("p.rtf");
    // The fourth pair stays as it was; everything before it is filled.
    EXPECT_EQ(Count(rtf, "#element"), 1);
    EXPECT_EQ(Count(rtf, "#xxx"), 1);
    EXPECT_EQ(Count(rtf, "#u"), 1);
    // Pb, the third element, stands before the leftover "#element", so the unfilled triple is the
    // last one.
    EXPECT_LT(rtf.find("Pb"), rtf.find("#element"));
    // The fields outside the table are all replaced, even though the table is not full.
    EXPECT_EQ(Count(rtf, "#date") + Count(rtf, "#document") + Count(rtf, "#fio") + Count(rtf, "#number"), 0);
}

TEST(ShippedTemplates, SevenPlainRtfFilesWithTheirPairs) {
    for (int n = 0; n <= 6; ++n) {
        const std::string rtf = ReadRtfTemplate(kProgramFolder / ProtocolTemplateName(n));
        SCOPED_TRACE(n);
        for (char c : rtf)
            ASSERT_LT(static_cast<unsigned char>(c), 0x80); // 7-bit: Cyrillic as \'xx
        EXPECT_NE(rtf.find("\\ansicpg1251"), std::string::npos);
        // A template for n elements holds n of each element placeholder and exactly one of every
        // other placeholder.
        EXPECT_EQ(Count(rtf, "#element"), n);
        EXPECT_EQ(Count(rtf, "#xxx"), n);
        EXPECT_EQ(Count(rtf, "#u"), n);
        for (const char* p : {"#date", "#number", "#fio", "#temperature", "#pressure", "#humidity", "#document"})
            EXPECT_EQ(Count(rtf, p), 1) << p;
        // Each element in its own row, in order: "#element", its "#xxx", its "#u".
        std::size_t at = 0;
        // at moves past each triple's "#u", so the next searches find the next triple. Its "#u"
        // must come before the first "\row" after its "#xxx", which keeps the triple in one table
        // row.
        for (int k = 0; k < n; ++k) {
            const auto el = rtf.find("#element", at);
            const auto x = rtf.find("#xxx", at);
            const auto u = rtf.find("#u", at);
            ASSERT_NE(el, std::string::npos);
            EXPECT_LT(el, x);
            EXPECT_LT(x, u);
            EXPECT_LT(u, rtf.find("\\row", x));
            at = u + 1;
        }
    }
}
