#pragma once
// What the wizard writes into the verification method and into every channel's parameters
// before each registration of a verification point: the stage durations, the sample data and the
// cadmium addition of the point. The addition's concentration in the aliquot is the point's
// reference concentration.
#include "archive/Experiment.h"
#include "method/MethodConstants.h"

namespace kestro {

inline constexpr int kVerificationPoints = 3;
// Stage slot 0 (the electrode's preparation before the series): long before the blank, which
// follows the washing, short before the sample and the addition.
inline constexpr int kPreparationStage = 0;
inline constexpr int kPreparationBeforeBlank = 150;
inline constexpr int kPreparationOtherwise = 30;
// Stage slot 3: the accumulation, set with the blank of each point.
inline constexpr int kAccumulationStage = 3;

struct PointSetting {
    int accumulation;   // s, stage slot 3
    double additionVolume; // Vadd[0], ml
    double additionConc;   // Cadd[0], mg/l
};
// Point 1..3.
const PointSetting& SettingOf(int point);

// The sample data of every point: "мг/л", aliquot 10 ml, mineralisate 1 ml, sample 1 ml.
inline constexpr double kVerificationValc = 10;
inline constexpr double kVerificationVmnt = 1;
inline constexpr double kVerificationMas = 1;
inline constexpr const char* kVerificationDim = "мг/л";

// The cadmium the point's addition brings into the aliquot, mg/l: Cadd × Vadd / (Vmnt × Valc × Mas).
double ReferenceConcentration(int point);

// The settings of a registration of `kind` (blank, sample or addition) at a point.
void ApplyPointSettings(Experiment& e, int point, Kind kind);

} // namespace kestro
