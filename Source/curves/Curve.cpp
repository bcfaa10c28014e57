/*
 * Keeps one curve's four series in step: Plot holds the measured points, Fone the background line,
 * Diff the difference or back-sweep points, and PeakMarks three points per active peak. Every
 * stored Y includes FShift, and the getters subtract it. Each curve enters its channel's shared
 * CurveContext on construction and leaves it on destruction, which lets SetSelected fade every
 * other curve of the channel. The F flags decide which series are active through updateActive, and
 * their colours through UpdateColors. ascending_ records whether Plot's X values never decrease,
 * which picks GetIndex's search.
 */
#include "Curve.h"

#include <algorithm>
#include <utility>

namespace kestro {

TCurve::TCurve(CurveContext& ctx) : ctx_(&ctx) {
    // The curve is registered before Clear, which brings its series to the front through the
    // context.
    ctx_->curves.push_back(this);
    Clear();
}

TCurve::~TCurve() {
    auto& v = ctx_->curves;
    // Removes the curve, so the context holds no pointer to a destroyed curve.
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void TCurve::assignData(const TCurve& o) {
    takeFields(o);
}

void TCurve::takeData(TCurve& o) {
    takeFields(std::move(o));
    // The other curve's flags, colours and peaks survive; only its series are reset and brought to
    // the front.
    o.Clear();
}

// The series are copied from a const curve and moved from a curve given as an rvalue.
template <class Other> void TCurve::takeFields(Other&& o) {
    Plot = std::forward<Other>(o).Plot;
    Fone = std::forward<Other>(o).Fone;
    Diff = std::forward<Other>(o).Diff;
    PeakMarks = std::forward<Other>(o).PeakMarks;
    // Everything from here on is copied even from an rvalue. ctx_ is left alone, so the curve
    // stays in its own context.
    Peaks = o.Peaks;
    Tag = o.Tag;
    Istart = o.Istart;
    Iend = o.Iend;
    Ip = o.Ip;
    FPlotColor = o.FPlotColor;
    FFoneColor = o.FFoneColor;
    FDiffColor = o.FDiffColor;
    FPlotWidth = o.FPlotWidth;
    FFoneWidth = o.FFoneWidth;
    FDiffWidth = o.FDiffWidth;
    FBackSweep = o.FBackSweep;
    FSelected = o.FSelected;
    FGrayed = o.FGrayed;
    FVisible = o.FVisible;
    FShowDiff = o.FShowDiff;
    FShowFone = o.FShowFone;
    FShift = o.FShift;
    FBkActive = o.FBkActive;
    ascending_ = o.ascending_;
}

void TCurve::Clear() {
    // The series are re-created: empty, opaque, and attached last (drawn on top).
    for (CurveSeries* s : {&Plot, &Fone, &Diff, &PeakMarks}) {
        s->clear();
        s->transparency = 0;
        ctx_->bringToFront(*s);
    }
    ascending_ = true;
    Plot.width = FPlotWidth;
    Fone.width = FFoneWidth;
    Diff.width = FDiffWidth;
    UpdateColors(true);
    updateActive(false);
}

void TCurve::updateActive(bool foneFollowsShowDiff) {
    // Plot is active while visible and either the difference is off or back sweep is on; Diff is
    // active while visible and either is on. With foneFollowsShowDiff, the background also hides
    // while the difference is shown. Example: visible, ShowDiff on, no back sweep, background on:
    // Plot off and Diff on; Fone is on after Clear or SetVisible but off after SetShowFone or
    // SetShowDiff.
    Plot.active = FVisible && (!FShowDiff || FBackSweep);
    Diff.active = FVisible && (FShowDiff || FBackSweep);
    Fone.active = FVisible && FShowFone && (!foneFollowsShowDiff || !FShowDiff);
    PeakMarks.active = Fone.active;
}

void TCurve::AddPoint(bool backCurve, const std::string& cap, double x, double y) {
    // With back sweep, forward points feed Plot and Fone and back points feed Diff. Without it,
    // every point feeds all three. Fone gets only FShift, a zero line at the shift.
    if (!FBackSweep || !backCurve) {
        // Any decrease clears ascending_; only markOrderChanged can set it again.
        if (!Plot.x.empty() && x < Plot.x.back()) ascending_ = false;
        Plot.addLabelled(x, y + FShift, cap);
        Fone.add(x, FShift);
    }
    if (!FBackSweep || backCurve) Diff.addLabelled(x, y + FShift, cap);
}

void TCurve::AddPoints(bool backCurve, const double* x, const double* y, std::size_t count) {
    // x and y must each hold count values; only the Fone append passes no Y and fills with the
    // shift.
    if (count == 0) return;
    auto append = [count](CurveSeries& s, const double* xs, const double* ys, double shift) {
        const std::size_t from = s.x.size();
        s.x.insert(s.x.end(), xs, xs + count);
        s.y.resize(from + count);
        double* out = s.y.data() + from;
        if (ys) {
            for (std::size_t i = 0; i < count; ++i)
                out[i] = ys[i] + shift;
        } else {
            std::fill(out, out + count, shift);
        }
    };
    if (!FBackSweep || !backCurve) {
        // The order check starts from Plot's last X, so a decrease across the join is caught too.
        double previous = Plot.x.empty() ? x[0] : Plot.x.back();
        for (std::size_t i = 0; i < count; ++i) {
            if (x[i] < previous) ascending_ = false;
            previous = x[i];
        }
        append(Plot, x, y, FShift);
        append(Fone, x, nullptr, FShift);
    }
    if (!FBackSweep || backCurve) append(Diff, x, y, FShift);
}

double TCurve::GetXValue(long index) const {
    // An index outside Plot yields 0 instead of failing.
    return Plot.has(index) ? Plot.x[index] : 0.0;
}
double TCurve::GetYValue(long index) const {
    return Plot.has(index) ? Plot.y[index] - FShift : 0.0;
}
double TCurve::GetYDiffValue(long index) const {
    return Diff.has(index) ? Diff.y[index] - FShift : 0.0;
}

void TCurve::SetYValue(long index, double v) {
    if (Plot.has(index)) Plot.y[index] = v + FShift;
}

void TCurve::markOrderChanged() {
    ascending_ = std::is_sorted(Plot.x.begin(), Plot.x.end());
}

// Returns the first index with x >= ax, the last index when ax lies past every point, and -1 when
// there are no points. Example: xs 0,1,...,10 with ax 3.5 gives f 3.5 and k 3. xs[3] < 3.5 moves k
// to 4, and xs[4] >= 3.5 returns 4.
int TCurve::GetIndex(double ax) const {
    const auto& xs = Plot.x;
    if (xs.empty()) return -1;
    if (ascending_) {
        // The first point at or right of ax. On evenly spaced points the place where ax lies
        // between the ends is right or next to it; a few steps from there, else a binary search.
        const long n = static_cast<long>(xs.size());
        // ax at or left of the first point, or NaN, skips the estimate and ends in lower_bound; at
        // or left of the first point that gives index 0.
        if (!(xs[n - 1] >= ax)) {
            if (xs[n - 1] < ax) return static_cast<int>(n) - 1; // past the last point
        } else if (n > 1 && xs[n - 1] > xs[0] && ax > xs[0]) {
            const double f = (ax - xs[0]) / (xs[n - 1] - xs[0]) * static_cast<double>(n - 1);
            long k = 0;
            if (f >= static_cast<double>(n - 1))
                k = n - 1;
            else if (f > 0)
                k = static_cast<long>(f);
            // If eight steps from the estimate do not settle, the binary search below decides.
            for (int steps = 0; steps < 8; ++steps) {
                if (k > 0 && !(xs[k - 1] < ax))
                    --k;
                else if (xs[k] < ax)
                    ++k;
                else
                    return static_cast<int>(k);
            }
        }
        auto it = std::lower_bound(xs.begin(), xs.end(), ax);
        if (it == xs.end()) return static_cast<int>(xs.size()) - 1;
        return static_cast<int>(it - xs.begin());
    }
    // Unordered X values need a linear scan for the first x >= ax.
    for (std::size_t i = 0; i < xs.size(); ++i)
        if (xs[i] >= ax) return static_cast<int>(i);
    return static_cast<int>(xs.size()) - 1;
}

void TCurve::SetColors(Color plot, Color fone, Color diff) {
    FPlotColor = plot;
    FFoneColor = fone;
    FDiffColor = diff;
    UpdateColors(true);
}

void TCurve::SetWidths(int plot, int fone, int diff) {
    FPlotWidth = plot;
    FFoneWidth = fone;
    FDiffWidth = diff;
    Plot.width = plot;
    Fone.width = fone;
    Diff.width = diff;
}

void TCurve::UpdateColors(bool curT) {
    // With curT false the line colours stay and only the peak-mark point colours are refreshed.
    if (curT) {
        if (FSelected) {
            Plot.color = kSelectedPlotColor;
            Diff.color = kSelectedPlotColor;
            Fone.color = kSelectedFoneColor;
        } else {
            Fone.color = FFoneColor;
            Plot.color = FGrayed ? kExcludedColor : FPlotColor;
            Diff.color = FGrayed ? kExcludedColor : FDiffColor;
        }
    }
    // Marks come three per active peak: peak, left window edge, right window edge. Here the peak
    // point takes the context's PeakColor and both edges the background colour, replacing the
    // colours UpdatePeakMarks gave them.
    if (PeakMarks.count() < 2) return;
    PeakMarks.color = FPlotColor;
    // resize fills only entries that are new with the mark colour; the loop below then overwrites
    // each peak's three points.
    PeakMarks.pointColor.resize(PeakMarks.count(), PeakMarks.color);
    std::size_t k = 0;
    for (const auto& pk : Peaks) {
        if (!pk.active()) continue;
        const Color colors[3] = {ctx_->PeakColor, FFoneColor, FFoneColor};
        for (std::size_t j = 0; j < 3; ++j)
            if (3 * k + j < PeakMarks.count()) PeakMarks.pointColor[3 * k + j] = colors[j];
        ++k;
    }
}

void TCurve::UpdatePeakMarks() {
    PeakMarks.clear();
    auto plotY = [this](long i) { return Plot.has(i) ? Plot.y[i] : 0.0; };
    auto foneY = [this](long i) { return Fone.has(i) ? Fone.y[i] : 0.0; };
    for (auto& pk : Peaks) {
        if (!pk.active()) continue;
        int i = GetIndex(pk.E);
        // Plot and Fone both carry the shift, so the peak height cancels it. With no points
        // GetIndex gives -1, and both lambdas read 0.
        pk.I = plotY(i) - foneY(i);
        PeakMarks.addColored(pk.E, plotY(i), kMarkPeakColor);
        PeakMarks.addColored(pk.LCrop, plotY(GetIndex(pk.LCrop)), kMarkLeftColor);
        PeakMarks.addColored(pk.RCrop, plotY(GetIndex(pk.RCrop)), kMarkRightColor);
    }
}

void TCurve::SetCurveShift(double v) {
    // Every stored Y moves by the difference between the new shift and the old one, so the getters
    // keep returning the same values.
    for (CurveSeries* s : {&Plot, &Fone, &Diff, &PeakMarks})
        for (double& y : s->y)
            y = y - FShift + v;
    FShift = v;
}

void TCurve::SetBackSweep(bool v) {
    if (v == FBackSweep) return;
    FBackSweep = v;
    // Switching on empties Diff for the back-sweep points that follow. Switching off refills it
    // with zeros at Plot's X values, without FShift.
    Diff.clear();
    if (!v)
        for (double x : Plot.x)
            Diff.add(x, 0.0);
    Diff.active = FVisible && (FShowDiff || FBackSweep);
}

void TCurve::PointerEntered(bool ctrlHeld, bool markingMode) {
    ctx_->bringToFront(PeakMarks);
    if (ctrlHeld && !markingMode) ctx_->bringToFront(Plot);
}

void TCurve::PointerLeft(bool markingMode) {
    if (!markingMode) ctx_->bringToFront(PeakMarks);
}

void TCurve::SetSelected(bool v) {
    if (v == FSelected) return;
    FSelected = v;
    // Marking saves the background flag in FBkActive and fades every active series of the channel
    // to 85. It then makes this curve's Plot, Fone and marks opaque, and brings its series to the
    // front with the marks last, so they end on top.
    if (v) {
        FBkActive = FShowFone;
        for (TCurve* c : ctx_->curves)
            for (CurveSeries* s : {&c->Plot, &c->Fone, &c->Diff, &c->PeakMarks})
                if (s->active) s->transparency = 85;
        Plot.transparency = 0;
        Fone.transparency = 0;
        PeakMarks.transparency = 0;
        for (CurveSeries* s : {&Fone, &Plot, &Diff, &PeakMarks})
            ctx_->bringToFront(*s);
    } else if (Plot.transparency == 0) {
        for (TCurve* c : ctx_->curves)
            for (CurveSeries* s : {&c->Plot, &c->Fone, &c->Diff, &c->PeakMarks})
                s->transparency = 0;
        Plot.width = FPlotWidth;
        Fone.width = FFoneWidth;
        Diff.width = FDiffWidth;
        SetShowFone(FBkActive);
    }
}

void TCurve::SetGrayed(bool v) {
    // A marked curve cannot be excluded or included; excluding it also hides its background.
    if (v == FGrayed || FSelected) return;
    FGrayed = v;
    if (v) SetShowFone(false);
    UpdateColors(true);
}

void TCurve::SetVisible(bool v) {
    if (v == FVisible) return;
    FVisible = v;
    updateActive(false);
}

void TCurve::SetShowFone(bool v) {
    // Setting the same value does nothing, so no activity recomputation runs.
    if (v == FShowFone) return;
    FShowFone = v;
    updateActive(true);
}

void TCurve::SetShowDiff(bool v) {
    if (v == FShowDiff) return;
    FShowDiff = v;
    updateActive(true);
}

} // namespace kestro
