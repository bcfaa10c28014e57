/*
 * Keeps a channel's grid of curves, indexed by kind and repetition slot, and its peak markers. The
 * constructor creates each curve with a tag from its kind and slot, and draws slot 0 wider. Curve
 * data moves between sets curve by curve. Markers are copied while each keeps the mapping of the
 * set it belongs to. A null mapping falls back to the set's own.
 */
#include "ChannelCurves.h"
#include "CurveTag.h"

namespace kestro {

ChannelCurves::ChannelCurves() {
    for (Kind k : kKinds)
        for (int r = 0; r < kRepSlots; ++r) {
            auto c = std::make_unique<TCurve>(ctx_);
            c->Tag = CurveTag(k, r);
            // Slot 0, the mean curve, is drawn with width 2 and the repetitions with width 1.
            int w = r == 0 ? 2 : 1;
            c->SetWidths(w, w, w);
            curves_[k][r] = std::move(c);
        }
    for (std::size_t i = 0; i < markers_.size(); ++i) {
        markers_[i].PChart = mapping_;
        // Neighbouring markers sit on two staggered rows.
        if (i % 2 == 1) markers_[i].SetOffset(14);
    }
}

void ChannelCurves::assignCurves(const ChannelCurves& o) {
    for (Kind k : kKinds)
        for (int r = 0; r < kRepSlots; ++r)
            curves_[k][r]->assignData(*o.curves_[k][r]);
}

void ChannelCurves::takeCurves(ChannelCurves& o) {
    for (Kind k : kKinds)
        for (int r = 0; r < kRepSlots; ++r)
            curves_[k][r]->takeData(*o.curves_[k][r]);
}

void ChannelCurves::assignMarkers(const ChannelCurves& o) {
    for (std::size_t i = 0; i < markers_.size(); ++i) {
        // Assignment copies the other set's mapping pointer, so this set's pointer is saved and
        // put back.
        const AxisMapping* keep = markers_[i].PChart;
        markers_[i] = o.markers_[i];
        markers_[i].PChart = keep;
        markers_[i].UpdateToAxis();
    }
}

TCurve* ChannelCurves::curveByTag(int tag) {
    const int k = TagKind(tag), r = TagSlot(tag);
    // A negative tag is rejected before it can index the arrays.
    if (tag < 0 || k >= kKindCount || r >= kRepSlots) return nullptr;
    return curves_[k][r].get();
}

void ChannelCurves::setAxisMapping(AxisMapping* m) {
    mapping_ = m ? m : &ownMapping_;
    for (auto& mk : markers_) {
        mk.PChart = mapping_;
        mk.UpdateToAxis();
    }
}

bool ChannelCurves::kindHasData(Kind kind) const {
    // Starts at slot 1, so the mean curve alone doesn't count as data.
    for (int r = 1; r < kRepSlots; ++r)
        if (curve(kind, r).Count() > 0) return true;
    return false;
}

void ChannelCurves::Clear(bool clearMarkers) {
    for (auto& kind : curves_)
        for (auto& c : kind)
            c->Clear();
    if (clearMarkers)
        for (auto& m : markers_) {
            m.Caption.clear();
            m.Visible = false;
        }
}

} // namespace kestro
