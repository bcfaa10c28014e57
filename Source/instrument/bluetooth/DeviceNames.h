#pragma once
// Names of analysers: the short number shown for a Bluetooth friendly name, the model filter and
// the list order. Names are UTF-8; letter case is folded for ASCII letters only (the model codes
// and the numbers are ASCII).
#include <string>
#include <string_view>

namespace kestro {

// The model code in the friendly names of our analysers: the list shows only those.
inline constexpr std::string_view kAnalyserModelFilter = "QK52";

// The name itself when `originalName` is set or the whole name reads as an integer; otherwise the
// longest tail made only of "0"-"9", "-", "," and "." (empty when the name ends in anything else).
std::string DisplayNumber(std::string_view name, bool originalName = false);

// True when `filter` occurs in `name`, letter case ignored. An empty filter lets every name pass.
bool NameMatchesFilter(std::string_view name, std::string_view filter);

// Order of the list: by name, letter case ignored; equal names keep a stable order by bytes.
bool NameLess(std::string_view a, std::string_view b);

// The passkey of an analyser for pairing: its shown number built from the friendly name.
inline std::string PairingPasskey(std::string_view name) {
    return DisplayNumber(name, false);
}

} // namespace kestro
