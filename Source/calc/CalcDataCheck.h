#pragma once
// The sample, standard and addition data that make the concentration formula meaningless: a
// sample volume, mineralisate volume or mass of 0 or below, or a standard or addition of 0 or
// below for an element being calculated. Such a channel's result shows 0; these lines say why.
#include "curves/ChannelCalcData.h"
#include "method/MethodRec.h"

#include <array>
#include <string>
#include <vector>

namespace kestro {

// `by`: 0 by standard, 1 by addition, -1 neither (only the sample data are checked); with `iron`
// the iron formula's values (the first element's addition). `elements`: the element rows in use.
std::vector<std::string> CalcDataWarnings(const TMethodRec& method,
                                          const std::array<const ChannelCalcData*, 3>& channels, int elements,
                                          int by, bool iron);

} // namespace kestro
