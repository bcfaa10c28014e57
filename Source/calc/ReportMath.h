#pragma once
// "Расчёт концентрации" before the results dialog: whether there is anything to calculate, and the
// mean curves brought up to date.
#include "curves/CurveSets.h"

namespace kestro {

// Some channel holds a sample repetition together with an addition or a standard repetition.
bool HasCalcData(const ChannelTrio& ch);

// Every mean curve (all kinds, three channels) evaluated again with the windows it has. When the
// first element's peak sat at exactly the same potential on channel A's blank and sample mean
// curves before that ("Фон как Проба" was in force), it is applied again afterwards, because the
// evaluation moves the blank's peak back to its own potential. Returns whether it was applied.
bool RefreshMeansForCalc(const ChannelTrio& ch);

} // namespace kestro
