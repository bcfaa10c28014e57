#pragma once
// Column names of the "methods" table, in the order of RepeatabilityRow.
#include <array>

namespace kestro::methodsdb {

inline constexpr std::array<const char*, 15> kColumns = {"Element", "Object", "c1",     "c2",     "c3",
                                                         "c4",      "c5",     "d1",     "d2",     "d3",
                                                         "d4",      "delta1", "delta2", "delta3", "delta4"};
inline constexpr const char* kTable = "methods";
// A repeatability table has a few dozen rows; this bounds what a damaged file can make us hold.
inline constexpr std::size_t kMaxRows = 100000;

// Sets numeric column k (2..14) of a row.
template <class Row> void SetNumber(Row& r, int k, double v) {
    if (k < 7)
        r.c[static_cast<std::size_t>(k - 2)] = v;
    else if (k < 11)
        r.d[static_cast<std::size_t>(k - 7)] = v;
    else
        r.delta[static_cast<std::size_t>(k - 11)] = v;
}
template <class Row> double GetNumber(const Row& r, int k) {
    if (k < 7) return r.c[static_cast<std::size_t>(k - 2)];
    if (k < 11) return r.d[static_cast<std::size_t>(k - 7)];
    return r.delta[static_cast<std::size_t>(k - 11)];
}

} // namespace kestro::methodsdb
