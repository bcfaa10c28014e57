/*
 * Lookups in the repeatability rows. find and objectsFor scan rows_ in order; limitsFor picks one
 * row's range for a pair mean.
 */
#include "RepeatabilityTable.h"

namespace kestro {

const RepeatabilityRow* RepeatabilityTable::find(std::string_view element, std::string_view object) const {
    for (const auto& r : rows_)
        if (r.Element == element && r.Object == object) return &r;
    return nullptr;
}

std::vector<std::string> RepeatabilityTable::objectsFor(const std::vector<std::string>& elements) const {
    std::vector<std::string> out;
    for (const auto& e : elements) {
        if (e.empty()) continue;
        for (const auto& r : rows_)
            if (r.Element == e) out.push_back(r.Object);
    }
    return out;
}

RepeatabilityLimits RepeatabilityTable::limitsFor(const RepeatabilityRow& row, double q) {
    RepeatabilityLimits l{0, row.delta[0]};
    for (int k = 0; k < 4; ++k)
        if (row.c[k] <= q && q <= row.c[k + 1]) l = {row.d[k], row.delta[k]};
    // Below c[0], the initial {0, delta[0]} stays.
    if (q > row.c[4]) l = {0, row.delta[3]};
    return l;
}

} // namespace kestro
