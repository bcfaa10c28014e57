// The parameters file of `kestro analyse --params`: any bytes are refused with a reason or give
// sample, standard and addition data that are numbers, with a unit the program knows.
#include "calc/ParamsFile.h"
#include "common/TextDecoding.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

kestro::TMethodRec TwoElements() {
    kestro::TMethodRec m = kestro::TMethodRec::zeroed();
    m.Elements[0].Name.set("Zn");
    m.Elements[1].Name.set("Cd");
    return m;
}

void CheckFinite(double v) {
    if (!std::isfinite(v)) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestro;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (NotTextReason(bytes)) return 0;
    static const TMethodRec method = TwoElements();
    ChannelCalcData a, b, c;
    try {
        ApplyParams(ParseParamsText(bytes), method, {&a, &b, &c});
    } catch (const ParamsFileError&) {
        return 0;
    }
    for (const ChannelCalcData* d : {&a, &b, &c}) {
        for (double v : {d->Valc, d->Vmnt, d->Mas, d->Vstd})
            CheckFinite(v);
        for (const auto* slots : {&d->Cstd, &d->Vadd, &d->Cadd})
            for (double v : *slots)
                CheckFinite(v);
        const std::string unit = d->Dim.str();
        if (!unit.empty() && unit != "мг/л" && unit != "мг/кг") std::abort();
    }
    return 0;
}
