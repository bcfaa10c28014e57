// Chart streams of one channel in both layouts: any bytes read or fail with FormatError, and
// the channel set stays usable (evaluation, saving) afterwards.
#include "curves/ChannelSet.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestro;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    MethodState ms;
    ms.CurMethod.Rep = 3;
    ms.CurMethod.Sweeps[0].Active = 1;
    ms.CurMethod.Sweeps[0].Es = -1.2f;
    ms.CurMethod.Elements[0].Name.set("Cd");
    ms.CurMethod.Elements[0].E = -0.7f;
    for (auto layout : {StreamLayout::Current, StreamLayout::Older}) {
        ChannelSet cs(1, ms);
        cs.UpdateMarkers();
        ByteReader r(bytes);
        try {
            cs.LoadFromStream(r, bytes.size(), layout);
        } catch (const FormatError&) {
        }
        cs.AjustMarkers();
        ByteWriter w;
        cs.SaveToStream(w);
        if (w.size() != cs.GetStreamSize()) __builtin_trap();
    }
    return 0;
}
