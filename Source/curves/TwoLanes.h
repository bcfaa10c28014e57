#pragma once
// Two doubles as one vector (GCC and Clang vector extensions) for the evaluation's inner loops:
// each lane rounds exactly as the same scalar operation would, so results stay bit for bit those
// of the plain loops.
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace kestro::lanes {

using V2 = double __attribute__((vector_size(16)));
using M2 = long __attribute__((vector_size(16)));

inline V2 LoadV2(const double* p) {
    V2 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void StoreV2(double* p, V2 v) {
    std::memcpy(p, &v, sizeof v);
}

// Lane by lane, std::max(m, v) and std::min(m, v): a NaN in v never replaces m.
inline V2 MaxV2(V2 v, V2 m) {
#ifdef __SSE2__
    return _mm_max_pd(v, m);
#else
    return m < v ? v : m;
#endif
}
inline V2 MinV2(V2 v, V2 m) {
#ifdef __SSE2__
    return _mm_min_pd(v, m);
#else
    return v < m ? v : m;
#endif
}

// std::fabs lane by lane.
inline V2 AbsV2(V2 v) {
    const M2 magnitude = {0x7fffffffffffffffL, 0x7fffffffffffffffL};
    return reinterpret_cast<V2>(reinterpret_cast<M2>(v) & magnitude);
}

} // namespace kestro::lanes
