// Marking mode, exclusion, background display and re-evaluation after the windows moved.
#include "ChannelSet.h"
#include "CurveTag.h"


namespace kestro {

void ChannelSet::reapplyColors() {
    if (onColorsReapply) onColorsReapply();
    for (auto& kind : curves_)
        for (auto& c : kind)
            c->UpdateColors(true);
}

// Marks c and shows its background, then stores its tag in Cindex. From the chart, the marking
// menu, the lit panel and the table kind all follow the curve's kind. Last, the curve's peaks are
// loaded into the markers, so the markers show the marked curve's windows. The caller must already
// have unmarked any earlier curve.
void ChannelSet::selectCurve(TCurve& c, bool fromChart) {
    c.SetSelected(true);
    c.SetShowFone(true);
    c.UpdateColors(true);
    Cindex = c.Tag;
    if (fromChart) {
        const Kind kind = TagKind(c.Tag);
        curveMenuKind = kind;
        highlightedKind = kind;
        shownKind = kind;
    }
    PeaksToMarkers(c.Peaks);
}

// Refused when firstElementIsFe() holds or the tag matches no curve. Clicking the curve that is
// already marked leaves marking mode. Clicking another curve while one is marked only unmarks the
// old one, and the set's saved windows stay in BkMarkers.
bool ChannelSet::clickCurve(int tag, bool fromChart) {
    if (firstElementIsFe()) return false;
    TCurve* c = curveByTag(tag);
    if (!c) return false;
    if (Cindex == tag) {
        deselect();
        return true;
    }
    if (Cindex == -1) {
        // The set's own windows are saved before selectCurve overwrites the markers with the
        // curve's peaks; deselect puts them back.
        MarkersToPeaks(BkMarkers);
        chartBackground = kMarkingBackground;
        unselectVisible = true;
        lineButtonsEnabled = false;
    } else if (TCurve* old = curveByTag(Cindex)) {
        old->SetSelected(false);
        old->UpdateColors(true);
    }
    selectCurve(*c, fromChart);
    return true;
}

// Does nothing outside marking mode. The reset also runs when the marked tag no longer finds a
// curve: markers from BkMarkers, background colour from the palette, buttons enabled, no lit
// panel, and every curve recoloured.
void ChannelSet::deselect() {
    if (Cindex == -1) return;
    TCurve* c = curveByTag(Cindex);
    PeaksToMarkers(BkMarkers);
    if (c) {
        c->SetSelected(false);
        // SetSelected(false) brings back the background flag the curve had before it was marked;
        // here it is forced on unless the background menu stands at all off.
        if (razState != kRazAllOff) c->SetShowFone(true);
    }
    chartBackground = darkPalette ? kBlack : kWhite;
    Cindex = -1;
    unselectVisible = false;
    lineButtonsEnabled = true;
    highlightedKind.reset();
    reapplyColors();
}

// Toggles the exclusion of a repetition and recomputes its kind's mean with Average(kind, true).
// SetGrayed ignores a marked curve and hides the background of an excluded one. Including it again
// shows its background, unless the first element is Fe.
void ChannelSet::rightClickCurve(int tag) {
    TCurve* c = curveByTag(tag);
    // Mean curves are drawn with width 2 and ignore the right button.
    if (!c || c->PlotWidth() != 1) return;
    c->SetGrayed(!c->Grayed());
    Average(TagKind(tag), true);
    if (!c->Grayed() && !firstElementIsFe()) c->SetShowFone(true);
}

// Outside marking mode this marks the kind's mean curve (slot 0). In marking mode, clicking the
// panel that is already lit leaves marking mode.
bool ChannelSet::clickKindPanel(Kind kind) {
    if (firstElementIsFe() || !kindHasData(kind)) return false;
    if (!markingMode()) {
        clickCurve(CurveTag(kind, 0), false);
        highlightedKind = kind;
        shownKind = kind;
    } else if (highlightedKind == kind) {
        deselect();
    } else {
        // In marking mode another kind's panel only picks the kind the table shows.
        highlightedKind = kind;
        shownKind = kind;
    }
    return true;
}

// Works on the kind the table shows; slots outside 0 .. kRepSlots-1 are refused. Alt+left on the
// mean row acts only while the mean curve is hidden.
bool ChannelSet::clickTableRow(int slot, RowClick click) {
    if (slot < 0 || slot >= kRepSlots) return false;
    const Kind kind = shownKind;
    TCurve& c = curve(kind, slot);
    if (click == RowClick::AltLeft && slot == 0) {
        if (c.Visible()) return false;
        // Backgrounds of all included repetitions with points, all on or all off together.
        bool show = true;
        bool first = true;
        for (int r = 1; r < kRepSlots; ++r) {
            TCurve& rc = curve(kind, r);
            if (rc.Grayed() || rc.Count() == 0) continue;
            // The first included repetition with points decides for all of them: if its background
            // is on, every one goes off, otherwise every one goes on. Excluded or empty
            // repetitions are left as they are.
            if (first) show = !rc.ShowFone();
            first = false;
            rc.SetShowFone(show);
        }
        ShowAllFons = !ShowAllFons;
        return true;
    }
    // Hidden rows ignore every other click. A left click on a repetition row also recomputes the
    // mean, without tuning the windows.
    if (!c.Visible()) return false;
    if (click == RowClick::Right) {
        rightClickCurve(c.Tag);
        return true;
    }
    clickCurve(c.Tag, false);
    if (slot != 0) Average(kind, false);
    return true;
}

void ChannelSet::chooseMarkingKind(Kind kind) {
    // The checked kind of the marking menu, chosen again, stays selected.
    if (Cindex != CurveTag(kind, 0)) clickCurve(CurveTag(kind, 0), true);
}

// Items 0..3 show only that kind's mean background and hide every other background, repetitions
// included. kRazAllOn turns on each kind's mean background and leaves the repetitions alone.
// kRazAllOff hides every curve's background. Any other value changes nothing, not even razState.
void ChannelSet::menuRaz(int item) {
    if (item >= 0 && item < 4) {
        for (Kind k : kKinds)
            for (int r = 0; r < kRepSlots; ++r)
                curve(k, r).SetShowFone(k == item && r == 0);
    } else if (item == kRazAllOn) {
        for (Kind k : kKinds)
            curve(k, 0).SetShowFone(true);
    } else if (item == kRazAllOff) {
        for (auto& kind : curves_)
            for (auto& c : kind)
                c->SetShowFone(false);
    } else {
        return;
    }
    razState = item;
}

void ChannelSet::toggleBackgrounds() {
    // Any single-kind choice counts as on here, so it switches to all off.
    menuRaz(razState == kRazAllOff ? kRazAllOn : kRazAllOff);
}

// Derives the checked menu item from the mean backgrounds of the kinds that have data. Example:
// three kinds with data, all showing, gives kRazAllOn. One of them showing gives that kind. Two of
// the three gives kRazAllOff. With only one kind having data, showing it gives that kind, not
// kRazAllOn.
int ChannelSet::razCheckedItem() const {
    int alone = -1, showing = 0, withData = 0;
    for (Kind k : kKinds) {
        if (!kindHasData(k)) continue;
        ++withData;
        if (curve(k, 0).ShowFone()) {
            ++showing;
            alone = k;
        }
    }
    if (withData > 0 && showing == withData && withData > 1) return kRazAllOn;
    if (showing == 1) return alone;
    return kRazAllOff;
}

void ChannelSet::AjustMarkers() {
    // In marking mode only the marked curve is re-evaluated, with window tuning, and its tuned
    // windows go back into the markers.
    if (TCurve* sel = Cindex != -1 ? curveByTag(Cindex) : nullptr) {
        MarkersToPeaks(sel->Peaks);
        sel->CalcCurve(true);
        PeaksToMarkers(sel->Peaks);
        return;
    }
    // A time axis uses CalcCurveTimeScale, which takes no tuning flag.
    const bool timeAxis = method_->CurMethod.TimeScale != 0;
    for (Kind k : kKinds)
        for (int r = 0; r < kRepSlots; ++r) {
            TCurve& c = curve(k, r);
            bool shown = c.Visible() && c.Count() >= 2 && c.ShowFone();
            // While a stream is being read, the mean curves take the markers and are evaluated
            // even when hidden, short or without a shown background.
            if (!(shown || (FLoading && r == 0))) continue;
            MarkersToPeaks(c.Peaks);
            if (timeAxis)
                c.CalcCurveTimeScale();
            else
                c.CalcCurve(true);
        }
}

void ChannelSet::CropChanged() {
    // In marking mode the marked curve takes the moved windows without tuning, so the dragged
    // position stays. Otherwise every shown curve is evaluated through AjustMarkers, which does
    // tune.
    if (TCurve* sel = Cindex != -1 ? curveByTag(Cindex) : nullptr) {
        MarkersToPeaks(sel->Peaks);
        sel->CalcCurve(false);
        sel->SetShowFone(true);
    } else {
        AjustMarkers();
        reapplyColors();
    }
    if (onCropChanged) onCropChanged(channel_);
}

void ChannelSet::setLineType(bool straight) {
    lineStraight = straight;
    // CalcType 0 is the straight background, 1 the smooth one; every curve in view is then
    // re-evaluated.
    ctx_.CalcType = straight ? 0 : 1;
    AjustMarkers();
}

} // namespace kestro
