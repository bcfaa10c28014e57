#pragma once
// What the laboratory states about its preparation: the tolerances of the volumes and of the
// sample mass, the certified uncertainty of the standard and addition solutions, and the
// relative spread of one signal when a kind was recorded only once and no repeatability limit
// is stored for it. Kept in the section [Uncertainty] of "SETTINGS.INI"; every key is optional.
#include "common/IniFile.h"

#include <string>
#include <vector>

namespace kestro {

struct UncertaintySettings {
    static constexpr const char* kSection = "Uncertainty";

    // Tolerances, ± percent of the value, read as the half-width of a rectangular distribution
    // (standard uncertainty = tolerance / √3). The defaults are those of ordinary class A
    // glassware and of adjustable micropipettes in their working range.
    double aliquotPercent = 1.0;      // Valc: pipetted aliquot
    double mineralisatePercent = 0.5; // Vmnt: volumetric flask
    double massPercent = 0.5;         // Mas: sample volume or weighed mass
    double standardVolumePercent = 1.5; // Vstd: micropipette
    double additionVolumePercent = 1.5; // Vadd: micropipette
    // Expanded uncertainty (k = 2) of the solutions' concentrations, percent, as their
    // certificates give it for the working dilution.
    double standardConcPercent = 2.0; // Cstd
    double additionConcPercent = 2.0; // Cadd
    // Relative standard uncertainty of one signal, percent, when its kind holds a single
    // repetition and the repeatability table has no limit for the element and object.
    double singleSignalPercent = 5.0;

    // The settings of the section; a key that is not a non-negative number is left at its
    // default and named in `problems` (one line each).
    static UncertaintySettings read(const IniFile& ini, std::vector<std::string>* problems = nullptr);
    void write(IniFile& ini) const;
};

} // namespace kestro
