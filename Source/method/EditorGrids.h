#pragma once
// The element and stage grids of the method editor as texts: how a record's elements and stages
// are shown, which keys a cell takes, how an edited cell is kept, and how the rows become the
// record's slots again.
#include "MethodRec.h"
#include "common/Translate.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestro {

enum StageColumn : int {
    kStageMode = 0,  // drawn as an icon: "0", "1", "2"
    kStageName = 1,  // "  Этап"
    kStageE1 = 2,    // " E1 [В]": a potential or "нет"
    kStageE2 = 3,    // " E2 [В]"
    kStageT = 4,     // " T [с]"
    kStageUV = 5,    // "УФ": tick
    kStageVibr = 6,  // "Вибрация": tick
    kStageLevel = 7, // "<->": 1..9
    kStageGas = 8,   // "Газ": tick
};
constexpr int kStageColumns = 9;

using StageRow = std::array<std::string, kStageColumns>;

struct ElementRow {
    std::string name;
    std::string potential;
};

// The text of "no potential" in the stage grid.
inline constexpr std::string_view kNoPotentialText = QT_TRANSLATE_NOOP("Kestro", "нет");

namespace grids {

// The same as the grid shows it; the grid reads back both.
std::string NoPotentialShown();

// A potential as the grids show it: fixed with 3 decimals.
std::string PotentialText(double e);

ElementRow ElementToRow(const TElementRec& e);
StageRow StageToRow(const TEtapRec& s);
// The row a stage list without stages shows: not run, no name, no potentials.
StageRow BlankStageRow();

// Characters a cell editor takes (control keys such as Backspace, Enter and Esc always pass):
// potentials take digits, "+", "-" and "."; durations and shaker levels digits only.
bool PotentialChar(char32_t c);
bool DigitChar(char32_t c);
// Which filter applies in a stage column (nullopt: the column is changed by clicks only).
enum class CellKeys { Text, Potential, Digits };
std::optional<CellKeys> StageColumnKeys(int column);

// The text an editor starts with: "нет" is removed from a potential.
std::string StageEditText(int column, const std::string& cell);
// The text a cell keeps after editing: an empty potential becomes "нет", a shaker level is kept
// within 1..9 (empty or below 1 becomes "1").
std::string StageCommitText(int column, std::string text);

// A click on the mode icon: anything but "0" becomes "0", "0" becomes "1".
std::string ToggledMode(const std::string& mode);
// A click (or Space) on a tick: "0" and "1" swap.
std::string ToggledTick(const std::string& tick);
bool IsTickColumn(int column);

// A stage row as stored: Mode, T and VibrLevel as integers (0 when not a number), the ticks 1 for
// any non-zero integer, E1 and E2 -1000 for "нет" (or an empty cell) and both -1000 when either is
// unreadable.
// The name is cut to 15 characters; the other fields of `into` stay.
void RowToStage(const StageRow& row, TEtapRec& into);

// An element row as stored; nullopt when the potential is not a number.
std::optional<TElementRec> RowToElement(const ElementRow& row, const TElementRec& base);

} // namespace grids
} // namespace kestro
