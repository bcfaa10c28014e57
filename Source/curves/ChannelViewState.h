#pragma once
// The chart view of one channel: scales, marking mode, backgrounds and the state of the chart
// window's buttons. The chart window's controls mirror these fields; ChannelSet holds the rules
// that change them. All of it travels with the curves when a set is taken over from a read archive.
#include "CurveSeries.h"
#include "PeakData.h"
#include "method/MethodConstants.h"

#include <array>
#include <optional>
#include <string>

namespace kestro {

constexpr int kScaleAuto = 7;
constexpr Color kMarkingBackground = 0xC0C0C0;
constexpr Color kWhite = 0xFFFFFF;
constexpr Color kBlack = 0x000000;

// MenuRaz items carry a kind (0..3) or one of these.
constexpr int kRazAllOn = -1;
constexpr int kRazAllOff = -2;

struct AxisState {
    double min = 0, max = 1;
    std::string title;
    double increment = 0;
    double labelSeparation = 0;
    bool automatic = false;
};

struct ChannelViewState {
    TPeaks BkMarkers{}; // the set's own windows while one curve is marked
    std::array<float, 2> FullScale{1.5f, 15.0f};
    int Cindex = -1; // tag of the marked curve, -1 outside marking mode
    int DvIndex = 0; // scale item: 0..6 fixed, kScaleAuto
    float Zero = 0;
    double ShiftY = 0;
    bool ShowAllFons = false;
    bool tableShown = false;  // btnPanel down
    bool lineStraight = true; // btnLine down (else btnSpline)
    bool shiftDown = true;    // ShiftBtn
    Kind shownKind = kBlank;  // stCurType.Tag: the kind of the peak table
    int razState = kRazAllOn; // last MenuRaz choice
    Color chartBackground = kWhite;
    bool unselectVisible = false;
    bool lineButtonsEnabled = true;
    std::optional<Kind> highlightedKind; // the lit kind panel, none when no panel is lit
    std::optional<Kind> curveMenuKind;   // the checked kind of the marking menu
    bool markerStripVisible = true;
    AxisState bottomAxis, leftAxis;
};

} // namespace kestro
