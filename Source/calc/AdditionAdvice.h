#pragma once
// The proposed addition (volume and concentration of the additive solution) from the sample signal
// already recorded.
#include "ChannelPeaks.h"
#include "curves/ChannelCalcData.h"
#include "method/MethodRec.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace kestro {

struct ElementClass {
    const char* key; // contained in the upper-cased element name; nullptr for the default row
    double k1;       // signal-to-amount factor
    int rangeSet;    // 0: 100, 100, 10, 1, 0.1 mg/l; 1: 100, 10, 5, 1, 0.1 mg/l
    double k2;
};
inline constexpr std::array<ElementClass, 5> kElementClasses = {{
    {nullptr, 3.0, 0, 1.0},
    {"ZN", 2.5, 0, 1.0},
    {"CU", 3.5, 0, 1.0},
    {"HG", 40.0, 0, 1.0},
    {"AS", 10.0, 1, 0.5},
}};

// Row of kElementClasses for an element name (UTF-8): searched from the last row up; 0 when no key
// is contained.
int ClassifyElement(std::string_view name);

// Upper-cases Latin and Cyrillic letters of a UTF-8 text.
std::string UpperCaseRu(std::string_view utf8);

// The duration of the first stage slot whose upper-cased name contains "НАКОПЛЕНИЕ", else 10.
int AccumulationTimeOf(const TMethodRec& m);

struct AdditionProposal {
    double V = 0; // ml
    double C = 0; // mg/l
};

// One element of the usual techniques from the mean sample peak height x.
AdditionProposal AdviseAddition(double x, int accumulationTime, std::string_view elementName);

// Chronoamperometric advice of one channel (iron only): the table of relative deviations and the
// chosen pair. Empty when the channel is skipped.
struct ChronoAdvice {
    double d = 0;                                 // sample minus blank plateau current
    std::array<std::array<double, 5>, 4> table{}; // [concentration row][volume column]
    AdditionProposal proposal;
};
std::optional<ChronoAdvice> AdviseChronoAddition(const ChannelCalcData& d, bool firstElementIsIron);

// The advice for the three channels as the addition dialog proposes it. AccumulationTime is the
// process-wide value: it is set by the usual advice and kept between runs.
struct AdvicePerChannel {
    std::array<std::optional<AdditionProposal>, kPeakSlots> slots; // empty = not advised
};
struct AdditionAdvisor {
    int AccumulationTime = 0;
    // The means must be up to date. markers: element slots in use per channel.
    std::array<AdvicePerChannel, 3> advise(const TMethodRec& m,
                                           const std::array<const ChannelCalcData*, 3>& ch,
                                           const std::array<int, 3>& markers);
    // "Оптимум": the signal means of the three channels brought up to date from their curves
    // (useMeanCurve as "Расчет по средним" of the results dialog), then the advice.
    std::array<AdvicePerChannel, 3> adviseFromCurves(const TMethodRec& m,
                                                     const std::array<ChannelCalcData*, 3>& ch,
                                                     const std::array<const ChannelPeaks*, 3>& peaks,
                                                     const std::array<int, 3>& markers, bool useMeanCurve);
};

} // namespace kestro
