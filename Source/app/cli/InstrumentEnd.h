#pragma once
// The instrument a command talks to: the simulator in this process ("sim", the default) or a real
// link ("tcp:HOST:PORT", "serial:PATH").
#include "Simulator/drivers/SimInProcess.h"
#include "Simulator/drivers/SimulatorHost.h"
#include "instrument/Link.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kestro::cli {

struct InstrumentEnd {
    std::unique_ptr<sim::SimulatorHost> host; // set when the simulator is the instrument
    std::unique_ptr<sim::SimInProcess> simEnd;
    std::unique_ptr<Link> link;

    // Throws UsageError for an address that is none of the above.
    InstrumentEnd(const std::string& address, std::uint64_t seed);
    // Opens the link, waiting up to 10 s; throws when it does not open.
    void open();
};

} // namespace kestro::cli
