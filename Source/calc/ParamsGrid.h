#pragma once
// The grids of the sample, standard and addition dialogs without their widgets: filled from the
// channel fields, edited as text, copied from one channel to the others and stored back.
#include "AdditionAdvice.h"
#include "common/Translate.h"
#include "curves/ChannelCalcData.h"

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestro {

enum class ParamsKind { Sample, Standard, Addition };

// A data cell that is not a number when the grid is stored.
class ParamsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The units offered by the sample dialog ("DimBox").
inline constexpr std::array<const char*, 2> kDimItems = {QT_TRANSLATE_NOOP("Kestro", "мг/л"), QT_TRANSLATE_NOOP("Kestro", "мг/кг")};

class ParamsGrid {
public:
    // elements: the names of the element slots in use, in slot order.
    static ParamsGrid sample(const std::array<const ChannelCalcData*, 3>& ch, int currentChannel);
    static ParamsGrid standard(const std::array<const ChannelCalcData*, 3>& ch,
                               const std::vector<std::string>& elements);
    static ParamsGrid addition(const std::array<const ChannelCalcData*, 3>& ch,
                               const std::vector<std::string>& elements);

    ParamsKind kind() const { return kind_; }
    int rowCount() const { return static_cast<int>(cells_.size()); }
    int colCount() const { return cells_.empty() ? 0 : static_cast<int>(cells_[0].size()); }
    const std::string& cell(int col, int row) const;
    void setCell(int col, int row, std::string text);
    const std::vector<std::vector<std::string>>& cells() const { return cells_; }

    // Sample dialog: the unit item (-1 none, 0 "мг/л", 1 "мг/кг") and the row-3 label it gives.
    int dimIndex() const { return dimIndex_; }
    void setDimIndex(int item);

    // "Всё как у канала A" (source 1) and its items "B" (2), "C" (3): the source channel's data
    // cells into the two other channels; only the grid changes.
    void copyFromChannel(int source);

    // "Ок": every data cell parsed and stored, channel by channel, row by row. The first cell that
    // is not a number throws ParamsError; the cells stored before it keep their new values. The
    // sample dialog also stores the chosen unit into all three channels (nothing when none is chosen).
    void store(const std::array<ChannelCalcData*, 3>& ch) const;

    // The addition advice proposed into the grid (general format, 5 digits); "Ок" stores it.
    void propose(const std::array<AdvicePerChannel, 3>& advice);

private:
    ParamsKind kind_ = ParamsKind::Sample;
    std::vector<std::vector<std::string>> cells_; // [row][col]
    int dimIndex_ = -1;
};

// Geometry of the dialogs: the sample grid's label column takes what the channel columns leave;
// the standard and addition grids are fitted to their rows; the standard dialog is at least 171 px.
inline int SampleLabelColumnWidth(int gridWidth, int defaultColWidth) {
    return gridWidth - 5 - 3 * (defaultColWidth + 1);
}
inline int FittedGridHeight(int rowHeights, int rows) {
    return rowHeights + rows + 5;
}
inline int StandardDialogHeight(int gridTop, int gridHeight) {
    return gridTop + gridHeight + 70 < 171 ? 171 : gridTop + gridHeight + 70;
}

// The key filter of the parameter grids: backspace, Enter, Escape, "+", "-", digits and the decimal
// separator pass; everything else (letters, other punctuation, anything above code 255) does not.
bool GridKeyAccepted(char32_t key, char32_t decimalSeparator = U'.');

// The number parser of the grids: optional sign, digits, "." and an exponent; spaces around allowed.
bool ParseGridNumber(const std::string& text, double& value);

} // namespace kestro
