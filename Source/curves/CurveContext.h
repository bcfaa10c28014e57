#pragma once
// What the curves of one channel share: the background line type of the window, the peak colour
// of the colour settings, and the chart they are drawn on (for bring-to-front and the
// transparency of marking mode).
#include "CurveSeries.h"

#include <vector>

namespace kestro {

class TCurve;

constexpr Color kDefaultPeakColor = 0x8080FF;

struct CurveContext {
    int CalcType = 0; // 0 = straight background line, otherwise the smooth line
    Color PeakColor = kDefaultPeakColor;
    std::vector<TCurve*> curves; // every curve on the chart, in creation order
    long drawCounter = 0;

    void bringToFront(CurveSeries& s) { s.drawOrder = ++drawCounter; }
};

} // namespace kestro
