#pragma once
// The curve set of one measuring channel (what the channel's chart window shows and keeps): the
// recorded curves and markers (ChannelCurves), the chart view (ChannelViewState), the channel's
// calculation data and point filter, and the rules of scales, marking mode, exclusion and
// backgrounds. The chart stream and the configuration file are read and written in their own
// files (ChannelSetStream.cpp, ChannelConfig.cpp). The chart window mirrors this; it holds no
// rules of its own.
#include "ChannelCalcData.h"
#include "ChannelCurves.h"
#include "ChannelViewState.h"
#include "PointFilter.h"
#include "method/MethodConstants.h"
#include "method/MethodState.h"

#include <filesystem>
#include <functional>
#include <string>

namespace kestro {

// How curves are evaluated after a chart stream was read: as the program does (mean curves take
// the markers and are tuned), or with the windows stored in each curve and without tuning.
enum class LoadEvaluation { AsProgram, StoredWindows };

class ChannelSet : public ChannelCurves, public ChannelViewState {
public:
    // channel 1..3; the method state must outlive the set.
    ChannelSet(int channel, const MethodState& method);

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

    // Creation from the configuration file (a missing or unreadable file sets
    // LoadCfgErrorMessage and keeps the defaults). Writing goes through a temporary file.
    void loadConfig(const std::filesystem::path& progDir);
    void saveConfig(const std::filesystem::path& progDir) const;

    // Chart stream (an archive's record of the channel)
    std::size_t GetStreamSize() const;
    void SaveToStream(ByteWriter& out) const;
    void LoadFromStream(ByteReader& in, std::size_t stopPos, StreamLayout layout = StreamLayout::Current,
                        LoadEvaluation eval = LoadEvaluation::AsProgram);
    // Every curve with points evaluated with its own windows, without tuning.
    void evaluateStoredWindows();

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
    void Average(Kind kind, bool changeCrops);
    void SetShift(bool enable);
    void ShiftCurves(bool enable);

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

    // The point filter of the channel (fed by the measurement run).
    PointFilter filter;
    ChannelCalcData data;

    // Window-local state that does not travel with the set.
    bool FLoading = false; // a chart stream is being read
    int SelRow = -1;
    int darkPalette = 0; // 0 white chart, 1 black chart
    std::string LoadCfgErrorMessage;

    // Hooks to the main window; any may be empty.
    std::function<void(Kind kind)> onShownKindLoaded; // the shown kind read from a chart stream
    std::function<void(int channel)> onCropChanged;  // the user moved this channel's windows
    std::function<void()> onColorsReapply;           // re-apply the colour settings
    // A mean curve as the chart stream stored it, before reading evaluates or renames it.
    std::function<void(Kind kind, const TCurve& mean)> onMeanCurveRead;

private:
    // What assignFrom and takeFrom copy besides the curves.
    void assignState(const ChannelSet& other);
    void applyRepetitionOffsets();
    void selectCurve(TCurve& c, bool fromChart);
    void reapplyColors();
    bool firstElementIsFe() const;

    int channel_;
    const MethodState* method_;
};

} // namespace kestro
