/*
 * Builds the three editable grids of the parameters dialog from the channels' data and writes
 * edits back. In every grid, row 0 holds headers and column 0 holds labels. Channel values sit in
 * columns 1..3, or, in the addition grid, in column pairs 2c-1 and 2c. Cells stay text until store
 * parses them with ParseGridNumber. A bad cell throws ParamsError, and fields assigned before that
 * cell keep their new values.
 */
#include "ParamsGrid.h"

#include "common/GeneralFormat.h"
#include "method/MethodConstants.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kestro {
namespace {

constexpr int kDigits = 5;
std::string Num(double v) {
    return FormatGeneral(v, kDigits);
}

std::string ChannelHeader(int c) {
    return Tr(QT_TRANSLATE_NOOP("Kestro", " Канал ")) + std::string(ChannelLetters[static_cast<std::size_t>(c)]);
}

std::string MassLabel(int dimIndex) {
    // Index 0 labels the row as a sample volume in ml. Any other index, including -1 for an
    // unmatched unit, labels it as a mass in g.
    return Tr(dimIndex == 0 ? QT_TRANSLATE_NOOP("Kestro", " Объём пробы [мл]") : QT_TRANSLATE_NOOP("Kestro", " Масса навески [г]"));
}

double Parse(const std::string& text) {
    double v = 0;
    if (!ParseGridNumber(text, v)) throw ParamsError("'" + text + "' is not a valid floating point value");
    return v;
}

} // namespace

bool ParseGridNumber(const std::string& text, double& value) {
    // Only spaces are trimmed, not tabs. One leading plus is skipped because from_chars refuses a
    // plus sign.
    std::size_t b = 0, e = text.size();
    while (b < e && text[b] == ' ')
        ++b;
    while (e > b && text[e - 1] == ' ')
        --e;
    if (b < e && text[b] == '+') ++b;
    if (b == e) return false;
    auto [p, ec] = std::from_chars(text.data() + b, text.data() + e, value);
    // The whole trimmed text must be consumed and the value must be finite. For example, 1.5
    // passes, while 1,5 stops at the comma and inf fails isfinite.
    return ec == std::errc() && p == text.data() + e && std::isfinite(value);
}

bool GridKeyAccepted(char32_t key, char32_t decimalSeparator) {
    // Backspace, Enter and Escape (8, 13, 27), the digits and both signs are always let through.
    if (key == 8 || key == 13 || key == 27 || key == U'+' || key == U'-') return true;
    if (key >= U'0' && key <= U'9') return true;
    // The decimal separator is accepted only when its code is at most 255.
    return key == decimalSeparator && key <= 255;
}

