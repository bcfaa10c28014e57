#pragma once
// The results dialog without its widgets: options and their enabling rules, the result table
// (cell texts, selection, repeatability verdicts, alert rows), column widths, the copy as text,
// the units text and the control check. The window only mirrors this model.
#include "ChannelPeaks.h"
#include "ControlCheck.h"
#include "common/Translate.h"
#include "RepeatabilityTable.h"
#include "ResultsQuality.h"
#include "common/Prompts.h"
#include "curves/ChannelCalcData.h"
#include "method/MethodRec.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace kestro {

// One channel as the dialog sees it; the data stays owned by the channel set.
struct CalcChannel {
    ChannelCalcData* data = nullptr;
    const ChannelPeaks* peaks = nullptr;
    int markers = 0;        // visible peak markers (the first element slots)
    bool minimised = false; // its chart window is minimised
};

struct CalcOption {
    bool checked = false;
    bool enabled = true;
};
struct CalcRadio {
    int itemIndex = 0; // -1: no item
    bool enabled = true;
};

// Verdict of one element in the repeatability pass.
enum class RepeatabilityVerdict { NotChecked, WithinLimit, Median, TooFewResults };
// "within", "median", "too-few-results", "not-checked": the verdict in files and JSON.
const char* RepeatabilityVerdictKey(RepeatabilityVerdict v);

struct UnitsText {
    std::string label = QT_TRANSLATE_NOOP("Kestro", "Концентрации определяемых элементов в ");
    std::string unit; // "мг/дм" (with the raised "3") or "мг/кг"; empty for an unknown unit
    bool raised3 = false;
    std::string text() const { return label + unit + (raised3 ? "³" : ""); }
    // The same in the interface language (text() stays the same in every language for the JSON).
    std::string shownText() const { return Tr(label.c_str()) + Tr(unit.c_str()) + (raised3 ? "³" : ""); }
};
UnitsText ShowUnits(const std::string& dim);

// Widths of the table columns for a grid width W (column 4 hidden when no object is chosen).
std::array<int, 6> ResultColumnWidths(int gridWidth, bool objectChosen);
// The same sized to what the columns hold: every shown column at least as wide as its widest text
// (need, padding included), the room it takes given back by the columns that have more than they
// need, the widest first. The total stays W while the texts fit; beyond that the columns keep
// their need.
std::array<int, 6> ResultColumnWidths(int gridWidth, bool objectChosen, const std::array<int, 6>& need);
// The visible height of the result grid (header row 50 px) and the dialog height below its top.
inline int ResultGridHeight(int defaultRowHeight, int ne) {
    return 50 + (defaultRowHeight + 1) * ne + 1;
}
inline int ResultDialogHeight(int gridTop, int gridHeight) {
    return gridTop + gridHeight + 240;
}

class CalcDlgModel {
public:
    static constexpr int kCols = 6;
    static constexpr const char* kNoObject = QT_TRANSLATE_NOOP("Kestro", "( Нет )");
    static constexpr const char* kNotComputed = "—"; // a result that cannot be computed

    explicit CalcDlgModel(Prompts& prompts) : prompts_(prompts) {}

    // The repeatability table (opened once); a load error is told once, at the next FormShow.
    void setTable(RepeatabilityTable table, std::string loadError = {});
    const RepeatabilityTable& table() const { return table_; }
    // The method and the three channels in channel order; currentChannel 0..2 decides the units.
    void bind(const TMethodRec* method, std::array<CalcChannel, 3> channels, int currentChannel = 0);

    // Handlers of the dialog.
    void formShow();
    void recalc();
    // The curves changed while the dialog is open: recalculated as by recalc(), but a repeatability
    // warning is told again only when its element's channel results differ from those it was last
    // told with (the curves change every second while a sweep runs).
    void recalcFollowing();
    void updateGrid();
    void mouseDown(int col, int row, bool leftButton = true);
    void cbObjectsChange(int index);
    void rgStdClick();
    // Option changes as the controls make them (each ends in rgStdClick).
    void setStd(int item);
    void setArea(int item);
    void setFone(bool checked);
    void setAverage(bool checked);
    // After the sample dialog: the units of the chosen unit text, then Recalc.
    void sampleParamsChanged(const std::string& dim);
    ControlCheckResult controlCheck();

