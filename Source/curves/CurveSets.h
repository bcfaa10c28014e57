#pragma once
// Commands on the curve sets of all three channels: the choice of the best repetitions,
// "Автоисключение" and "Фон как Проба".
#include "ChannelSet.h"
#include "CurveSelection.h"

#include <array>

namespace kestro {

using ChannelTrio = std::array<ChannelSet*, 3>;

// Whether kind k has data: repetition 1 of the kind has points in at least one channel.
bool DTrue(const ChannelTrio& ch, Kind kind);

// The best pair of repetitions of (channel 1..3, kind). The X grid is the blank's repetition 1 of
// the current channel; when that is empty, the grid of the set's own repetition 1.
CurvePair CurveSel(const ChannelTrio& ch, int currentChannel, int channel, Kind kind, bool align);

// Keeps a pair of repetitions of a kind in one channel: the repetitions hidden with their
// backgrounds, every one but the pair excluded, the mean curve shown with its background and
// rebuilt, the data table shown.
void KeepPair(ChannelSet& set, Kind kind, const CurvePair& pair);

// "Автоисключение": per channel and kind, keep the best pair, exclude the other repetitions,
// show and rebuild the mean curve, then re-evaluate every channel.
void AutoExclude(const ChannelTrio& ch, int currentChannel);

// "Фон как Проба": the blank's peaks are measured at the sample mean curve's potentials.
void BlankAsSample(const ChannelTrio& ch);

} // namespace kestro
