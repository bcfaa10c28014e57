#pragma once
// One instrument of the list: an analyser over Bluetooth (paired or found by the search), or one
// reached through another link (a serial device such as /dev/rfcomm0, a TCP bridge, the built-in
// simulator), which shows its full name.
#include "EntryLook.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestro {

enum class InstrumentKind { Bluetooth, Serial, Tcp, Simulator };

struct InstrumentEntry {
    std::string name; // friendly name, unique in the list
    InstrumentKind kind = InstrumentKind::Bluetooth;
    std::string address; // Bluetooth address, device path, "host:port"; empty for the simulator
    bool paired = true;  // link instruments count as paired: they connect and have no pairing
    EntryState state = EntryState::NotConnected;

    bool originalName() const { return kind != InstrumentKind::Bluetooth; }
    std::string number() const;
};

// Builds the shown list: Bluetooth devices passing the filter, then every other instrument, all
// sorted by name (letter case ignored). A device both paired and found by the search is listed
// once, as paired. Unpaired devices start in the unpaired state, all others not connected.
std::vector<InstrumentEntry> BuildInstrumentList(const std::vector<InstrumentEntry>& paired,
                                                 const std::vector<InstrumentEntry>& found,
                                                 const std::vector<InstrumentEntry>& links,
                                                 std::string_view filter);

// The first paired entry whose friendly name is contained in `text` ("DeviceName", a menu item).
std::optional<std::string> FirstPairedNameIn(const std::vector<InstrumentEntry>& list, std::string_view text);

// "host:port" with a port 1..65535; false otherwise.
bool ParseHostPort(std::string_view text, std::string& host, unsigned& port);

} // namespace kestro
