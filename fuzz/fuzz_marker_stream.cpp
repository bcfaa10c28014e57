// Marker streams: any bytes read or fail with FormatError, with and without an axis.
#include "curves/Marker.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestro;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    LinearAxisMapping axis(-1.5, 0.5, 40, 900, 20, 400);
    // Each input is read twice, first with a null chart and then with the fixed axis, so marker
    // code must cope both without and with a mapping.
    for (const AxisMapping* chart :
         {static_cast<const AxisMapping*>(nullptr), static_cast<const AxisMapping*>(&axis)}) {
        TMarker m;
        m.PChart = chart;
        ByteReader r(bytes);
        try {
            // A read may stop partway with FormatError; the marker is still saved below.
            m.LoadFromStream(r, bytes.size());
        } catch (const FormatError&) {
        }
        ByteWriter w;
        m.SaveToStream(w);
        // Whatever a partial read left behind, SaveToStream must write exactly the byte count
        // GetStreamSize reports.
        if (w.size() != m.GetStreamSize()) __builtin_trap();
    }
    return 0;
}
