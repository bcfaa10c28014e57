/*
 * Creates, reads and counts method records as raw bytes. zeroed() clears the padding too, so
 * bytes() and byte comparisons see defined values.
 */
#include "MethodRec.h"

#include <algorithm>
#include <cstring>

namespace kestro {

TMethodRec TMethodRec::zeroed() {
    TMethodRec m;
    std::memset(&m, 0, sizeof m);
    return m;
}

TMethodRec TMethodRec::fromBytes(std::string_view bytes, const TMethodRec& base) {
    TMethodRec m = base;
    // Empty input keeps base, and bytes beyond 672 are ignored.
    if (!bytes.empty()) std::memcpy(&m, bytes.data(), std::min(bytes.size(), kSize));
    return m;
}

int TMethodRec::elementCount() const {
    int n = 0;
    while (n < kElementSlots && !Elements[n].Name.empty())
        ++n;
    return n;
}

} // namespace kestro
