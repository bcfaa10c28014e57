/*
 * Carries out the channel set's scales, marker transfer, mean curves and display offsets. The
 * bottom axis comes from the current method's active sweeps, as time or potential. The left axis
 * comes from the scale index and Zero. Markers and a curve's peak records correspond slot by slot.
 * Average rebuilds the mean curve of a kind from its included repetitions and evaluates it. Scale
 * and shift changes end by updating the markers or the repetitions' offsets so that both follow.
 */
#include "ChannelSet.h"

#include "CurveTag.h"
#include "common/Cp1251.h"
#include "common/Translate.h"
#include "method/MethodHelpers.h"

#include <algorithm>
#include <cmath>

namespace kestro {

namespace {
// Indexed by DvIndex 0..6. The caption table has one more entry, the automatic scale.
constexpr int kScaleDivisors[7] = {1, 2, 5, 10, 20, 50, 100};
constexpr const char* kScaleCaptions[8] = {"1:1",  "1:2",  "1:5",   "1:10",
                                           "1:20", "1:50", "1:100", QT_TRANSLATE_NOOP("Kestro", "Авто")};
} // namespace

ChannelSet::ChannelSet(int channel, const MethodState& method) : channel_(channel), method_(&method) {
    UpdateScale();
}

std::string ChannelSet::windowName() const {
    // Channel 1 is "ChartForm", channel 2 is "ChartForm_1", and so on.
    if (channel_ <= 1) return "ChartForm";
    return "ChartForm_" + std::to_string(channel_ - 1);
}

void ChannelSet::assignFrom(const ChannelSet& o) {
    assignCurves(o);
    assignState(o);
}

void ChannelSet::takeFrom(ChannelSet& o) {
    takeCurves(o);
    assignState(o);
}

void ChannelSet::assignState(const ChannelSet& o) {
    assignMarkers(o);
    ctx_.CalcType = o.ctx_.CalcType;
    filter = o.filter;
    data = o.data;
    // Copies the whole view-state base; the own axis range is then set from the copied bottom
    // axis.
    static_cast<ChannelViewState&>(*this) = o;
    setOwnAxisRange(bottomAxis.min, bottomAxis.max);
    // The main window learns the shown kind of a set taken over from a read archive.
    if (onShownKindLoaded) onShownKindLoaded(shownKind);
}

bool ChannelSet::firstElementIsFe() const {
    return FirstElementIs(method_->CurMethod, "fe");
}

// ---- scales ----

void ChannelSet::UpdateScale() {
    const TMethodRec& m = method_->CurMethod;
    auto& b = bottomAxis;
    if (IsChronoMethod(m)) {
        b.title = QT_TRANSLATE_NOOP("Kestro", "Время [с]");
        double sum = 0;
        // In a chrono method, the time axis spans the sum of the active sweeps' W.
        for (const auto& s : m.Sweeps)
            if (s.Active) sum += s.W;
        b.min = 0;
        b.max = sum;
        b.increment = 1;
        b.labelSeparation = 1;
    } else {
        if (m.TimeScale) {
            b.title = QT_TRANSLATE_NOOP("Kestro", "Время [с]");
            double sum = 0;
            for (const auto& s : m.Sweeps) {
                if (!s.Active) continue;
                // A slot with a scan rate of 0 has no sweep time.
                if (s.W != 0) sum += std::fabs(double(s.Ee) - double(s.Es)) * 1000.0 / s.W;
                sum += s.Pause;
            }
            b.min = 0;
            b.max = sum;
        } else {
            b.title = QT_TRANSLATE_NOOP("Kestro", "Потенциал [В]");
            // Starts inverted, so the first active sweep sets both ends.
            double lo = 100, hi = -100;
            for (const auto& s : m.Sweeps) {
                if (!s.Active) continue;
                lo = std::min({lo, double(s.Es), double(s.Ee)});
                hi = std::max({hi, double(s.Es), double(s.Ee)});
            }
            // Without an active sweep the axis keeps its range instead of turning inside out.
            if (lo <= hi) {
                b.min = lo;
                b.max = hi;
            }
        }
        // A span under 0.8 gets 0.1 steps, otherwise 0.2.
        b.increment = (b.max - b.min < 0.8) ? 0.1 : 0.2;
        b.labelSeparation = 0;
    }
    setOwnAxisRange(b.min, b.max);

    if (DvIndex >= 0 && DvIndex < kScaleAuto) {
        int range = std::clamp(m.MeasScale, 0, 1);
        // Half-height of the fixed axis, centred on Zero. Divisor 10 (index 3) gives a tenth of
        // 1.05 times the full scale.
        double h = FullScale[range] * 1.05 / kScaleDivisors[DvIndex];
        leftAxis.automatic = false;
        leftAxis.min = Zero - h;
        leftAxis.max = Zero + h;
    } else {
        leftAxis.automatic = true;
    }
    leftAxis.title = QT_TRANSLATE_NOOP("Kestro", "Ток [мкA]");
    for (auto& mk : markers_)
        mk.UpdateToAxis();
}

std::string ChannelSet::scaleCaption() const {
    // An out-of-range index shows the first caption, untranslated.
    if (DvIndex >= 0 && DvIndex <= kScaleAuto) return Tr(kScaleCaptions[DvIndex]);
    return kScaleCaptions[0];
}

void ChannelSet::chooseScaleItem(int item) {
    if (item >= 0 && item < kScaleAuto) {
        leftAxis.automatic = false;
        DvIndex = item;
        // Choosing 1:1 also re-centres the axis on zero.
        if (item == 0) Zero = 0;
        UpdateScale();
        ShiftCurves(ShiftY != 0);
        FindCurve();
    } else if (item == kScaleAuto) {
        leftAxis.automatic = true;
        DvIndex = kScaleAuto;
        ShiftCurves(ShiftY != 0);
    } else if (item == 8) {
        FindCurve();
    }
}

double ChannelSet::verticalRange() const {
    if (!leftAxis.automatic) return leftAxis.max - leftAxis.min;
    // An automatic axis spans the shown data.
    double lo = 0, hi = 0;
    bool any = false;
    for (const auto& kind : curves_)
        for (const auto& c : kind)
            for (const CurveSeries* s : {&c->Plot, &c->Fone, &c->Diff}) {
                if (!s->active || s->y.empty()) continue;
                auto [mn, mx] = std::minmax_element(s->y.begin(), s->y.end());
                lo = any ? std::min(lo, *mn) : *mn;
                hi = any ? std::max(hi, *mx) : *mx;
                any = true;
            }
    return any ? hi - lo : 0.0;
}

void ChannelSet::scrollVertical(double middle) {
    double half = (leftAxis.max - leftAxis.min) / 2;
    leftAxis.min = middle - half;
    leftAxis.max = middle + half;
    // Zero follows the centre, so the configuration file keeps the scrolled position.
    Zero = static_cast<float>(middle);
}

void ChannelSet::panVertical(double delta) {
    leftAxis.min += delta;
    leftAxis.max += delta;
    Zero = static_cast<float>((leftAxis.min + leftAxis.max) / 2);
}

void ChannelSet::FindCurve() {
    double sum = 0;
    int n = 0;
    for (Kind k : kKinds) {
        const TCurve& c = curve(k, 1);
        // Uses repetition 1 of each kind with at least 51 points and takes its middle point's y.
        // For example, two kinds with middle y of 2 and 4 scroll to 3.
        if (c.Count() < 51) continue;
        sum += c.Plot.y[c.Count() / 2];
        ++n;
    }
    if (n > 0) scrollVertical(sum / n);
}

// ---- markers ----

void ChannelSet::MarkersToPeaks(TPeaks& peaks) const {
    for (int i = 0; i < kPeakSlots; ++i) {
        const TMarker& m = markers_[i];
        auto& pk = peaks[i];
        if (!m.Visible) {
            // A hidden marker empties the peak's name; other fields are left as they were.
            pk.Name.len = 0;
            continue;
        }
        // The caption is converted to CP1251 and cut to 10 bytes.
        pk.Name.setRaw(Utf8ToCp1251(m.Caption).substr(0, 10));
        pk.E = m.Center();
        pk.LCrop = m.LeftCrop();
        pk.RCrop = m.RightCrop();
    }
}

void ChannelSet::PeaksToMarkers(const TPeaks& peaks) {
    for (int i = 0; i < kPeakSlots; ++i) {
        TMarker& m = markers_[i];
        const auto& pk = peaks[i];
        if (pk.active()) {
            m.Visible = true;
            m.Caption = pk.Name.str();
            m.SetCrops(pk.LCrop, pk.RCrop);
        } else {
            m.Visible = false;
        }
    }
}

void ChannelSet::ResetMarkers() {
    for (auto& m : markers_)
        m.SetCrops(0, 0);
}

void ChannelSet::restorePeakWindows() {
    if (markingMode()) PeaksToMarkers(BkMarkers);
}

void ChannelSet::UpdateMarkers() {
    const TMethodRec& m = method_->CurMethod;
    const bool chrono = IsChronoMethod(m);
    markerStripVisible = !chrono;
    for (int i = 0; i < kPeakSlots; ++i) {
        TMarker& mk = markers_[i];
        const auto& el = m.Elements[i];
        if (el.Name.empty()) {
            mk.Visible = false;
            mk.Caption.clear();
            continue;
        }
        std::string name = el.Name.str();
        if (mk.Caption != name) mk.Caption = name;
        bool wasHidden = !mk.Visible;
        mk.Visible = true;
        if (m.TimeScale) {
            double t = ElementTimePosition(m, el.E);
            // On a time scale, the window is re-centred ±2.5 only when the element's time leaves
            // it or the marker was hidden, so a window the user moved is kept. On a potential
            // scale the window is always reset to ±0.15 around E.
            if (t < mk.LeftCrop() || t > mk.RightCrop() || wasHidden) mk.SetCrops(t - 2.5, t + 2.5);
        } else if (chrono) {
            mk.SetCrops(0, bottomAxis.max);
        } else {
            mk.SetCrops(el.E - 0.15, el.E + 0.15);
        }
        mk.UpdateToAxis();
    }
}

// ---- curves of a kind ----

void ChannelSet::Average(Kind kind, bool changeCrops) {
    TCurve& mean = curve(kind, 0);
    mean.Clear();
    // Point t of the mean: the sum of the measured values (display offset taken off) at t of
    // the repetitions taken, in slot order, over how many have a point t; x from the last of them.
    std::size_t length = 0;
    // length is the point count of the longest included repetition.
    for (int r = 1; r < kRepSlots; ++r) {
        const TCurve& c = curve(kind, r);
        if (!c.Grayed()) length = std::max(length, c.Plot.count());
    }
    std::vector<double> sum(length, 0.0), x(length, 0.0);
    std::vector<int> n(length, 0);
    for (int r = 1; r < kRepSlots; ++r) {
        const TCurve& c = curve(kind, r);
        if (c.Grayed()) continue;
        const double shift = c.CurveShift();
        const std::size_t count = c.Plot.count();
        for (std::size_t t = 0; t < count; ++t) {
            sum[t] += c.Plot.y[t] - shift;
            // x of each point comes from the last included repetition that has it.
            x[t] = c.Plot.x[t];
            ++n[t];
        }
    }
    // Each t below length has at least one contributing repetition. For example, with 100 and 80
    // points, points 80..99 are the longer curve's own values.
    for (std::size_t t = 0; t < length; ++t)
        sum[t] /= n[t];
    mean.AddPoints(false, x.data(), sum.data(), length);
    if (mean.Count() == 0) {
        // Every repetition excluded (or none recorded): the mean curve has no peaks, only the
        // windows for the next repetition.
        if (changeCrops) MarkersToPeaks(mean.Peaks);
        for (auto& pk : mean.Peaks)
            pk.I = pk.Q = 0;
        mean.PeakMarks.clear();
        return;
    }
    if (changeCrops) {
        // The markers become the mean curve's windows before it is evaluated.
        MarkersToPeaks(mean.Peaks);
        mean.CalcCurve(true);
    } else {
        mean.CalcCurve(false);
    }
}

void ChannelSet::SetShift(bool enable) {
    // A downward offset of 5% of the vertical range per repetition step; disabling it gives 0.
    ShiftY = enable ? -0.05 * verticalRange() : 0.0;
}

void ChannelSet::applyRepetitionOffsets() {
    for (Kind k : kKinds)
        for (int r = 2; r < kRepSlots; ++r)
            curve(k, r).SetCurveShift((r - 1) * ShiftY);
}

void ChannelSet::ShiftCurves(bool enable) {
    SetShift(enable);
    applyRepetitionOffsets();
}

} // namespace kestro
