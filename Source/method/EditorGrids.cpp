/*
 * Turns the method record's element and stage slots into text rows for the editor grids and back.
 * It also decides which keys a stage cell accepts and normalises the text of an edited cell.
 * Reading back needs "нет" in both the constant and the translated form, because either may be in
 * a cell.
 */
#include "EditorGrids.h"

#include "MethodHelpers.h"
#include "MethodRanges.h"
#include "common/IniFile.h"

#include <algorithm>

namespace kestro::grids {
namespace {

// Any text that is not an integer reads as 0, so "", "x" and "1.5" (if parseInteger refuses it)
// all give 0.
int IntOr0(const std::string& text) {
    return IniFile::parseInteger(text).value_or(0);
}

// A potential cell: "нет" is none, a number is itself, anything else is unreadable.
std::optional<float> StagePotential(const std::string& text, bool& unreadable) {
    // A cell left empty reads "нет".
    if (text == kNoPotentialText || text == NoPotentialShown() || text.empty()) return kNoPotential;
    // Marks the cell unreadable instead of failing, so RowToStage can read both potentials before
    // it decides.
    if (auto v = IniFile::parseFloat(text)) return static_cast<float>(*v);
    unreadable = true;
    return std::nullopt;
}

} // namespace

// The translation of kNoPotentialText as Tr gives it; StagePotential and StageEditText accept this
// and the untranslated text.
std::string NoPotentialShown() {
    return Tr(kNoPotentialText.data());
}

std::string PotentialText(double e) {
    return FormatFixed(e, 7, 3);
}

ElementRow ElementToRow(const TElementRec& e) {
    return {e.Name.str(), PotentialText(e.E)};
}

StageRow StageToRow(const TEtapRec& s) {
    // A potential at or below the none value (StageHasPotential false) shows as the translated
    // "нет", not as -1000.000.
    auto potential = [](float e) {
        return StageHasPotential(e) ? PotentialText(e) : NoPotentialShown();
    };
    return {std::to_string(s.Mode), s.Name.str(),         potential(s.E1),        potential(s.E2),
            std::to_string(s.T),    std::to_string(s.UV), std::to_string(s.Vibr), std::to_string(s.VibrLevel),
            std::to_string(s.Gas)};
}

StageRow BlankStageRow() {
    return {"0", "", NoPotentialShown(), NoPotentialShown(), "0", "0", "0", "1", "0"};
}

// Checks single characters only, so "1-.+" passes here and is judged as a number only when the row
// is read back.
bool PotentialChar(char32_t c) {
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

bool DigitChar(char32_t c) {
    return c >= '0' && c <= '9';
}

std::optional<CellKeys> StageColumnKeys(int column) {
    switch (column) {
    case kStageName:
        return CellKeys::Text;
    case kStageE1:
    case kStageE2:
        return CellKeys::Potential;
    case kStageT:
    case kStageLevel:
        return CellKeys::Digits;
    default:
        return std::nullopt;
    }
}

// Only E1 and E2 lose "нет"; the same text in the name column stays as typed.
std::string StageEditText(int column, const std::string& cell) {
    if ((column == kStageE1 || column == kStageE2) && (cell == kNoPotentialText || cell == NoPotentialShown())) return {};
    return cell;
}

std::string StageCommitText(int column, std::string text) {
    if ((column == kStageE1 || column == kStageE2) && text.empty()) return NoPotentialShown();
    if (column == kStageLevel) {
        auto v = IniFile::parseInteger(text);
        // With the 1..9 range, "abc" and "0" give "1", "12" gives "9" and "5" stays "5".
        if (!v || *v < ranges::VibrLevel.lo) return std::to_string(ranges::VibrLevel.lo);
        if (*v > ranges::VibrLevel.hi) return std::to_string(ranges::VibrLevel.hi);
        return std::to_string(*v);
    }
    return text;
}

// Example: "2" becomes "0", and "0" becomes "1".
std::string ToggledMode(const std::string& mode) {
    return mode != "0" ? "0" : "1";
}

// A tick that is not an integer counts as 0, so "x" becomes "1".
std::string ToggledTick(const std::string& tick) {
    return IntOr0(tick) != 0 ? "0" : "1";
}

bool IsTickColumn(int column) {
    return column == kStageUV || column == kStageVibr || column == kStageGas;
}

void RowToStage(const StageRow& row, TEtapRec& s) {
    s.Mode = static_cast<std::uint8_t>(IntOr0(row[kStageMode]));
    s.Name.set(row[kStageName]); // the record keeps 15 characters
    bool unreadable = false;
    auto e1 = StagePotential(row[kStageE1], unreadable);
    auto e2 = StagePotential(row[kStageE2], unreadable);
    // The two potentials are read together, so "abc" in E2 also drops a valid E1. In that case
    // neither optional is dereferenced.
    s.E1 = unreadable ? kNoPotential : *e1;
    s.E2 = unreadable ? kNoPotential : *e2;
    // Saturates rather than wraps: "70000" is stored as 32767.
    s.T = static_cast<std::int16_t>(std::clamp(IntOr0(row[kStageT]), -32768, 32767));
    s.VibrLevel = static_cast<std::int16_t>(std::clamp(IntOr0(row[kStageLevel]), -32768, 32767));
    s.UV = IntOr0(row[kStageUV]) != 0 ? 1 : 0;
    s.Vibr = IntOr0(row[kStageVibr]) != 0 ? 1 : 0;
    s.Gas = IntOr0(row[kStageGas]) != 0 ? 1 : 0;
}

// The copy of `base` keeps every field but the name and the potential.
std::optional<TElementRec> RowToElement(const ElementRow& row, const TElementRec& base) {
    auto e = IniFile::parseFloat(row.potential);
    if (!e) return std::nullopt;
    TElementRec r = base;
    r.Name.set(row.name); // the record keeps 10 characters
    r.E = static_cast<float>(*e);
    return r;
}

} // namespace kestro::grids
