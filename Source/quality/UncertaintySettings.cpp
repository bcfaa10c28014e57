/*
 * Reads and writes the preparation tolerances in the [Uncertainty] section through one table of
 * key names and member pointers, so the reading and the writing stay in step.
 */
#include "UncertaintySettings.h"

#include <array>
#include <cmath>
#include <utility>

namespace kestro {
namespace {

using Field = double UncertaintySettings::*;
// Each key names the member it fills, and write emits the keys in this order.
constexpr std::array<std::pair<const char*, Field>, 8> kKeys = {{
    {"Aliquot", &UncertaintySettings::aliquotPercent},
    {"Mineralisate", &UncertaintySettings::mineralisatePercent},
    {"Mass", &UncertaintySettings::massPercent},
    {"StandardVolume", &UncertaintySettings::standardVolumePercent},
    {"AdditionVolume", &UncertaintySettings::additionVolumePercent},
    {"StandardConc", &UncertaintySettings::standardConcPercent},
    {"AdditionConc", &UncertaintySettings::additionConcPercent},
    {"SingleSignal", &UncertaintySettings::singleSignalPercent},
}};

// Percentages above this are typing errors, not tolerances.
constexpr double kMaxPercent = 100;

} // namespace

UncertaintySettings UncertaintySettings::read(const IniFile& ini, std::vector<std::string>* problems) {
    UncertaintySettings s;
    for (const auto& [key, field] : kKeys) {
        auto text = ini.value(kSection, key);
        // An absent key keeps its default without a problem line.
        if (!text) continue;
        auto v = IniFile::parseFloat(*text);
        // The negated form rejects NaN, and the upper bound also refuses values above 100, not
        // only negative ones.
        if (v && std::isfinite(*v) && *v >= 0 && *v <= kMaxPercent) {
            s.*field = *v;
        } else if (problems) {
            problems->push_back(std::string("[") + kSection + "] " + key + "=" + *text +
                                ": not a percentage from 0 to 100; the default " +
                                IniFile::formatFloat(s.*field) + " is used");
        }
    }
    return s;
}

// Every key is written, including those still at their defaults.
void UncertaintySettings::write(IniFile& ini) const {
    for (const auto& [key, field] : kKeys)
        ini.writeFloat(kSection, key, this->*field);
}

} // namespace kestro
