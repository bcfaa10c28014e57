#include "PointFilter.h"

#include <algorithm>

namespace kestro {

void PointFilter::SetFilterSize(int filterOrder) {
    // The ring holds 17 values: a degree outside 0..4 (a damaged method) is kept in range.
    FiltSize = 4 * std::clamp(filterOrder, 0, kMaxDegree);
    FiltPtr = std::min(FiltPtr, FiltSize);
    FiltCnt = std::min(FiltCnt, FiltSize + 1);
}

void PointFilter::ResetFilter() {
    FiltCnt = 0;
    FiltPtr = 0;
    FiltSum = 0;
    FiltBuf.fill(0.0);
    Ypred = 0;
}

double PointFilter::Filter(double y) {
    if (FiltSize == 0) return y;
    FiltSum += y - FiltBuf[FiltPtr];
    FiltBuf[FiltPtr] = y;
    if (++FiltPtr > FiltSize) FiltPtr = 0;
    if (FiltCnt <= FiltSize) ++FiltCnt;
    return FiltSum / FiltCnt;
}

double PointFilter::Deriv(double y, bool enable) {
    if (!enable) return y;
    double r = (y - Ypred) * 40;
    Ypred = y;
    return r;
}

} // namespace kestro
