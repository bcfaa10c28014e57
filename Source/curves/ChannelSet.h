#pragma once
// The curve set of one measuring channel (what the channel's chart window shows and keeps):
// 40 curves (kind x repetition slot), six peak markers, the channel's calculation data, the
// display state that travels in the chart stream and the configuration file, and the rules of
// scales, marking mode, exclusion and backgrounds. The chart window mirrors this; it holds no
// rules of its own.
#include "AxisMapping.h"
#include "ChannelCalcData.h"
#include "Curve.h"
#include "Marker.h"
#include "PointFilter.h"
#include "method/MethodConstants.h"
#include "method/MethodState.h"

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace kestro {

constexpr int kRepSlots = 10; // 0 = mean curve, 1..9 repetitions
constexpr int kScaleAuto = 7;
constexpr Color kMarkingBackground = 0xC0C0C0;
constexpr Color kWhite = 0xFFFFFF;
constexpr Color kBlack = 0x000000;

// MenuRaz items carry a kind (0..3) or one of these.
constexpr int kRazAllOn = -1;
constexpr int kRazAllOff = -2;

// How curves are evaluated after a chart stream was read: as the program does (mean curves take
// the markers and are tuned), or with the windows stored in each curve and without tuning.
enum class LoadEvaluation { AsProgram, StoredWindows };

struct AxisState {
    double min = 0, max = 1;
    std::string title;
    double increment = 0;
    double labelSeparation = 0;
    bool automatic = false;
};

class ChannelSet {
public:
    // channel 1..3; the method state must outlive the set.
    ChannelSet(int channel, const MethodState& method);
    ChannelSet(const ChannelSet&) = delete;
    ChannelSet& operator=(const ChannelSet&) = delete;

    int channel() const { return channel_; }
    // "ChartForm", "ChartForm_1", "ChartForm_2"
    std::string windowName() const;
    const MethodState& method() const { return *method_; }
    void setMethod(const MethodState& m) { method_ = &m; }
    // Copies everything that an archive or the configuration carries (curves, markers, data,
    // display state) from another set; this set's method and axis mapping stay.
    void assignFrom(const ChannelSet& other);
    // The same, taking the other set's curve points instead of copying them.
    void takeFrom(ChannelSet& other);

    TCurve& curve(int kind, int slot) { return *curves_[kind][slot]; }
    const TCurve& curve(int kind, int slot) const { return *curves_[kind][slot]; }
    TCurve* curveByTag(int tag);
    std::array<TMarker, kPeakSlots>& markers() { return markers_; }
    const std::array<TMarker, kPeakSlots>& markers() const { return markers_; }
    CurveContext& context() { return ctx_; }

    // The chart supplies its bottom-axis mapping; without one the set uses its own linear one.
    void setAxisMapping(AxisMapping* m);
    const AxisMapping& axisMapping() const { return *mapping_; }

    // Creation from the configuration file (a missing or unreadable file sets
    // LoadCfgErrorMessage and keeps the defaults). Writing goes through a temporary file.
    void loadConfig(const std::filesystem::path& progDir);
    void saveConfig(const std::filesystem::path& progDir) const;

    void Clear(bool clearMarkers);

    // Scales
    void UpdateScale();
    void chooseScaleItem(int item); // 0..6 fixed, 7 "Авто", 8 "Поиск кривой"
    void FindCurve();
    void scrollVertical(double middle);
    void panVertical(double delta);
    std::string scaleCaption() const;
    double verticalRange() const; // max - min of the vertical axis (data range when automatic)

    // Markers
    void MarkersToPeaks(TPeaks& peaks) const;
    void PeaksToMarkers(const TPeaks& peaks);
    void ResetMarkers();
    void UpdateMarkers();
    // While one curve is marked, the markers go back to the set's own windows (BkMarkers).
    void restorePeakWindows();

    // Curves of a kind
    void Average(int kind, bool changeCrops);
    void SetShift(bool enable);
    void ShiftCurves(bool enable);
    // Any repetition of the kind holds points (the first one may have been skipped).
    bool kindHasData(int kind) const;

    // Modes
    bool clickCurve(int tag, bool fromChart); // false when ignored
    // A click on a kind's panel of the strip: outside marking mode it selects the kind's mean
    // curve; in marking mode the highlighted kind's panel leaves the mode and another kind's panel
    // only chooses the kind. False when ignored (iron methods, a kind without curves).
    bool clickKindPanel(Kind kind);
    // A click on a row (repetition slot 0..9) of the peak table of the shown kind: the left button
    // selects a drawn curve (a repetition also renews the mean without moving the windows), the
    // right button excludes or includes it, Alt with the left button on the hidden mean curve's
    // row turns the backgrounds of the included repetitions on or off together. False when ignored.
    enum class RowClick { Left, Right, AltLeft };
    bool clickTableRow(int slot, RowClick click);
    // "Режим разметки" menu: marks on the kind's mean curve.
    void chooseMarkingKind(Kind kind);
    void deselect();
    void rightClickCurve(int tag);
    void menuRaz(int item);
    void toggleBackgrounds();
    void AjustMarkers();
    void CropChanged();
    void setLineType(bool straight);
    void setTableShown(bool shown) { tableShown = shown; }
    bool markingMode() const { return Cindex != -1; }
    // The MenuRaz item that shows checked: a kind whose mean curve alone shows its background,
    // kRazAllOn when every kind with data shows its own, else kRazAllOff (nothing checked).
    int razCheckedItem() const;

    // Chart stream
    std::size_t GetStreamSize() const;
    void SaveToStream(ByteWriter& out) const;
    void LoadFromStream(ByteReader& in, std::size_t stopPos, StreamLayout layout = StreamLayout::Current,
                        LoadEvaluation eval = LoadEvaluation::AsProgram);
    // Every curve with points evaluated with its own windows, without tuning.
    void evaluateStoredWindows();

    // The point filter of the channel (fed by the measurement run).
    PointFilter filter;
    ChannelCalcData data;

    // Display state (the controls of the chart window mirror these)
    bool FLoading = false;
    TPeaks BkMarkers{};
    int SelRow = -1;
    std::array<float, 2> FullScale{1.5f, 15.0f};
    int Cindex = -1;
    int DvIndex = 0;
    float Zero = 0;
    double ShiftY = 0;
    bool ShowAllFons = false;
    std::string LoadCfgErrorMessage;
    bool tableShown = false;  // btnPanel down
    bool lineStraight = true; // btnLine down (else btnSpline)
    bool shiftDown = true;    // ShiftBtn
    int shownKind = 0;        // stCurType.Tag: the kind of the peak table
    int razState = kRazAllOn; // last MenuRaz choice
    int darkPalette = 0;      // 0 white chart, 1 black chart
    Color chartBackground = kWhite;
    bool unselectVisible = false;
    bool lineButtonsEnabled = true;
    int highlightedKind = -1;
    int curveMenuKind = -1;
    bool markerStripVisible = true;
    AxisState bottomAxis, leftAxis;

    // Hooks to the main window; any may be empty.
    std::function<void(int kind)> onShownKindLoaded; // the shown kind read from a chart stream
    std::function<void(int channel)> onCropChanged;  // the user moved this channel's windows
    std::function<void()> onColorsReapply;           // re-apply the colour settings
    // A mean curve as the chart stream stored it, before reading evaluates or renames it.
    std::function<void(int kind, const TCurve& mean)> onMeanCurveRead;

private:
    // What assignFrom and takeFrom copy besides the curves.
    void assignState(const ChannelSet& other);
    void applyRepetitionOffsets();
    void selectCurve(TCurve& c, bool fromChart);
    void reapplyColors();
    bool firstElementIsFe() const;

    int channel_;
    const MethodState* method_;
    CurveContext ctx_;
    std::array<std::array<std::unique_ptr<TCurve>, kRepSlots>, 4> curves_;
    std::array<TMarker, kPeakSlots> markers_;
    LinearAxisMapping ownMapping_{0, 1, 0, 1000, 21, 400};
    AxisMapping* mapping_ = &ownMapping_;
};

} // namespace kestro
