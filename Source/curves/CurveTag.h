#pragma once
// A curve's tag: its kind and repetition slot packed as kind × 256 + slot. Chart streams store
// the selected curve as a tag, and the windows name curves by it.
#include "method/MethodConstants.h"

namespace kestro {

constexpr int CurveTag(Kind kind, int slot) {
    return static_cast<int>(kind) * 256 + slot;
}
constexpr Kind TagKind(int tag) {
    return static_cast<Kind>(tag / 256);
}
constexpr int TagSlot(int tag) {
    return tag % 256;
}

} // namespace kestro
