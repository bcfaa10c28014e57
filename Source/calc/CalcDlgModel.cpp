/*
 * Holds the results dialog's logic; the window only mirrors it. formShow rebuilds the object list
 * and sets the options from the reference kinds channel A holds, then lays out the header cells
 * and calls recalc. recalc refreshes each channel's signal means, computes its concentrations (the
 * iron formula or CalcCx) into ResC and the channel cells, then calls updateGrid. updateGrid
 * averages the selected positive results per element and, when an object is chosen, lets
 * repeatabilityPass replace that average with a pair within the limit or a median. SelCell is the
 * selection every step shares: clicks toggle it, and the option setters go through rgStdClick.
 */
#include "CalcDlgModel.h"

#include "Concentration.h"
#include "GridText.h"
#include "SignalMeans.h"
#include "common/GeneralFormat.h"
#include "method/MethodHelpers.h"

#include <algorithm>
#include <cmath>

namespace kestro {
namespace {

// The header row and the limit column stay the same in every language in the model (the printed
// table shows them so); the dialog and the copied text show them translated (ShownCell).
constexpr const char* kRepeatabilityHeader = QT_TRANSLATE_NOOP("Kestro", "Предел \rповторяемости");
// Kept untranslated in the cells; shownCell translates row 0 when the dialog shows it.
constexpr const char* kChannelHeads[] = {QT_TRANSLATE_NOOP("Kestro", "Канал A"), QT_TRANSLATE_NOOP("Kestro", "Канал B"),
                                         QT_TRANSLATE_NOOP("Kestro", "Канал C")};
// Indices are ResC/SelCell columns, where 1, 2, 3 stand for channels A, B, C.
constexpr std::array<std::array<int, 2>, 3> kPairs = {{{1, 2}, {1, 3}, {2, 3}}}; // A/B, A/C, B/C

// Counts characters by their lead bytes, which are the bytes not of the form 10xxxxxx. It stops at
// the lead byte of the character after the first `chars`, so a multi-byte letter is never split.
// Example: a name of three two-byte letters with chars = 2 stops at byte 4 and keeps 4 bytes.
std::string Utf8Prefix(const std::string& s, std::size_t chars) {
    std::size_t n = 0, i = 0;
    for (; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (n == chars) break;
            ++n;
        }
    }
    return s.substr(0, i);
}

// A number as the table shows it; a value that overflowed is shown as not computed.
std::string CellNumber(double x, int digits) {
    return std::isfinite(x) ? FormatGeneral(x, digits) : CalcDlgModel::kNotComputed;
}

// percent × q × 0.01; for a q near the largest double the product is scaled first.
double PercentOf(double percent, double q) {
    // Example: q = 1e308 and percent = 20 give percent*q = infinity, while 20*0.01*1e308 = 2e307
    // stays finite.
    const double v = percent * q * 0.01;
    return std::isfinite(v) ? v : percent * 0.01 * q;
}

// Both parts use 2 digits, and either part is "—" when it is not finite.
std::string WithUncertainty(double q, double delta) {
    return CellNumber(q, 2) + "±" + CellNumber(delta, 2);
}

} // namespace

