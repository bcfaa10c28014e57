// Friendly names come from any Bluetooth device in range: the shown number, the model filter,
// the list order and host:port parsing must take any bytes.
#include "instrument/bluetooth/DeviceNames.h"
#include "instrument/bluetooth/InstrumentEntry.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string number = kestro::DisplayNumber(text, false);
    if (number.size() > text.size()) __builtin_trap();
    if (!text.ends_with(number)) __builtin_trap();
    const auto half = text.substr(0, size / 2), rest = text.substr(size / 2);
    (void)kestro::NameMatchesFilter(rest, half);
    if (kestro::NameLess(half, rest) && kestro::NameLess(rest, half)) __builtin_trap();
    std::string host;
    unsigned port = 0;
    if (kestro::ParseHostPort(text, host, port) && (port == 0 || port > 65535)) __builtin_trap();
    return 0;
}
