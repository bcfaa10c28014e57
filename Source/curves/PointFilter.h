#pragma once
// The point filter of a channel: a running mean over the last 4 x degree + 1 values and the
// difference filter used for the derivative display.
#include <array>

namespace kestro {

class PointFilter {
public:
    static constexpr int kMaxDegree = 4;

    void SetFilterSize(int filterOrder);
    void ResetFilter();
    double Filter(double y);
    double Deriv(double y, bool enable);

    int FiltSize = 0;
    int FiltCnt = 0;
    int FiltPtr = 0;
    double FiltSum = 0;
    std::array<double, 4 * kMaxDegree + 1> FiltBuf{};
    double Ypred = 0;
};

} // namespace kestro
