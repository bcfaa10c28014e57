/*
 * Drives the results model without a dialog. The constructor binds three channel sets to a
 * CalcDlgModel, applies the requested options, runs the final calculation and collects its prompts
 * together with the data warnings. text() and json() then render the model's table, the
 * per-channel signal means, the repeatability verdicts, the optional control check and the quality
 * figures (uncertainty, LOD/LOQ, recovery). Options that cannot be honoured throw
 * ResultsOptionError from the constructor.
 */
#include "HeadlessResults.h"

#include "CalcDataCheck.h"
#include "ChannelAdapter.h"
#include "common/GeneralFormat.h"
#include "common/Json.h"
#include "common/Translate.h"
#include "method/MethodConstants.h"

#include <sstream>

namespace kestro {
namespace {

// NotChecked, and any value not listed, fall through to the "not checked" text.
std::string VerdictText(RepeatabilityVerdict v) {
    switch (v) {
    case RepeatabilityVerdict::WithinLimit:
        return Tr(QT_TRANSLATE_NOOP("Kestro", "в пределах повторяемости"));
    case RepeatabilityVerdict::Median:
        return Tr(QT_TRANSLATE_NOOP("Kestro", "условие повторяемости не выполняется, результат по медиане"));
    case RepeatabilityVerdict::TooFewResults:
        return Tr(QT_TRANSLATE_NOOP("Kestro", "результат дали меньше двух каналов"));
    case RepeatabilityVerdict::NotChecked:
        break;
    }
    return Tr(QT_TRANSLATE_NOOP("Kestro", "не проверялась (объект анализа не выбран)"));
}

// Replaces each newline with " | " so a multi-line prompt stays on one warning line.
std::string OneLine(std::string s) {
    for (std::size_t p; (p = s.find('\n')) != std::string::npos;)
        s.replace(p, 1, " | ");
    return s;
}

// Writes the first n entries of `a` as a JSON number list, so `a` must hold at least n.
template <class A> std::string JsonList(const A& a, int n) {
    std::string s = "[";
    for (int i = 0; i < n; ++i)
        s += (i ? ", " : "") + JsonNumber(a[static_cast<std::size_t>(i)]);
    return s + "]";
}

} // namespace

// The quality settings are passed before the table and the binding. Peaks are kept in the member
// peaks_, so the addresses handed to bind point into this object.
HeadlessResults::HeadlessResults(const TMethodRec& method, const std::array<ChannelSet*, 3>& channels,
                                 MethodsDbLoad table, const ResultsOptions& o)
    : method_(method), sets_(channels), controlCheck_(o.controlCheck), budget_(o.budget) {
    tableError_ = table.error;
    model_.setQualitySettings(o.uncertainty, o.controls);
    model_.setTable(std::move(table.table), table.error);
    std::array<CalcChannel, 3> ch;
    for (std::size_t c = 0; c < 3; ++c) {
        peaks_[c] = PeaksOf(*sets_[c]);
        ch[c] = {&sets_[c]->data, &peaks_[c], VisibleMarkers(*sets_[c]), false};
    }
    model_.bind(&method_, ch, 0);
    // The options below are assigned after formShow, so they replace whatever values stand at that
    // point.
    model_.formShow();

    // `by` 0 means standard and 1 means addition, while a negative value keeps the model's choice.
    // The call throws when no channel has a repetition of that kind.
    if (o.by >= 0) {
        const Kind kind = o.by == 0 ? kStandard : kAddition;
        bool any = false;
        for (const auto& p : peaks_)
            any = any || p.hasKind(kind);
        if (!any)
            throw ResultsOptionError(std::string("no channel has ") + (o.by == 0 ? "standard" : "addition") +
                                     " curves");
        model_.rgStd.itemIndex = o.by;
    }
    // Each of these flags only switches away from the current state. An absent flag leaves the
    // model as it is.
    if (o.area) model_.rgArea.itemIndex = 1;
    if (o.noBlank) model_.cbFone.checked = false;
    if (o.repetitions) model_.cbAverage.checked = false;
    // Index 0 is passed when no object is named. The search starts at entry 1, so entry 0 of
    // objectItems is never matched.
    int index = 0;
    if (!o.object.empty()) {
        index = -1;
        for (std::size_t i = 1; i < model_.objectItems.size() && index < 0; ++i)
            if (model_.objectItems[i] == o.object) index = static_cast<int>(i);
        if (index < 0) {
            // The error lists each offered object in quotes, once, even when it repeats in
            // objectItems.
            std::string offered;
            for (std::size_t i = 1; i < model_.objectItems.size(); ++i)
                if (offered.find("\"" + model_.objectItems[i] + "\"") == std::string::npos)
                    offered += (offered.empty() ? "" : ", ") + ("\"" + model_.objectItems[i] + "\"");
            throw ResultsOptionError(
                "object \"" + o.object + "\" is not in the repeatability table for the " +
                "elements of the method" +
                (offered.empty() ? std::string(" (no objects)") : "; offered: " + offered));
        }
    }
    // The final calculation: only its messages are reported.
    prompts_.asked.clear();
    model_.cbObjectsChange(index);
    model_.controlCheck();
    // Each prompt raised during the final calculation becomes a single "title: text" warning.
    for (const auto& a : prompts_.asked)
        warnings_.push_back(a.title + ": " + OneLine(a.text));
    // Data that make the formula meaningless are named, never left to show as a silent 0.
    const std::array<const ChannelCalcData*, 3> data = {&sets_[0]->data, &sets_[1]->data, &sets_[2]->data};
    // Data warnings come after the prompts, using the method, element count and options in force.
    for (auto& w : CalcDataWarnings(method_, data, model_.Ne, model_.rgStd.itemIndex, model_.iron))
        warnings_.push_back(std::move(w));
}

// Summarises the options in use. The iron formula has fixed choices, so area, blank and averaging
// are left out for it.
std::string HeadlessResults::optionsText() const {
    const auto& m = model_;
    std::string by = m.iron ? Tr(QT_TRANSLATE_NOOP("Kestro", "по формуле железа (по добавке, по токам плато, с учётом фона)"))
                     : m.rgStd.itemIndex == 0 ? Tr(QT_TRANSLATE_NOOP("Kestro", "по стандарту"))
                     : m.rgStd.itemIndex == 1 ? Tr(QT_TRANSLATE_NOOP("Kestro", "по добавке"))
                                              : Tr(QT_TRANSLATE_NOOP("Kestro", "нет кривых стандарта и добавки"));
    if (m.iron) return by;
    return by + ", " + (m.rgArea.itemIndex == 1 ? Tr(QT_TRANSLATE_NOOP("Kestro", "по площади под кривой")) : Tr(QT_TRANSLATE_NOOP("Kestro", "по высоте пика"))) + ", " +
           (m.cbFone.checked ? Tr(QT_TRANSLATE_NOOP("Kestro", "с учётом фона")) : Tr(QT_TRANSLATE_NOOP("Kestro", "без учёта фона"))) + ", " +
           (m.cbAverage.checked ? Tr(QT_TRANSLATE_NOOP("Kestro", "по средним кривым")) : Tr(QT_TRANSLATE_NOOP("Kestro", "по отдельным кривым")));
}

// Writes in this order: the table, options, object, units, table error, warnings, per-channel
// signals, repeatability, the optional control check and the quality figures.
std::string HeadlessResults::text() const {
    const auto& m = model_;
    std::ostringstream out;
    out << m.copyAsText() << "\n";
    out << Tr(QT_TRANSLATE_NOOP("Kestro", "Расчёт: ")) << optionsText() << "\n";
    out << Tr(QT_TRANSLATE_NOOP("Kestro", "Объект анализа: ")) << (m.objectChosen() ? m.objectText() : Tr(CalcDlgModel::kNoObject)) << "\n";
    out << m.units.shownText() << "\n";
    if (!tableError_.empty()) out << Tr(QT_TRANSLATE_NOOP("Kestro", "Таблица пределов повторяемости: ")) << tableError_ << "\n";
    for (const auto& w : warnings_)
        out << w << "\n";
    for (int c = 0; c < 3; ++c) {
        const ChannelCalcData& d = sets_[static_cast<std::size_t>(c)]->data;
        out << Tr(QT_TRANSLATE_NOOP("Kestro", "\nКанал ")) << ChannelLetters[static_cast<std::size_t>(c)] << "\n";
        for (int j = 0; j < m.Ne; ++j) {
            out << "  " << m.elementName(j) << ": Cx=" << m.cell(c + 1, j + 1)
                << (m.cellUsed(c + 1, j + 1) ? "" : Tr(QT_TRANSLATE_NOOP("Kestro", " (не учитывается)"))) << "\n";
            for (Kind kind : kKinds) {
                // A kind is listed when any repetition holds points or its mean curve has points.
                if (!peaks_[static_cast<std::size_t>(c)].hasKind(kind) &&
                    peaks_[static_cast<std::size_t>(c)].meanPoints[static_cast<std::size_t>(kind)].size() ==
                        0)
                    continue;
                out << "    " << Tr(KindNames[static_cast<std::size_t>(kind)].data()) << ": ";
                if (m.cbAverage.checked && !m.iron) {
                    // Only the value in use is taken from the mean curve; there is no spread.
                    if (m.rgArea.itemIndex == 1)
                        out << "Q=" << FormatGeneral(d.Qmean[kind][j], 6) << Tr(QT_TRANSLATE_NOOP("Kestro", " (средняя кривая)\n"));
                    else
                        out << "I=" << FormatGeneral(d.Imean[kind][j], 6) << Tr(QT_TRANSLATE_NOOP("Kestro", " (средняя кривая)\n"));
                } else {
                    out << "I=" << FormatGeneral(d.Imean[kind][j], 6) << " ±"
                        << FormatGeneral(d.Idev[kind][j], 6) << ", Q=" << FormatGeneral(d.Qmean[kind][j], 6)
                        << " ±" << FormatGeneral(d.Qdev[kind][j], 6) << "\n";
                }
            }
        }
    }
    out << Tr(QT_TRANSLATE_NOOP("Kestro", "\nПовторяемость\n"));
    // cell(5, j + 1) is the result column of the table.
    for (int j = 0; j < m.Ne; ++j)
        out << "  " << m.elementName(j) << ": " << VerdictText(m.verdict[static_cast<std::size_t>(j)])
            << Tr(QT_TRANSLATE_NOOP("Kestro", "; результат ")) << m.cell(5, j + 1) << "\n";
    // The control check is printed only when it was requested and reached a verdict.
    if (controlCheck_ && m.check.done) {
        out << Tr(QT_TRANSLATE_NOOP("Kestro", "\nПоверка (Ck=")) << FormatGeneral(m.check.Ck, 6) << ")\n";
        for (const auto& line : m.check.memo)
            out << "  " << line << "\n";
    }
    out << qualityText();
    return out.str();
}

namespace {

// Empty values become JSON null.
std::string Number(const std::optional<double>& v) {
    return v ? JsonNumber(*v) : "null";
}

// Two significant digits, used for LOQ, LOD and uncertain values.
std::string Short(double v) {
    return FormatGeneral(v, 2);
}

// One JSON object per budget item. The input symbol depends on the method (0 standard, 1
// addition).
std::string BudgetJson(const ConcentrationUncertainty& u, int method) {
    std::string s = "[";
    for (std::size_t i = 0; i < u.budget.size(); ++i) {
        const BudgetItem& b = u.budget[i];
        s += (i ? ", " : "") + std::string("{\"input\": ") +
             JsonString(UncertaintyInputSymbol(b.input, method)) + ", \"value\": " + JsonNumber(b.value) +
             ", \"u\": " + JsonNumber(b.u) + ", \"sensitivity\": " + JsonNumber(b.sensitivity) +
             ", \"contribution\": " + JsonNumber(b.contribution) + ", \"share\": " + JsonNumber(b.share) + "}";
    }
    return s + "]";
}

// A share is stored as a fraction and printed as a percentage of uc². For example, 0.25 prints as
// 25.
std::string BudgetText(const ConcentrationUncertainty& u, int method) {
    std::string s;
    for (const BudgetItem& b : u.budget)
        s += std::string("        ") + UncertaintyInputSymbol(b.input, method) + " = " + FormatGeneral(b.value, 6) +
             ", u = " + FormatGeneral(b.u, 3) + " -> " + FormatGeneral(b.contribution, 3) + " (" +
             FormatGeneral(100 * b.share, 3) + Tr(QT_TRANSLATE_NOOP("Kestro", " % от uc²)\n"));
    return s;
}

} // namespace

// Builds the quality fields of channel c, each a list over the Ne elements. The leading ", " lets
// the result be appended after the channel's other fields. The budget is included only when
// requested.
std::string HeadlessResults::qualityJson(int c) const {
    const auto& m = model_;
    const auto& q = m.quality.channels[static_cast<std::size_t>(c)];
    // The iron formula works by addition, so its budget uses the symbols of method 1.
    const int method = m.iron ? 1 : m.rgStd.itemIndex;
    auto list = [&](auto get) {
        std::string s = "[";
        for (int j = 0; j < m.Ne; ++j)
            s += (j ? ", " : "") + get(q[static_cast<std::size_t>(j)]);
        return s + "]";
    };
    std::string s = ", \"U\": " + list([](const ChannelQuality& e) {
        return e.u ? JsonNumber(e.u->U) : std::string("null");
    });
    s += ", \"LOD\": " + list([](const ChannelQuality& e) {
        return e.limits ? JsonNumber(e.limits->lod) : std::string("null");
    });
    s += ", \"LOQ\": " + list([](const ChannelQuality& e) {
        return e.limits ? JsonNumber(e.limits->loq) : std::string("null");
    });
    s += ", \"belowLOQ\": " + list([](const ChannelQuality& e) { return std::string(e.belowLoq ? "true" : "false"); });
    if (budget_)
        s += ", \"budget\": " + list([&](const ChannelQuality& e) {
            return e.u ? BudgetJson(*e.u, method) : std::string("null");
        });
    return s;
}

// Builds the element's quality fields, with absent figures written as null. Urel is 100·U/value:
// for example, U = 0.2 on a value of 4.0 gives 5.
std::string HeadlessResults::elementQualityJson(int j) const {
    const ElementQuality& e = model_.quality.elements[static_cast<std::size_t>(j)];
    std::string s = ", \"value\": " + Number(e.value) + ", \"U\": " +
                    (e.result ? JsonNumber(e.result->U) : std::string("null")) +
                    ", \"Urel\": " + (e.result ? JsonNumber(100 * e.result->U / e.result->value) : std::string("null")) +
                    ", \"LOQ\": " + Number(e.loq) + ", \"belowLOQ\": " + (e.belowLoq ? "true" : "false") +
                    ", \"recovery\": ";
    // Recovery is null without a control sample. With a control but no value, percent and within
    // are null.
    if (!e.control) return s + "null";
    s += "{\"assigned\": " + JsonNumber(e.control->assigned) + ", \"low\": " + JsonNumber(e.control->low) +
         ", \"high\": " + JsonNumber(e.control->high) + ", \"percent\": " +
         (e.recovery ? JsonNumber(e.recovery->percent) : std::string("null")) + ", \"within\": " +
         (e.recovery ? (e.recovery->within ? "true" : "false") : "null") + "}";
    return s;
}

// For each element, the first case that applies is printed: below LOQ as "< LOQ", the combined
// result with its relative uncertainty, the mean value without uncertainty, or no result. The
// channel lines, optional budgets and recovery follow.
std::string HeadlessResults::qualityText() const {
    const auto& m = model_;
    std::ostringstream out;
    out << Tr(QT_TRANSLATE_NOOP("Kestro", "\nНеопределённость (k = 2) и пределы\n"));
    const int method = m.iron ? 1 : m.rgStd.itemIndex;
    for (int j = 0; j < m.Ne; ++j) {
        const ElementQuality& e = m.quality.elements[static_cast<std::size_t>(j)];
        out << "  " << m.elementName(j) << ": ";
        if (e.belowLoq && e.loq)
            out << "< " << Short(*e.loq) << Tr(QT_TRANSLATE_NOOP("Kestro", " (ниже предела количественного определения LOQ)"));
        else if (e.result)
            out << ValueWithUncertainty(e.result->value, e.result->U) << " ("
                << FormatGeneral(100 * e.result->U / e.result->value, 2) << " %)";
        else if (e.value)
            out << Short(*e.value) << Tr(QT_TRANSLATE_NOOP("Kestro", " (без неопределённости)"));
        else
            out << Tr(QT_TRANSLATE_NOOP("Kestro", "нет результата"));
        // The LOQ is appended only when it was not already shown as "< LOQ".
        if (e.loq && !e.belowLoq) out << ", LOQ " << Short(*e.loq);
        if (!e.used.empty()) out << Tr(QT_TRANSLATE_NOOP("Kestro", ", каналы ")) << e.used;
        out << "\n";
        for (int c = 0; c < 3; ++c) {
            const ChannelQuality& q = m.quality.channels[static_cast<std::size_t>(c)][static_cast<std::size_t>(j)];
            // Channels with neither an uncertainty nor limits are omitted.
            if (!q.u && !q.limits) continue;
            out << Tr(QT_TRANSLATE_NOOP("Kestro", "    Канал ")) << ChannelLetters[static_cast<std::size_t>(c)] << ": ";
            if (q.u)
                out << ValueWithUncertainty(q.u->cx, q.u->U) << " ("
                    << FormatGeneral(q.u->relativePercent(), 2) << " %)";
            else
                out << Tr(QT_TRANSLATE_NOOP("Kestro", "без неопределённости"));
            // The limits say whether they came from the blank or from the baseline noise.
            if (q.limits)
                out << ", LOD " << Short(q.limits->lod) << ", LOQ " << Short(q.limits->loq)
                    << (q.limits->fromBlank ? Tr(QT_TRANSLATE_NOOP("Kestro", " (по фону)")) : Tr(QT_TRANSLATE_NOOP("Kestro", " (по шуму базовой линии)")));
            if (q.belowLoq) out << Tr(QT_TRANSLATE_NOOP("Kestro", ", ниже LOQ"));
            out << "\n";
            if (budget_ && q.u) out << BudgetText(*q.u, method);
        }
        // The recovery line needs a control sample. Without a value, only the assigned
        // concentration is named.
        if (e.control) {
            out << Tr(QT_TRANSLATE_NOOP("Kestro", "    открываемость: "));
            if (e.recovery)
                out << FormatGeneral(e.recovery->percent, 3) << Tr(QT_TRANSLATE_NOOP("Kestro", " % от ")) << FormatGeneral(e.control->assigned, 6)
                    << Tr(QT_TRANSLATE_NOOP("Kestro", ", допуск ")) << FormatGeneral(e.control->low, 6) << ".." << FormatGeneral(e.control->high, 6)
                    << " %: " << (e.recovery->within ? Tr(QT_TRANSLATE_NOOP("Kestro", "в пределах допуска")) : Tr(QT_TRANSLATE_NOOP("Kestro", "ВНЕ ДОПУСКА"))) << "\n";
            else
                out << Tr(QT_TRANSLATE_NOOP("Kestro", "нет результата для сравнения с ")) << FormatGeneral(e.control->assigned, 6) << "\n";
        }
    }
    return out.str();
}

// Assembles the JSON by hand, with every string escaped through JsonString and every number
// through JsonNumber.
std::string HeadlessResults::json() const {
    const auto& m = model_;
    std::ostringstream out;
    out << "{\n  \"options\": {\"method\": "
        << JsonString(m.iron                   ? "iron"
                      : m.rgStd.itemIndex == 0 ? "standard"
                      : m.rgStd.itemIndex == 1 ? "addition"
                                               : "none")
        << ", \"area\": " << (m.rgArea.itemIndex == 1 ? "true" : "false")
        << ", \"blank\": " << (m.cbFone.checked ? "true" : "false")
        << ", \"meanCurves\": " << (m.cbAverage.checked ? "true" : "false") << "},\n";
    out << "  \"object\": " << (m.objectChosen() ? JsonString(m.objectText()) : "null") << ",\n";
    out << "  \"units\": " << JsonString(m.units.text()) << ",\n";
    out << "  \"tableError\": " << (tableError_.empty() ? "null" : JsonString(tableError_)) << ",\n";
    out << "  \"warnings\": [";
    for (std::size_t i = 0; i < warnings_.size(); ++i)
        out << (i ? ", " : "") << JsonString(warnings_[i]);
    out << "],\n  \"table\": [";
    // Every table cell is written as a string, including numeric ones.
    const auto& cells = m.cells();
    for (std::size_t r = 0; r < cells.size(); ++r) {
        out << (r ? ",\n    [" : "\n    [");
        for (std::size_t c = 0; c < cells[r].size(); ++c)
            out << (c ? ", " : "") << JsonString(cells[r][c]);
        out << "]";
    }
    out << "\n  ],\n  \"channels\": [";
    for (int c = 0; c < 3; ++c) {
        const ChannelCalcData& d = sets_[static_cast<std::size_t>(c)]->data;
        out << (c ? ",\n    {" : "\n    {")
            << "\"channel\": " << JsonString(ChannelLetters[static_cast<std::size_t>(c)])
            << ", \"Cx\": " << JsonList(m.ResC[static_cast<std::size_t>(c + 1)], m.Ne) << ", \"used\": [";
        for (int j = 0; j < m.Ne; ++j)
            out << (j ? ", " : "") << (m.cellUsed(c + 1, j + 1) ? "true" : "false");
        out << "]";
        for (auto [name, arr] : {std::pair{"Imean", &d.Imean}, std::pair{"Idev", &d.Idev},
                                 std::pair{"Qmean", &d.Qmean}, std::pair{"Qdev", &d.Qdev}}) {
            out << ", \"" << name << "\": [";
            for (Kind kind : kKinds)
                out << (kind ? ", " : "") << JsonList((*arr)[static_cast<std::size_t>(kind)], m.Ne);
            out << "]";
        }
        out << qualityJson(c) << "}";
    }
    out << "\n  ],\n  \"elements\": [";
    for (int j = 0; j < m.Ne; ++j) {
        out << (j ? ",\n    {" : "\n    {") << "\"name\": " << JsonString(m.elementName(j))
            << ", \"result\": " << JsonString(m.cell(5, j + 1))
            << ", \"limit\": " << JsonString(m.cell(4, j + 1))
            << ", \"verdict\": " << JsonString(RepeatabilityVerdictKey(m.verdict[static_cast<std::size_t>(j)]))
            << elementQualityJson(j) << "}";
    }
    out << "\n  ],\n  \"controlCheck\": ";
    // "controlCheck" is null unless it was requested and done. When done, memo is never empty, so
    // back() is its verdict line.
    if (!controlCheck_ || !m.check.done) {
        out << "null";
    } else {
        const auto& k = m.check;
        out << "{\"Ck\": " << JsonNumber(k.Ck) << ", \"x\": " << JsonList(k.XX, 3)
            << ", \"Xsr\": " << JsonNumber(k.Xsr) << ", \"Sx\": " << JsonNumber(k.Sx)
            << ", \"Epsilon\": " << JsonNumber(k.Epsilon) << ", \"Theta\": " << JsonNumber(k.Theta)
            << ", \"Ssum\": " << JsonNumber(k.Ssum) << ", \"k\": " << JsonNumber(k.k)
            << ", \"Delta\": " << JsonNumber(k.Delta) << ", \"Er1\": " << k.Er1 << ", \"Er2\": " << k.Er2
            << ", \"verdict\": " << JsonString(k.memo.back()) << "}";
    }
    out << "\n}\n";
    return out.str();
}

} // namespace kestro
