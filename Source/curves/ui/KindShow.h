#pragma once
// Which curves of a kind a channel shows: the repetitions, the mean curve, or none. The main
// window's show commands apply these to all three channels.
#include "curves/ChannelSet.h"

namespace kestro {

enum class KindShow { Repetitions, Mean, Hidden, Shown };

// Repetitions: slots 1..9 shown without backgrounds, the mean hidden. Mean: slots 1..9 hidden,
// the mean shown with its background (not for an "fe" method). Hidden / Shown: all ten slots.
// The peak table then shows the kind.
void ApplyKindShow(ChannelSet& set, Kind kind, KindShow show);

// The check state of the three show actions of a kind as the curves of a channel say.
struct KindShowState {
    bool repetitions = false, mean = false, hidden = false;
};
KindShowState ReadKindShow(const ChannelSet& set, Kind kind);

} // namespace kestro