    // What the quality figures beside the table are worked out with.
    void setQualitySettings(UncertaintySettings settings, ControlSamples controls);
    const UncertaintySettings& uncertaintySettings() const { return uncertainty_; }
    const ControlSamples& controlSamples() const { return controls_; }
    // The expanded uncertainty (k = 2) of an element's final result ("Результат"), and the same
    // as the protocol writes it (2 significant digits; empty when there is none).
    std::optional<double> finalUncertainty(int slot) const;
    std::string finalUncertaintyText(int slot) const;

    // State.
    int Ne = 0;
    std::array<std::array<bool, kPeakSlots>, 7> SelCell{}; // [column 1..6][slot]
    std::array<std::array<double, kPeakSlots>, 7> ResC{};  // [column 1..6][slot]
    std::vector<std::string> errorEl;
    CalcRadio rgStd{-1, true};
    CalcRadio rgArea{0, true};
    CalcOption cbFone{true, true};
    CalcOption cbAverage{true, true};
    bool btnAddEnabled = false; // "Добавки"
    bool btnStdEnabled = false; // "Стандарта"
    std::vector<std::string> objectItems{Tr(kNoObject)};
    int objectIndex = 0;
    UnitsText units;
    std::string dim; // the unit text the units come from ("мг/л", "мг/кг")
    ControlCheckResult check;
    bool iron = false;
    std::array<RepeatabilityVerdict, kPeakSlots> verdict{};
    // Uncertainty, limits and recovery of the results as the table shows them (updateGrid ends
    // with it).
    ResultsQuality quality;

    // The table.
    int rowCount() const { return Ne + 2; }
    const std::string& cell(int col, int row) const;
    const std::vector<std::vector<std::string>>& cells() const { return cells_; }
    bool objectChosen() const {
        return objectIndex > 0 && objectIndex < static_cast<int>(objectItems.size());
    }
    std::string objectText() const {
        return objectChosen() ? objectItems[static_cast<std::size_t>(objectIndex)] : "";
    }
    bool columnVisible(int col) const { return col != 4 || objectChosen(); }
    // A channel cell whose result takes part (black upright) rather than not (grey italic).
    bool cellUsed(int col, int row) const;
    // Column 5 of this row carries the alert image; the alert panel shows with any.
    bool rowHasAlert(int row) const;
    bool alertPanelVisible() const { return !errorEl.empty(); }
    std::string elementName(int slot) const;
    std::string methodName() const { return method_ ? method_->MethodName.str() : std::string(); }
    // The copy as text (CR LF lines; hidden columns left out).
    std::string copyAsText() const;
    // A cell as the dialog shows it: the fixed words in the interface language.
    std::string shownCell(int col, int row) const;

private:
    void setCell(int col, int row, std::string text);
    void writeHeaders();
    bool channelHasKind(int c, Kind kind) const;
    // The channel holds a usable sample and reference (standard or addition) signal for the
    // options chosen; without one its cells read "—", as a channel without data does.
    bool channelGivesResult(int c) const;
    bool computeMeans(int c);
    void repeatabilityPass(int j);
    void computeQuality();

    Prompts& prompts_;
    RepeatabilityTable table_;
    std::string tableError_;
    bool tableErrorTold_ = false;
    const TMethodRec* method_ = nullptr;
    std::array<CalcChannel, 3> ch_{};
    int current_ = 0;
    std::vector<std::vector<std::string>> cells_;
    UncertaintySettings uncertainty_;
    ControlSamples controls_;
    bool following_ = false;
    std::array<std::optional<std::array<double, 3>>, kPeakSlots> medianTold_{};
};

} // namespace kestro
