/*
 * Copies a scenario's preparation data into the calculation data of channels 1..kChannelCount.
 * Per-element arrays are filled in the order of the current method's element list, so index j
 * matches method element j; elements the scenario does not name get the lookup defaults.
 */
#include "ScenarioData.h"

namespace kestro::sim {

void ApplyScenarioData(const Scenario& sc, Experiment& e) {
    const TMethodRec& m = e.method().CurMethod;
    for (int n = 1; n <= kChannelCount; ++n) {
        ChannelCalcData& d = e.channel(n).data;
        d.Valc = sc.Valc;
        d.Vmnt = sc.Vmnt;
        d.Mas = sc.Mas;
        d.Dim.set("мг/л");
        d.Vstd = sc.Vstd;
        for (int j = 0; j < m.elementCount(); ++j) {
            const std::string el = m.Elements[j].Name.str();
            const auto i = static_cast<std::size_t>(j);
            d.Cstd[i] = sc.cstd(el);
            d.Vadd[i] = sc.vadd(el);
            d.Cadd[i] = sc.cadd(el);
        }
    }
}

} // namespace kestro::sim