const std::string& ParamsGrid::cell(int col, int row) const {
    static const std::string empty;
    // Reads outside the grid return one shared empty string, and setCell drops writes outside it,
    // so the fill and copy loops need no bounds checks of their own.
    if (row < 0 || row >= rowCount() || col < 0 || col >= colCount()) return empty;
    return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

void ParamsGrid::setCell(int col, int row, std::string text) {
    if (row < 0 || row >= rowCount() || col < 0 || col >= colCount()) return;
    cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = std::move(text);
}

ParamsGrid ParamsGrid::sample(const std::array<const ChannelCalcData*, 3>& ch, int currentChannel) {
    ParamsGrid g;
    g.kind_ = ParamsKind::Sample;
    // A 4 by 4 grid: rows 1..3 hold Valc, Vmnt and Mas, and row 3's label depends on the unit.
    g.cells_.assign(4, std::vector<std::string>(4));
    g.cells_[1][0] = Tr(QT_TRANSLATE_NOOP("Kestro", " V аликвоты [мл]"));
    g.cells_[2][0] = Tr(QT_TRANSLATE_NOOP("Kestro", " V минерализата [мл]"));
    for (int c = 0; c < 3; ++c) {
        g.setCell(c + 1, 0, ChannelHeader(c));
        g.setCell(c + 1, 1, Num(ch[static_cast<std::size_t>(c)]->Valc));
        g.setCell(c + 1, 2, Num(ch[static_cast<std::size_t>(c)]->Vmnt));
        g.setCell(c + 1, 3, Num(ch[static_cast<std::size_t>(c)]->Mas));
    }
    // The unit is read from the current channel, clamped to 0..2. If it matches no kDimItems
    // entry, the index stays -1.
    const std::string dim = ch[static_cast<std::size_t>(std::clamp(currentChannel, 0, 2))]->Dim.str();
    int item = -1;
    for (std::size_t i = 0; i < kDimItems.size(); ++i)
        if (dim == kDimItems[i]) item = static_cast<int>(i);
    g.setDimIndex(item);
    return g;
}

void ParamsGrid::setDimIndex(int item) {
    // An index out of range is stored as -1, which makes store leave every channel's Dim
    // unchanged. In the sample grid, the mass row is relabelled to suit the index.
    dimIndex_ = item >= 0 && item < static_cast<int>(kDimItems.size()) ? item : -1;
    if (kind_ == ParamsKind::Sample) setCell(0, 3, MassLabel(dimIndex_));
}

ParamsGrid ParamsGrid::standard(const std::array<const ChannelCalcData*, 3>& ch,
                                const std::vector<std::string>& elements) {
    ParamsGrid g;
    g.kind_ = ParamsKind::Standard;
    // The element list is cut to kPeakSlots, so store writes Cstd only for the rows the grid
    // shows, with element i in row 2 + i.
    const int ne = std::min<int>(static_cast<int>(elements.size()), kPeakSlots);
    g.cells_.assign(static_cast<std::size_t>(2 + ne), std::vector<std::string>(4));
    g.cells_[1][0] = Tr(QT_TRANSLATE_NOOP("Kestro", "   V стандарта [мл]"));
    for (int i = 0; i < ne; ++i)
        g.cells_[static_cast<std::size_t>(2 + i)][0] =
            "   " + elements[static_cast<std::size_t>(i)] + Tr(QT_TRANSLATE_NOOP("Kestro", "      C [мг/л] - "));
    for (int c = 0; c < 3; ++c) {
        g.setCell(c + 1, 0, ChannelHeader(c));
        g.setCell(c + 1, 1, Num(ch[static_cast<std::size_t>(c)]->Vstd));
        for (int i = 0; i < ne; ++i)
            g.setCell(c + 1, 2 + i, Num(ch[static_cast<std::size_t>(c)]->Cstd[static_cast<std::size_t>(i)]));
    }
    return g;
}

ParamsGrid ParamsGrid::addition(const std::array<const ChannelCalcData*, 3>& ch,
                                const std::vector<std::string>& elements) {
    ParamsGrid g;
    g.kind_ = ParamsKind::Addition;
    const int ne = std::min<int>(static_cast<int>(elements.size()), kPeakSlots);
    // Seven columns: the labels, then a V and C pair per channel. Channel 1 uses columns 1 and 2,
    // channel 2 uses 3 and 4, and channel 3 uses 5 and 6.
    g.cells_.assign(static_cast<std::size_t>(1 + ne), std::vector<std::string>(7));
    for (int i = 0; i < ne; ++i)
        g.cells_[static_cast<std::size_t>(1 + i)][0] = "  " + elements[static_cast<std::size_t>(i)];
    for (int c = 1; c <= 3; ++c) {
        g.setCell(2 * c - 1, 0, Tr(QT_TRANSLATE_NOOP("Kestro", " V [мл]")));
        g.setCell(2 * c, 0, Tr(QT_TRANSLATE_NOOP("Kestro", "C [мг/л]")));
        const ChannelCalcData& d = *ch[static_cast<std::size_t>(c - 1)];
        for (int i = 0; i < ne; ++i) {
            g.setCell(2 * c - 1, 1 + i, Num(d.Vadd[static_cast<std::size_t>(i)]));
            g.setCell(2 * c, 1 + i, Num(d.Cadd[static_cast<std::size_t>(i)]));
        }
    }
    return g;
}

void ParamsGrid::copyFromChannel(int s) {
    // s is a 1-based source channel. Every row below the header is copied to the two other
    // channels, both columns of each pair in the addition grid.
    if (s < 1 || s > 3) return;
    for (int t = 1; t <= 3; ++t) {
        if (t == s) continue;
        for (int row = 1; row < rowCount(); ++row) {
            if (kind_ == ParamsKind::Addition) {
                setCell(2 * t - 1, row, cell(2 * s - 1, row));
                setCell(2 * t, row, cell(2 * s, row));
            } else {
                setCell(t, row, cell(s, row));
            }
        }
    }
}

void ParamsGrid::store(const std::array<ChannelCalcData*, 3>& ch) const {
    switch (kind_) {
    case ParamsKind::Sample:
        // The grid holds a single unit choice, so all three channels receive the same Dim.
        if (dimIndex_ >= 0)
            for (auto* d : ch)
                d->Dim.set(kDimItems[static_cast<std::size_t>(dimIndex_)]);
        for (int c = 1; c <= 3; ++c) {
            ChannelCalcData& d = *ch[static_cast<std::size_t>(c - 1)];
            d.Valc = Parse(cell(c, 1));
            d.Vmnt = Parse(cell(c, 2));
            d.Mas = Parse(cell(c, 3));
        }
        break;
    case ParamsKind::Standard:
        for (int c = 1; c <= 3; ++c) {
            ChannelCalcData& d = *ch[static_cast<std::size_t>(c - 1)];
            d.Vstd = Parse(cell(c, 1));
            for (int row = 2; row < rowCount(); ++row)
                d.Cstd[static_cast<std::size_t>(row - 2)] = Parse(cell(c, row));
        }
        break;
    case ParamsKind::Addition:
        for (int c = 1; c <= 3; ++c) {
            ChannelCalcData& d = *ch[static_cast<std::size_t>(c - 1)];
            for (int row = 1; row < rowCount(); ++row) {
                d.Vadd[static_cast<std::size_t>(row - 1)] = Parse(cell(2 * c - 1, row));
                d.Cadd[static_cast<std::size_t>(row - 1)] = Parse(cell(2 * c, row));
            }
        }
        break;
    }
}

void ParamsGrid::propose(const std::array<AdvicePerChannel, 3>& advice) {
    // Only the addition grid takes advice. Slots without advice keep their cells, and the check i
    // + 1 < rowCount limits writes to the elements shown.
    if (kind_ != ParamsKind::Addition) return;
    for (int c = 1; c <= 3; ++c)
        for (int i = 0; i < kPeakSlots && i + 1 < rowCount(); ++i)
            if (const auto& a = advice[static_cast<std::size_t>(c - 1)].slots[static_cast<std::size_t>(i)]) {
                setCell(2 * c - 1, i + 1, Num(a->V));
                setCell(2 * c, i + 1, Num(a->C));
            }
}

} // namespace kestro
