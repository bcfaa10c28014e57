// Curve streams in both layouts: any bytes read or fail with FormatError; what was read
// evaluates and writes exactly GetStreamSize bytes.
#include "curves/Curve.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestro;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (auto layout : {StreamLayout::Current, StreamLayout::Older}) {
        CurveContext ctx;
        ctx.CalcType = layout == StreamLayout::Current ? 0 : 1;
        TCurve c(ctx);
        ByteReader r(bytes);
        try {
            c.LoadFromStream(r, bytes.size(), layout);
        } catch (const FormatError&) {
        }
        c.CalcCurve(true);
        c.CalcCurveTimeScale();
        c.UpdatePeakMarks();
        ByteWriter w;
        c.SaveToStream(w);
        if (w.size() != c.GetStreamSize()) __builtin_trap();
    }
    return 0;
}
