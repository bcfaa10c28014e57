/*
 * Runs the repetition commands across the three channel sets. CurveSel collects the Y values of a
 * set's filled repetitions. It passes them to SelCurve together with an X grid and the potentials
 * from the set's current method. KeepPair applies a chosen pair to the visibility and exclusion
 * flags and rebuilds the mean curve. AutoExclude does this for every channel and kind, without
 * alignment. BlankAsSample copies the sample mean's peak potentials into each blank repetition
 * that has a matching sample repetition.
 */
#include "CurveSets.h"
#include "common/Cp1251.h"
#include "method/MethodConstants.h"

#include <algorithm>

namespace kestro {

namespace {

// Uppercases Windows-1251 text byte by byte. Latin a..z and Cyrillic 0xE0..0xFF each drop by 32,
// and ё maps to Ё, so the method-name search below ignores case.
std::string UpperCp1251(std::string s) {
    for (char& ch : s) {
        auto c = static_cast<unsigned char>(ch);
        if (c >= 'a' && c <= 'z')
            c -= 32;
        else if (c >= 0xE0)
            c -= 32; // а..я
        else if (c == 0xB8)
            c = 0xA8; // ё
        ch = static_cast<char>(c);
    }
    return s;
}

std::vector<double> Potentials(const TMethodRec& m) {
    std::vector<double> e;
    std::string name = UpperCp1251(std::string(m.MethodName.raw()));
    // A method whose name contains "ПОВЕРКА" contributes the potential of every named element. Any
    // other method contributes only element slot 0's potential.
    if (name.find(Utf8ToCp1251("ПОВЕРКА")) != std::string::npos) {
        for (const auto& el : m.Elements)
            if (!el.Name.empty()) e.push_back(el.E);
    } else {
        e.push_back(m.Elements[0].E);
    }
    return e;
}

std::vector<double> Ys(const TCurve& c) {
    std::vector<double> y(c.Count());
    for (int i = 0; i < c.Count(); ++i)
        y[i] = c.GetYValue(i);
    return y;
}

} // namespace

bool DTrue(const ChannelTrio& ch, Kind kind) {
    return std::any_of(ch.begin(), ch.end(), [&](ChannelSet* c) { return c && c->kindHasData(kind); });
}

CurvePair CurveSel(const ChannelTrio& ch, int currentChannel, int channel, Kind kind, bool align) {
    ChannelSet& set = *ch[channel - 1];
    const ChannelSet& cur = *ch[std::clamp(currentChannel, 1, 3) - 1];
    std::vector<std::vector<double>> curves;
    // Slot 0 holds the mean, so repetitions start at 1. The loop stops at the first empty
    // repetition, so curves[0] is repetition 1, matching the 1-based numbers SelCurve returns.
    for (int r = 1; r < kRepSlots && set.curve(kind, r).Count() > 0; ++r)
        curves.push_back(Ys(set.curve(kind, r)));
    const TCurve& blank = cur.curve(kBlank, 1);
    // The blank of the current channel (clamped to 1..3) supplies the grid whenever it has points,
    // even for another channel's set.
    const TCurve& gridCurve = blank.Count() > 0 ? blank : set.curve(kind, 1);
    return SelCurve(gridCurve.Plot.x, curves, Potentials(set.method().CurMethod), align);
}

void KeepPair(ChannelSet& set, Kind kind, const CurvePair& pair) {
    // Every repetition is hidden, and each one outside the pair is grayed. This includes slots
    // that hold no points.
    for (int r = 1; r < kRepSlots; ++r) {
        TCurve& cv = set.curve(kind, r);
        cv.SetVisible(false);
        cv.SetShowFone(false);
        cv.SetGrayed(r != pair.first && r != pair.second);
    }
    TCurve& mean = set.curve(kind, 0);
    mean.SetVisible(true);
    mean.SetShowFone(true);
    // Runs after the grayed flags are set, so the rebuilt mean reflects the new exclusions.
    set.Average(kind, true);
    set.tableShown = true;
}

void AutoExclude(const ChannelTrio& ch, int currentChannel) {
    for (int c = 1; c <= 3; ++c)
        for (Kind k : kKinds)
            if (CurvePair pair = CurveSel(ch, currentChannel, c, k, false); pair.chosen) KeepPair(*ch[c - 1], k, pair);
    for (ChannelSet* set : ch)
        set->setLineType(set->lineStraight);
}

void BlankAsSample(const ChannelTrio& ch) {
    for (ChannelSet* set : ch) {
        const TCurve& sampleMean = set->curve(kSample, 0);
        // Channels whose blank or sample mean is empty are skipped entirely. Within a channel,
        // only repetition slots filled for both kinds are changed.
        if (set->curve(kBlank, 0).Count() == 0 || sampleMean.Count() == 0) continue;
        for (int r = 0; r < kRepSlots; ++r) {
            TCurve& blank = set->curve(kBlank, r);
            if (blank.Count() == 0 || set->curve(kSample, r).Count() == 0) continue;
            // Copies E of all kPeakSlots entries, named or not.
            for (int i = 0; i < kPeakSlots; ++i)
                blank.Peaks[i].E = sampleMean.Peaks[i].E;
            blank.UpdatePeakMarks();
        }
    }
}

} // namespace kestro
