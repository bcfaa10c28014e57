#pragma once
// Beside the result table: the expanded uncertainty of every channel result and of every final
// result, the detection and quantification limits, and the recovery of a control sample. Worked
// out from the same signal means, options and channel selection as the table, each time the
// table is (CalcDlgModel::updateGrid ends with it), so it always follows the table.
#include "ChannelPeaks.h"
#include "RepeatabilityTable.h"
#include "curves/ChannelCalcData.h"
#include "quality/ControlSamples.h"
#include "quality/DetectionLimits.h"
#include "quality/Uncertainty.h"
#include "quality/UncertaintySettings.h"

#include <array>
#include <optional>
#include <string>

namespace kestro {

// The calculation a result came from.
struct QualityOptions {
    int method = 1; // 0 by standard, 1 by addition
    bool area = false;
    bool blank = true;
    bool iron = false; // plateau currents, by addition, blank always subtracted
    bool meanCurves = true; // the signals were read from the mean curves (else the repetitions' mean)
};

struct ChannelQuality {
    std::optional<ConcentrationUncertainty> u;
    std::optional<DetectionLimits> limits;
    bool belowLoq = false; // a positive result below the quantification limit
};

struct ElementQuality {
    std::optional<double> value;          // the final result: the mean of the channels that make it
    std::optional<CombinedResult> result; // the same with its U (when every such channel has one)
    std::optional<double> loq;            // of the channels that make the result
    bool belowLoq = false;                // the result is below the LOQ, or not positive while an LOQ is known
    std::string used;                     // the channels that make the result, "AB"
    std::optional<ControlValue> control;  // the object is a control sample for this element
    std::optional<Recovery> recovery;
};

struct ResultsQuality {
    std::array<std::array<ChannelQuality, kPeakSlots>, 3> channels{}; // [channel 0..2][slot]
    std::array<ElementQuality, kPeakSlots> elements{};
};

// Repeatability standard deviation of one result from a repeatability limit r (r = 1.96·√2·σr).
constexpr double kRepeatabilityLimitFactor = 2.7718585822512662;

// One element of one channel. singleRsd is the relative standard uncertainty of a signal whose
// kind was recorded once.
ChannelQuality ChannelElementQuality(const ChannelCalcData& d, const ChannelPeaks& peaks, int slot,
                                     const QualityOptions& o, const UncertaintySettings& s, double singleRsd);

// The relative standard uncertainty of a signal recorded once: from the repeatability limit of
// the element and object at the result when the table gives one, else from the settings.
double SingleSignalRsd(const RepeatabilityRow* row, double result, const UncertaintySettings& s);

} // namespace kestro