// NotChecked and any value outside the enum both give "not-checked".
const char* RepeatabilityVerdictKey(RepeatabilityVerdict v) {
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

// "/л" is tested first, so "мг/л" gives "мг/дм" with the raised 3. A text holding neither unit
// leaves unit empty and raised3 false.
UnitsText ShowUnits(const std::string& dim) {
    UnitsText u;
    if (dim.find("/л") != std::string::npos) {
        u.unit = QT_TRANSLATE_NOOP("Kestro", "мг/дм");
        u.raised3 = true;
    } else if (dim.find("/кг") != std::string::npos) {
        u.unit = QT_TRANSLATE_NOOP("Kestro", "мг/кг");
    }
    return u;
}

// Example W = 615: each = 100, w[0] = 615 - 600 + 30 = 45, columns 1..4 get 100, and w[5] = 162.
// With no object, column 4 gives its 100 to column 5 (262) and becomes 0.
std::array<int, 6> ResultColumnWidths(int W, bool objectChosen) {
    constexpr int N = 6;
    const int each = (W - 15) / N;
    std::array<int, 6> w;
    w.fill(each);
    w[0] = W - N * each + 30;
    w[N - 1] = 2 * each - 38;
    if (!objectChosen) {
        w[N - 1] += w[4];
        w[4] = 0;
    }
    return w;
}

std::array<int, 6> ResultColumnWidths(int W, bool objectChosen, const std::array<int, 6>& need) {
    std::array<int, 6> w = ResultColumnWidths(W, objectChosen);
    int missing = 0;
    for (std::size_t c = 0; c < w.size(); ++c) {
        // A hidden column (width 0) is never widened; missing counts the pixels added to the
        // columns that were too narrow.
        if (w[c] == 0 || w[c] >= need[c]) continue;
        missing += need[c] - w[c];
        w[c] = need[c];
    }
    // Ends early when no column has room left above its need. The rest of missing is then never
    // taken back, and the total exceeds W.
    while (missing > 0) {
        // One pixel at a time from the column with the most room to spare.
        std::size_t from = w.size();
        int spare = 0;
        for (std::size_t c = 0; c < w.size(); ++c)
            if (w[c] > 0 && w[c] - need[c] > spare) {
                spare = w[c] - need[c];
                from = c;
            }
        if (from == w.size()) break;
        --w[from];
        --missing;
    }
    return w;
}

// Clearing the told flag lets a new load error be shown at the next formShow.
void CalcDlgModel::setTable(RepeatabilityTable table, std::string loadError) {
    table_ = std::move(table);
    tableError_ = std::move(loadError);
    tableErrorTold_ = false;
}

void CalcDlgModel::bind(const TMethodRec* method, std::array<CalcChannel, 3> channels, int currentChannel) {
    method_ = method;
    ch_ = channels;
    // Clamped so that current_ can always index ch_.
    current_ = std::clamp(currentChannel, 0, 2);
}

std::string CalcDlgModel::elementName(int slot) const {
    // An empty name marks a slot as unused for objectsFor, updateGrid and cbObjectsChange.
    if (!method_ || slot < 0 || slot >= kPeakSlots) return {};
    return method_->Elements[slot].Name.str();
}

bool CalcDlgModel::channelHasKind(int c, Kind kind) const {
    return ch_[static_cast<std::size_t>(c)].peaks && ch_[static_cast<std::size_t>(c)].peaks->hasKind(kind);
}

// An out-of-range cell returns a static empty string, so the returned reference stays valid.
const std::string& CalcDlgModel::cell(int col, int row) const {
    static const std::string empty;
    if (row < 0 || row >= static_cast<int>(cells_.size()) || col < 0 || col >= kCols) return empty;
    return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

void CalcDlgModel::setCell(int col, int row, std::string text) {
    if (row < 0 || row >= static_cast<int>(cells_.size()) || col < 0 || col >= kCols) return;
    cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = std::move(text);
}

void CalcDlgModel::writeHeaders() {
    // Ne is re-read from the method, and cells_ is rebuilt as rowCount() rows of kCols empty
    // texts, which erases every earlier cell.
    Ne = method_ ? method_->elementCount() : 0;
    cells_.assign(static_cast<std::size_t>(rowCount()), std::vector<std::string>(kCols));
    setCell(0, 0, QT_TRANSLATE_NOOP("Kestro", "Элемент"));
    for (int c = 1; c <= 3; ++c)
        setCell(c, 0, kChannelHeads[static_cast<std::size_t>(c - 1)]);
    setCell(4, 0, kRepeatabilityHeader);
    setCell(5, 0, QT_TRANSLATE_NOOP("Kestro", "Результат"));
    for (int j = 0; j < Ne; ++j)
        setCell(0, j + 1, elementName(j));
}

void CalcDlgModel::formShow() {
    // The first item is the "no object" entry. Resetting objectIndex to 0 hides column 4 and skips
    // the repeatability pass.
    objectItems = {Tr(kNoObject)};
    std::vector<std::string> names;
    for (int j = 0; j < kPeakSlots; ++j)
        names.push_back(elementName(j));
    for (auto& o : table_.objectsFor(names))
        objectItems.push_back(std::move(o));
    objectIndex = 0;
    // A load error is told once per setTable, however often the dialog is shown.
    if (!tableError_.empty() && !tableErrorTold_) {
        tableErrorTold_ = true;
        prompts_.tell(Tr(QT_TRANSLATE_NOOP("Kestro", "Внимание")), tableError_, PromptIcon::Warning);
    }

    // Only channel A decides the options. When it has both a standard and an addition, the
    // addition check runs last and wins (itemIndex 1). With neither, itemIndex stays -1, and
    // channelGivesResult is false for every channel.
    const bool blank = channelHasKind(0, kBlank);
    cbFone = {blank, blank};
    rgStd.itemIndex = -1;
    btnAddEnabled = btnStdEnabled = false;
    if (channelHasKind(0, kStandard)) {
        rgStd = {0, false};
        btnStdEnabled = true;
    }
    if (channelHasKind(0, kAddition)) {
        rgStd = {1, true};
        btnAddEnabled = true;
    }
    const ChannelCalcData* cur = ch_[static_cast<std::size_t>(current_)].data;
    dim = cur ? cur->Dim.str() : std::string();
    units = ShowUnits(dim);
    // Preselects every slot of each channel whose chart window is not minimised.
    for (int c = 1; c <= 3; ++c)
        SelCell[static_cast<std::size_t>(c)].fill(!ch_[static_cast<std::size_t>(c - 1)].minimised);
    // Headers come first because recalc writes into cells_; controlCheck runs last because it
    // reads the row 1 results.
    writeHeaders();
    recalc();
    controlCheck();
}

bool CalcDlgModel::channelGivesResult(int c) const {
    const ChannelPeaks* p = ch_[static_cast<std::size_t>(c)].peaks;
    // The reference follows rgStd: 0 means standard, 1 means addition. Any other index, including
    // -1, gives no result.
    if (!p || rgStd.itemIndex < 0 || rgStd.itemIndex > 1) return false;
    const Kind reference = rgStd.itemIndex == 0 ? kStandard : kAddition;
    return p->kindGivesSignal(kSample, cbAverage.checked) && p->kindGivesSignal(reference, cbAverage.checked);
}

bool CalcDlgModel::computeMeans(int c) {
    CalcChannel& ch = ch_[static_cast<std::size_t>(c)];
    if (!ch.data || !ch.peaks) return false;
    // For a chrono method, CalcMeansChrono's own answer decides; otherwise the means are always
    // computed, and the call reports success.
    if (method_ && IsChronoMethod(*method_)) return CalcMeansChrono(*ch.data, *ch.peaks);
    CalcMeans(*ch.data, *ch.peaks, ch.markers, cbAverage.checked);
    return true;
}

void CalcDlgModel::recalcFollowing() {
    // following_ is true only while this recalc runs, so repeatabilityPass can hold back a
    // repeated median warning.
    following_ = true;
    recalc();
    following_ = false;
}

void CalcDlgModel::recalc() {
    // The layout is redone only when the element count no longer matches the rows (elements + 2).
    if (static_cast<int>(cells_.size()) != (method_ ? method_->elementCount() : 0) + 2) writeHeaders();
    iron = method_ && FirstElementIs(*method_, "fe");
    // Iron uses its own formula, so the area, reference, blank and averaging options are all
    // disabled.
    rgArea.enabled = rgStd.enabled = cbFone.enabled = cbAverage.enabled = !iron;
    errorEl.clear();

    if (iron) {
        for (int c = 0; c < 3; ++c) {
            std::optional<double> fe;
            // When the means fail, fe stays empty: ResC gets 0 and the cell shows "—". Only the
            // first element row is filled.
            if (computeMeans(c)) fe = IronConcentration(*ch_[static_cast<std::size_t>(c)].data);
            ResC[static_cast<std::size_t>(c + 1)][0] = fe.value_or(0);
            setCell(c + 1, 1, fe ? CellNumber(*fe, 3) : kNotComputed);
        }
    } else {
        bool anyStd = false, anyAdd = false;
        for (int c = 0; c < 3; ++c) {
            CalcChannel& ch = ch_[static_cast<std::size_t>(c)];
            if (!ch.data) continue;
            // With averaging, the signal comes from the mean curve (curve 0 of each kind) instead
            // of computeMeans. Only areas (Q, rgArea 1) or heights (I) are copied, never both.
            if (cbAverage.checked && ch.peaks) {
                for (Kind kind : kKinds)
                    for (int j = 0; j < Ne; ++j) {
                        // An emptied or excluded mean curve has no peaks.
                        const CurvePeaks& mean = ch.peaks->curves[static_cast<std::size_t>(kind)][0];
                        const bool usable = mean.usable();
                        if (rgArea.itemIndex == 1)
                            ch.data->Qmean[kind][j] = usable ? mean.Q[j] : 0;
                        else
                            ch.data->Imean[kind][j] = usable ? mean.I[j] : 0;
                    }
            } else {
                computeMeans(c);
            }
            CalcCx(*ch.data, ch.markers, rgStd.itemIndex, rgArea.itemIndex == 1, cbFone.checked);
            const bool computable = channelGivesResult(c);
            for (int j = 0; j < Ne; ++j) {
                // Zeroing Cx keeps an incomputable channel out of updateGrid, which takes only
                // results above 0.
                if (!computable) ch.data->Cx[j] = 0;
                ResC[static_cast<std::size_t>(c + 1)][j] = ch.data->Cx[j];
                setCell(c + 1, j + 1, computable ? CellNumber(ch.data->Cx[j], 3) : kNotComputed);
            }
            anyStd = anyStd || channelHasKind(c, kStandard);
            anyAdd = anyAdd || channelHasKind(c, kAddition);
        }
        // Choosing between standard and addition is offered only when some channel has a standard
        // and some channel has an addition.
        rgStd.enabled = anyStd && anyAdd;
    }
    updateGrid();
}

void CalcDlgModel::updateGrid() {
    // For each element, column 5 gets the mean and column 4 the sample standard deviation of the
    // selected positive results. Example: 1.0, 1.2, 1.4 give a mean of 1.2 and sqrt((0.04 + 0 +
    // 0.04) / 2) = 0.2.
    for (int j = 0; j < Ne; ++j) {
        std::vector<double> v;
        for (int c = 1; c <= 3; ++c)
            if (SelCell[c][j] && ResC[c][j] > 0) v.push_back(ResC[c][j]);
        verdict[j] = RepeatabilityVerdict::NotChecked;
        if (v.empty()) {
            setCell(5, j + 1, "0");
            setCell(4, j + 1, "0");
            continue;
        }
        long double sum = 0;
        for (double x : v)
            sum += x;
        const double mean = static_cast<double>(sum / v.size());
        double dev = 0;
        if (v.size() > 1) {
            long double sq = 0;
            for (double x : v)
                sq += (mean - x) * (mean - x);
            dev = static_cast<double>(std::sqrt(sq / (v.size() - 1)));
        }
        // A single result, or a deviation under 1e-4, shows 0.
        if (std::fabs(dev) < 1e-4 || v.size() < 2) dev = 0;
        setCell(5, j + 1, CellNumber(mean, 2));
        setCell(4, j + 1, CellNumber(dev, 2));
    }
    // With an object chosen, the pass overwrites columns 4 and 5 and SelCell for each named
    // element. Unnamed slots keep NotChecked.
    if (objectChosen())
        for (int j = 0; j < Ne; ++j)
            if (!elementName(j).empty()) repeatabilityPass(j);
    computeQuality();
}

// Each pair's q is the mean of its two results, or -1 when either is not positive. r and delta are
// the table's percentages of q, and the pair is within when |a - b| <= r. Example: a = 1.0, b =
// 1.1 with rPercent = 20 give q = 1.05 and r = 0.21, so the gap of 0.1 is within.
void CalcDlgModel::repeatabilityPass(int j) {
    const std::string name = elementName(j);
    const RepeatabilityRow* row = table_.find(name, objectText());
    auto limitsAt = [&](double q) {
        // With no table row for this element and object, or a negative q, the limits are 0. Then
        // only two equal results pass.
        return q >= 0 && row ? RepeatabilityTable::limitsFor(*row, q) : RepeatabilityLimits{0, 0};
    };
    struct Pair {
        double q, r, delta;
        bool within;
    };
    std::array<Pair, 3> pairs{};
    for (std::size_t p = 0; p < 3; ++p) {
        const double a = ResC[kPairs[p][0]][j], b = ResC[kPairs[p][1]][j];
        double q = a > 0 && b > 0 ? (a + b) / 2 : -1;
        if (!std::isfinite(q)) q = a / 2 + b / 2; // the sum overflowed; halves are exact
        const RepeatabilityLimits l = limitsAt(q);
        const double r = PercentOf(l.rPercent, q);
        pairs[p] = {q, r, PercentOf(l.deltaPercent, q), q >= 0 && std::isfinite(r) && std::fabs(a - b) <= r};
    }

    int best = -1;
    double bestDiff = -1;
    bool anyPositive = false;
    for (std::size_t p = 0; p < 3; ++p) {
        anyPositive = anyPositive || pairs[p].q > 0;
        if (!pairs[p].within) continue;
        const double diff = std::fabs(ResC[kPairs[p][0]][j] - ResC[kPairs[p][1]][j]);
        // Starting bestDiff at -1 lets even an exactly equal pair (diff 0) win.
        if (diff > bestDiff) { // the widest pair within the limit; the first of equal ones stays
            bestDiff = diff;
            best = static_cast<int>(p);
        }
    }
    // Only the two channels of the winning pair stay selected. Column 5 shows q±delta and column 4
    // the limit r.
    if (best >= 0) {
        const Pair& p = pairs[static_cast<std::size_t>(best)];
        for (int c = 1; c <= 3; ++c)
            SelCell[c][j] = false;
        SelCell[kPairs[static_cast<std::size_t>(best)][0]][j] = true;
        SelCell[kPairs[static_cast<std::size_t>(best)][1]][j] = true;
        setCell(5, j + 1, WithUncertainty(p.q, p.delta));
        setCell(4, j + 1, CellNumber(p.r, 2));
        verdict[j] = RepeatabilityVerdict::WithinLimit;
        return;
    }
    // No pair passed, but at least one pair had two positive results.
    if (anyPositive) {
        // Following the curves, the warning comes again only when the element's results changed.
        const std::array<double, 3> results{ResC[1][j], ResC[2][j], ResC[3][j]};
        auto& told = medianTold_[static_cast<std::size_t>(j)];
        if (!following_ || told != results)
            prompts_.tell(Tr(QT_TRANSLATE_NOOP("Kestro", "Внимание")),
                          Tr(QT_TRANSLATE_NOOP("Kestro", "Элемент: ")) + Utf8Prefix(name, 19) +
                              Tr(QT_TRANSLATE_NOOP("Kestro", "\nНе выполняется условие повторяемости!\nКонцентрация рассчитана по медиане.")),
                          PromptIcon::Warning);
        told = results;
        const double X[4] = {0, ResC[1][j], ResC[2][j], ResC[3][j]};
        // A channel is chosen only when it is strictly nearer the mean m3 than both others.
        // Example: 1.0, 1.5, 3.0 give m3 ≈ 1.83 with distances 0.83, 0.33, 1.17, so B is chosen.
        const double m3 = (X[1] + X[2] + X[3]) / 3;
        int chosen = 1;
        for (int c = 1; c <= 3; ++c) {
            bool closest = true;
            for (int o = 1; o <= 3; ++o)
                if (o != c && !(std::fabs(X[c] - m3) < std::fabs(X[o] - m3))) closest = false;
            if (closest) chosen = c;
        }
        // The result is the median channel's own value; when that channel gave nothing (a tie
        // falls back to channel A), the positive result nearest the mean stands in for it.
        if (!(X[chosen] > 0)) {
            // The first positive result is taken outright, since X[chosen] is not yet positive;
            // later ones replace it only when strictly nearer m3.
            double bestDist = 0;
            for (int c = 1; c <= 3; ++c)
                if (X[c] > 0 && (!(X[chosen] > 0) || std::fabs(X[c] - m3) < bestDist)) {
                    chosen = c;
                    bestDist = std::fabs(X[c] - m3);
                }
        }
        for (int c = 1; c <= 3; ++c)
            SelCell[c][j] = c == chosen;
        const double value = X[chosen];
        // The uncertainty comes from the table's delta percentage at the chosen value itself.
        setCell(5, j + 1, WithUncertainty(value, PercentOf(limitsAt(value).deltaPercent, value)));
        setCell(4, j + 1, QT_TRANSLATE_NOOP("Kestro", "Нет"));
        verdict[j] = RepeatabilityVerdict::Median;
        return;
    }
    // No pair had two positive results. The element is listed in errorEl, which gives its row the
    // alert image and shows the alert panel. Column 5 keeps updateGrid's mean.
    errorEl.push_back(name);
    setCell(4, j + 1, QT_TRANSLATE_NOOP("Kestro", "Нет"));
    verdict[j] = RepeatabilityVerdict::TooFewResults;
}

void CalcDlgModel::mouseDown(int col, int row, bool leftButton) {
    // Only left clicks on channel cells of element rows count. A click toggles the selection and
    // re-summarises without recomputing concentrations.
    if (!leftButton || col < 1 || col > 3 || row < 1 || row > Ne) return;
    SelCell[col][row - 1] = !SelCell[col][row - 1];
    updateGrid();
}

void CalcDlgModel::cbObjectsChange(int index) {
    // Clamped into the list. Any object change reselects all channels of every named element,
    // which undoes the pass's selection before recalc.
    objectIndex = std::clamp(index, 0, static_cast<int>(objectItems.size()) - 1);
    for (int j = 0; j < kPeakSlots; ++j)
        if (!elementName(j).empty())
            for (int c = 1; c <= 3; ++c)
                SelCell[c][j] = true;
    recalc();
}

// With an object chosen the current selection is kept; otherwise every cell is reselected first.
void CalcDlgModel::rgStdClick() {
    if (objectChosen())
        recalc();
    else
        cbObjectsChange(objectIndex);
}

void CalcDlgModel::setStd(int item) {
    rgStd.itemIndex = item;
    rgStdClick();
}
void CalcDlgModel::setArea(int item) {
    rgArea.itemIndex = item;
    rgStdClick();
}
void CalcDlgModel::setFone(bool checked) {
    cbFone.checked = checked;
    rgStdClick();
}
void CalcDlgModel::setAverage(bool checked) {
    cbAverage.checked = checked;
    rgStdClick();
}

void CalcDlgModel::sampleParamsChanged(const std::string& unit) {
    dim = unit;
    units = ShowUnits(dim);
    // Rewrites the column 4 header with the same fixed key.
    setCell(4, 0, kRepeatabilityHeader);
    recalc();
}

ControlCheckResult CalcDlgModel::controlCheck() {
    check = {};
    // Checks channel A's data against the first element's results of the three channels. Without
    // channel A data, check stays default.
    if (ch_[0].data) check = RunControlCheck(*ch_[0].data, {cell(1, 1), cell(2, 1), cell(3, 1)});
    return check;
}

bool CalcDlgModel::cellUsed(int col, int row) const {
    if (col < 1 || col > 3 || row < 1 || row > Ne) return false;
    return SelCell[col][row - 1];
}

bool CalcDlgModel::rowHasAlert(int row) const {
    if (row < 1 || row > Ne || errorEl.empty()) return false;
    // Matched by name, so elements sharing a name share the alert.
    return std::find(errorEl.begin(), errorEl.end(), elementName(row - 1)) != errorEl.end();
}

std::string CalcDlgModel::copyAsText() const {
    std::vector<bool> visible(kCols);
    for (int c = 0; c < kCols; ++c)
        visible[static_cast<std::size_t>(c)] = columnVisible(c);
    // Fixed words are translated as shown; hidden column 4 is left out through visible.
    std::vector<std::vector<std::string>> shown = cells_;
    for (std::size_t r = 0; r < shown.size(); ++r)
        for (std::size_t c = 0; c < shown[r].size(); ++c)
            shown[r][c] = shownCell(static_cast<int>(c), static_cast<int>(r));
    return GridToText(shown, visible);
}

std::string CalcDlgModel::shownCell(int col, int row) const {
    // The header row and the limit column hold fixed words; the rest are names and numbers.
    return row == 0 || col == 4 ? Tr(cell(col, row).c_str()) : cell(col, row);
}

} // namespace kestro
