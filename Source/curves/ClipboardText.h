#pragma once
// The two clipboard copies of a channel, as spreadsheet text (tab between values, CR between rows).
#include "ChannelSet.h"

#include <string>

namespace kestro {

// "Скопировать исходные в буфер": the potentials of repetition 1 of the kind, then one row of
// currents per repetition, up to the first empty one.
std::string SourceCopyText(const ChannelSet& set, Kind kind);

// "Скопировать  в буфер": the first element's name, then per point of the shortest mean curve a
// row with the addition repetitions' currents (repetitions of three points or fewer left out).
std::string BlankCopyText(const ChannelSet& set);

} // namespace kestro
