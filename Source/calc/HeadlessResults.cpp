#include "HeadlessResults.h"

#include "CalcDataCheck.h"
#include "ChannelAdapter.h"
#include "common/GeneralFormat.h"
#include "common/Json.h"
#include "method/MethodConstants.h"

#include <sstream>

namespace kestro {
namespace {

std::string VerdictText(RepeatabilityVerdict v) {
    switch (v) {
    case RepeatabilityVerdict::WithinLimit:
        return "within the repeatability limit";
    case RepeatabilityVerdict::Median:
        return "repeatability not met, result by the median";
    case RepeatabilityVerdict::TooFewResults:
        return "fewer than two channels gave a result";
    case RepeatabilityVerdict::NotChecked:
        break;
    }
    return "not checked (no object chosen)";
}

const char* VerdictKey(RepeatabilityVerdict v) {
    switch (v) {
    case RepeatabilityVerdict::WithinLimit:
        return "within";
    case RepeatabilityVerdict::Median:
        return "median";
    case RepeatabilityVerdict::TooFewResults:
        return "too-few-results";
    case RepeatabilityVerdict::NotChecked:
        break;
    }
    return "not-checked";
}

std::string OneLine(std::string s) {
    for (std::size_t p; (p = s.find('\n')) != std::string::npos;)
        s.replace(p, 1, " | ");
    return s;
}

template <class A> std::string JsonList(const A& a, int n) {
    std::string s = "[";
    for (int i = 0; i < n; ++i)
        s += (i ? ", " : "") + JsonNumber(a[static_cast<std::size_t>(i)]);
    return s + "]";
}

} // namespace

HeadlessResults::HeadlessResults(const TMethodRec& method, const std::array<ChannelSet*, 3>& channels,
                                 MethodsDbLoad table, const ResultsOptions& o)
    : method_(method), sets_(channels) {
    tableError_ = table.error;
    model_.setTable(std::move(table.table), table.error);
    std::array<CalcChannel, 3> ch;
    for (std::size_t c = 0; c < 3; ++c) {
        peaks_[c] = PeaksOf(*sets_[c]);
        ch[c] = {&sets_[c]->data, &peaks_[c], VisibleMarkers(*sets_[c]), false};
    }
    model_.bind(&method_, ch, 0);
    model_.formShow();

    if (o.by >= 0) {
        const int kind = o.by == 0 ? kStandard : kAddition;
        bool any = false;
        for (const auto& p : peaks_)
            any = any || p.hasKind(kind);
        if (!any)
            throw ResultsOptionError(std::string("no channel has ") + (o.by == 0 ? "standard" : "addition") +
                                     " curves");
        model_.rgStd.itemIndex = o.by;
    }
    if (o.area) model_.rgArea.itemIndex = 1;
    if (o.noBlank) model_.cbFone.checked = false;
    if (o.repetitions) model_.cbAverage.checked = false;
    int index = 0;
    if (!o.object.empty()) {
        index = -1;
        for (std::size_t i = 1; i < model_.objectItems.size() && index < 0; ++i)
            if (model_.objectItems[i] == o.object) index = static_cast<int>(i);
        if (index < 0) {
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
    for (const auto& a : prompts_.asked)
        warnings_.push_back(a.title + ": " + OneLine(a.text));
    // Data that make the formula meaningless are named, never left to show as a silent 0.
    const std::array<const ChannelCalcData*, 3> data = {&sets_[0]->data, &sets_[1]->data, &sets_[2]->data};
    for (auto& w : CalcDataWarnings(method_, data, model_.Ne, model_.rgStd.itemIndex, model_.iron))
        warnings_.push_back(std::move(w));
}

std::string HeadlessResults::optionsText() const {
    const auto& m = model_;
    std::string by = m.iron ? "iron formula (by addition, plateau currents, blank subtracted)"
                     : m.rgStd.itemIndex == 0 ? "by standard"
                     : m.rgStd.itemIndex == 1 ? "by addition"
                                              : "no standard or addition curves";
    if (m.iron) return by;
    return by + ", " + (m.rgArea.itemIndex == 1 ? "peak area" : "peak height") + ", " +
           (m.cbFone.checked ? "blank subtracted" : "blank not subtracted") + ", " +
           (m.cbAverage.checked ? "mean curves" : "repetitions");
}

std::string HeadlessResults::text() const {
    const auto& m = model_;
    std::ostringstream out;
    out << m.copyAsText() << "\n";
    out << "Options: " << optionsText() << "\n";
    out << "Object: " << (m.objectChosen() ? m.objectText() : CalcDlgModel::kNoObject) << "\n";
    out << m.units.text() << "\n";
    if (!tableError_.empty()) out << "Repeatability table: " << tableError_ << "\n";
    for (const auto& w : warnings_)
        out << w << "\n";
    for (int c = 0; c < 3; ++c) {
        const ChannelCalcData& d = sets_[static_cast<std::size_t>(c)]->data;
        out << "\nКанал " << ChannelLetters[static_cast<std::size_t>(c)] << "\n";
        for (int j = 0; j < m.Ne; ++j) {
            out << "  " << m.elementName(j) << ": Cx=" << m.cell(c + 1, j + 1)
                << (m.cellUsed(c + 1, j + 1) ? "" : " (not used)") << "\n";
            for (int kind = 0; kind < 4; ++kind) {
                if (!peaks_[static_cast<std::size_t>(c)].hasKind(kind) &&
                    peaks_[static_cast<std::size_t>(c)].meanPoints[static_cast<std::size_t>(kind)].size() ==
                        0)
                    continue;
                out << "    " << KindNames[static_cast<std::size_t>(kind)] << ": ";
                if (m.cbAverage.checked && !m.iron) {
                    // Only the value in use is taken from the mean curve; there is no spread.
                    if (m.rgArea.itemIndex == 1)
                        out << "Q=" << FormatGeneral(d.Qmean[kind][j], 6) << " (mean curve)\n";
                    else
                        out << "I=" << FormatGeneral(d.Imean[kind][j], 6) << " (mean curve)\n";
                } else {
                    out << "I=" << FormatGeneral(d.Imean[kind][j], 6) << " ±"
                        << FormatGeneral(d.Idev[kind][j], 6) << ", Q=" << FormatGeneral(d.Qmean[kind][j], 6)
                        << " ±" << FormatGeneral(d.Qdev[kind][j], 6) << "\n";
                }
            }
        }
    }
    out << "\nRepeatability\n";
    for (int j = 0; j < m.Ne; ++j)
        out << "  " << m.elementName(j) << ": " << VerdictText(m.verdict[static_cast<std::size_t>(j)])
            << "; result " << m.cell(5, j + 1) << "\n";
    if (m.check.done) {
        out << "\nControl check (Ck=" << FormatGeneral(m.check.Ck, 6) << ")\n";
        for (const auto& line : m.check.memo)
            out << "  " << line << "\n";
    }
    return out.str();
}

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
            for (int kind = 0; kind < 4; ++kind)
                out << (kind ? ", " : "") << JsonList((*arr)[static_cast<std::size_t>(kind)], m.Ne);
            out << "]";
        }
        out << "}";
    }
    out << "\n  ],\n  \"elements\": [";
    for (int j = 0; j < m.Ne; ++j) {
        out << (j ? ",\n    {" : "\n    {") << "\"name\": " << JsonString(m.elementName(j))
            << ", \"result\": " << JsonString(m.cell(5, j + 1))
            << ", \"limit\": " << JsonString(m.cell(4, j + 1))
            << ", \"verdict\": " << JsonString(VerdictKey(m.verdict[static_cast<std::size_t>(j)])) << "}";
    }
    out << "\n  ],\n  \"controlCheck\": ";
    if (!m.check.done) {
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
