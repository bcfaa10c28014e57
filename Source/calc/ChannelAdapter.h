#pragma once
// What the calculation reads from a channel's curve set.
#include "ChannelPeaks.h"
#include "curves/ChannelSet.h"

namespace kestro {

ChannelPeaks PeaksOf(const ChannelSet& set);
// Visible peak markers: the element slots in use.
int VisibleMarkers(const ChannelSet& set);

} // namespace kestro
