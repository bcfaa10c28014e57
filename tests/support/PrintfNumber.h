#pragma once
// The text numbers in our JSON and CSV files have always had, made the way it was first made:
// printf's "%.15g", else "%.16g", else "%.17g", whichever first reads back to the same double
// (float: "%.6g" .. "%.9g"). The formatter in common/Json.h must agree with it on every number.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace kestro::test {

inline std::string PrintfSearch(double v) {
    if (!std::isfinite(v)) return "null";
    char buf[64];
    for (int prec = 15; prec <= 17; ++prec) {
        std::snprintf(buf, sizeof buf, "%.*g", prec, v);
        if (std::strtod(buf, nullptr) == v) break;
    }
    return buf;
}

inline std::string PrintfSearch(float v) {
    if (!std::isfinite(v)) return "null";
    char buf[32];
    for (int prec = 6; prec <= 9; ++prec) {
        std::snprintf(buf, sizeof buf, "%.*g", prec, static_cast<double>(v));
        if (std::strtof(buf, nullptr) == v) break;
    }
    return buf;
}

} // namespace kestro::test
