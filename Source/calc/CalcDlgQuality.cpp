// The quality figures beside the result table (CalcDlgModel::computeQuality).
#include "CalcDlgModel.h"

#include "common/GeneralFormat.h"

namespace kestro {

// Stores the settings and control samples, then recomputes at once, so the quality figures always
// match the latest settings.
void CalcDlgModel::setQualitySettings(UncertaintySettings settings, ControlSamples controls) {
    uncertainty_ = settings;
    controls_ = std::move(controls);
    computeQuality();
}

// Rebuilds `quality` from scratch in two passes per element row j. First, every channel that has
// data and peaks (and, outside iron, a marker for j) gets its own figures. Then the selected
// channels with a positive result are combined into the element's final result, mean value, LOQ,
// below-LOQ flag and recovery.
void CalcDlgModel::computeQuality() {
    // Resetting first makes skipped rows and channels keep empty figures rather than stale ones
    // from an earlier run.
    quality = {};
    // Only rgStd index 0 or 1, or the iron formula, produce channel results. Any other index
    // leaves `quality` empty.
    if (!iron && rgStd.itemIndex != 0 && rgStd.itemIndex != 1) return; // nothing was computed
    const QualityOptions o{rgStd.itemIndex, rgArea.itemIndex == 1, cbFone.checked, iron, cbAverage.checked};
    // The iron formula gives a single result, so at most the first row is processed.
    const int rows = iron ? std::min(Ne, 1) : Ne;
    for (int j = 0; j < rows; ++j) {
        const std::string name = elementName(j);
        // The repeatability row is looked up only when an object is chosen. Otherwise
        // SingleSignalRsd receives null.
        const RepeatabilityRow* row = objectChosen() ? table_.find(name, objectText()) : nullptr;
        for (int c = 0; c < 3; ++c) {
            const CalcChannel& ch = ch_[static_cast<std::size_t>(c)];
            if (!ch.data || !ch.peaks || (!iron && j >= ch.markers)) continue;
            // Row 0 of ResC is not a channel, so channel c reads row c + 1. SelCell below is
            // indexed the same way.
            const double rsd = SingleSignalRsd(row, ResC[static_cast<std::size_t>(c + 1)][j], uncertainty_);
            quality.channels[static_cast<std::size_t>(c)][static_cast<std::size_t>(j)] =
                ChannelElementQuality(*ch.data, *ch.peaks, j, o, uncertainty_, rsd);
        }

        // The final result: the channels that make the number of the "Результат" column.
        ElementQuality& e = quality.elements[static_cast<std::size_t>(j)];
        std::vector<ChannelShare> shares;
        bool complete = true;
        double loqSum = 0, loqSelected = 0;
        int loqs = 0, selected = 0;
        for (int c = 0; c < 3; ++c) {
            const ChannelQuality& q = quality.channels[static_cast<std::size_t>(c)][static_cast<std::size_t>(j)];
            const double r = ResC[static_cast<std::size_t>(c + 1)][j];
            // An unselected channel contributes nothing to the element, not even its LOQ.
            if (!SelCell[static_cast<std::size_t>(c + 1)][j]) continue;
            // The LOQ of a selected channel is collected even when its result is not positive. It
            // serves as the fallback LOQ when no channel gave a result.
            if (q.limits) {
                loqSelected += q.limits->loq;
                ++selected;
            }
            if (!(r > 0)) continue;
            e.used += ChannelLetters[static_cast<std::size_t>(c)];
            // A positive selected result without an uncertainty makes the combination impossible.
            // The channel is still named in `used`.
            if (!q.u) {
                complete = false;
                continue;
            }
            shares.push_back({r, q.u->uSignals, q.u->uPreparation});
            if (q.limits) {
                loqSum += q.limits->loq;
                ++loqs;
            }
        }
        // The channels are combined only when every positive selected channel had an uncertainty.
        if (complete) e.result = CombineChannels(shares);
        // The plain mean of the selected positive results. For example, A = 2.0 and C = 4.0
        // selected, with B unselected, give a value of 3.0.
        long double sum = 0;
        int n = 0;
        for (int c = 1; c <= 3; ++c)
            if (SelCell[static_cast<std::size_t>(c)][j] && ResC[static_cast<std::size_t>(c)][j] > 0) {
                sum += ResC[static_cast<std::size_t>(c)][j];
                ++n;
            }
        if (n > 0) e.value = static_cast<double>(sum / n);
        // The mean LOQ of the combined channels applies only when every one of them had limits.
        // When no channel gave a result, the mean LOQ of the selected channels is used instead.
        if (loqs > 0 && loqs == static_cast<int>(shares.size()))
            e.loq = loqSum / loqs;
        else if (shares.empty() && e.used.empty() && selected > 0)
            e.loq = loqSelected / selected;
        // An element with a LOQ but no value counts as below LOQ.
        e.belowLoq = e.loq && (!e.value || *e.value < *e.loq);
        if (objectChosen())
            if (const ControlValue* cv = controls_.find(objectText(), name)) {
                e.control = *cv;
                // The control is recorded even without a value, but a recovery needs one.
                if (e.value) e.recovery = RecoveryOf(*e.value, *cv);
            }
    }
}

} // namespace kestro

namespace kestro {

// Empty for a slot outside 0..kPeakSlots-1, or for an element without a combined result.
std::optional<double> CalcDlgModel::finalUncertainty(int slot) const {
    if (slot < 0 || slot >= kPeakSlots) return std::nullopt;
    const auto& r = quality.elements[static_cast<std::size_t>(slot)].result;
    return r ? std::optional<double>(r->U) : std::nullopt;
}

// Two significant digits. The text is empty when there is no uncertainty.
std::string CalcDlgModel::finalUncertaintyText(int slot) const {
    const auto u = finalUncertainty(slot);
    return u ? FormatGeneral(*u, 2) : std::string();
}

} // namespace kestro
