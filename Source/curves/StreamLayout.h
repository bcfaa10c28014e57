#pragma once
// The layout of curve and chart streams being read: the archive reader chooses it from the data
// stream's signature (0 = current, 1 = older). Writing always uses the current layout.
namespace kestro {

enum class StreamLayout : int { Current = 0, Older = 1 };

} // namespace kestro
