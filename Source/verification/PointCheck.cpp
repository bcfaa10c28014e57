/*
 * Runs the results dialog's model without a window. After a registration it picks and keeps the
 * best curves of the kind. On evaluation it binds the model to the experiment's three channels and
 * reads back the model's check and its table cells.
 */
#include "PointCheck.h"

#include "calc/CalcDlgModel.h"
#include "calc/ChannelAdapter.h"

namespace kestro {

bool KeepBestRepetitions(Experiment& e, Kind kind) {
    ChannelTrio trio = e.trio();
    if (!DTrue(trio, kind)) return false;
    for (int c = 1; c <= kChannelCount; ++c)
        if (CurvePair pair = CurveSel(trio, e.currentChannel, c, kind, true); pair.chosen)
            KeepPair(e.channel(c), kind, pair);
    return true;
}

PointOutcome EvaluatePoint(Experiment& e) {
    for (int c = 1; c <= kChannelCount; ++c) {
        ChannelSet& set = e.channel(c);
        set.AjustMarkers();
        set.setLineType(true);
        set.AjustMarkers();
    }
    // The dialog's model on the experiment's channels; its questions have no one to ask here.
    ScriptedPrompts prompts;
    CalcDlgModel model(prompts);
    // channels holds pointers into peaks and into each channel's data, so both must live until the
    // cells are read.
    std::array<ChannelPeaks, 3> peaks;
    std::array<CalcChannel, 3> channels;
    for (int c = 1; c <= kChannelCount; ++c) {
        const auto i = static_cast<std::size_t>(c - 1);
        peaks[i] = PeaksOf(e.channel(c));
        channels[i] = {&e.channel(c).data, &peaks[i], VisibleMarkers(e.channel(c)), false};
    }
    model.bind(&e.method().CurMethod, channels, 0);
    model.formShow();
    PointOutcome out;
    out.check = model.check;
    // Reads column 1 of row c, the text the table shows for that channel.
    for (int c = 1; c <= kChannelCount; ++c)
        out.results[static_cast<std::size_t>(c - 1)] = model.cell(c, 1);
    return out;
}

} // namespace kestro
