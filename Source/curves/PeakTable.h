#pragma once
// The content of a channel's peak table (the widget only draws it): one row per repetition
// 1..Rep and a last row "S" (drawn as Σ) for the mean curve; one column per named element.
#include "common/Translate.h"
#include "method/MethodConstants.h"

#include <string>
#include <vector>

namespace kestro {

// What the mouse does on a peak table (and on the curves), told in the status bar while the
// pointer is over it. Shown through Qt's translation (context "Kestro").
inline constexpr const char* kPeakTableMouseHint = QT_TRANSLATE_NOOP(
    "Kestro", "\"ALT\" + Левая кнопка мыши - Вкл./Откл. авторазметки кривой.   Правая кнопка мыши - исключение кривой.");

class ChannelSet;

struct PeakTableRow {
    std::string label;              // "1".."9", "S" for the mean curve
    int curveTag = 0;               // kind * 256 + slot
    std::vector<std::string> cells; // I of each named element, empty for a curve without points
    bool excluded = false;          // grey text
    bool selected = false;          // purple label cell
};

struct PeakTableData {
    Kind kind = kBlank;
    std::string title;                     // KindNames of the kind
    std::string shortTitle;                // "СТАНД" / "ДОБАВКА" when the full title does not fit
    std::vector<int> elementSlots;         // element slot of each column
    std::vector<std::string> columnTitles; // " " + first 11 characters of the name
    std::vector<PeakTableRow> rows;
};

PeakTableData MakePeakTable(const ChannelSet& set);

} // namespace kestro
