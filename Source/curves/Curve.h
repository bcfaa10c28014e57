#pragma once
// One recorded voltammogram (or current-time record) of one channel: the measured points, the
// background line, the difference curve, the peak marks and the peak table. The four series are
// plain data; the chart window draws them.
#include "CurveContext.h"
#include "CurveSeries.h"
#include "PeakData.h"
#include "StreamLayout.h"
#include "common/ByteReader.h"

#include <functional>
#include <string>

namespace kestro {

constexpr Color kSelectedPlotColor = 0xFF0000; // blue
constexpr Color kSelectedFoneColor = 0x00FF00; // lime
constexpr Color kExcludedColor = 0xC0C0C0;     // silver
constexpr Color kMarkPeakColor = 0x0000FF;     // red (UpdatePeakMarks)
constexpr Color kMarkLeftColor = 0x000000;     // black
constexpr Color kMarkRightColor = 0x008000;    // green

class TCurve {
public:
    // The context is shared by the curves of one channel and must outlive them.
    explicit TCurve(CurveContext& ctx);
    TCurve(const TCurve&) = delete;
    TCurve& operator=(const TCurve&) = delete;
    ~TCurve();

    // Copies points, flags, colours and peaks from another curve; the context stays.
    void assignData(const TCurve& other);
    // The same, taking the other curve's points instead of copying them (it is left empty).
    void takeData(TCurve& other);

    void Clear();
    void AddPoint(bool backCurve, const std::string& cap, double x, double y);
    // Points without labels, as AddPoint adds them one by one: x[i], y[i] for i < count.
    void AddPoints(bool backCurve, const double* x, const double* y, std::size_t count);

    int Count() const { return static_cast<int>(Plot.count()); }
    double GetXValue(long index) const;
    double GetYValue(long index) const;
    double GetYDiffValue(long index) const;
    void SetYValue(long index, double v);
    int GetIndex(double ax) const;

    void SetColors(Color plot, Color fone, Color diff);
    void SetWidths(int plot, int fone, int diff);
    void UpdateColors(bool curT);
    void UpdatePeakMarks();

    bool BackSweep() const { return FBackSweep; }
    bool Selected() const { return FSelected; }
    bool Grayed() const { return FGrayed; }
    bool Visible() const { return FVisible; }
    bool ShowFone() const { return FShowFone; }
    bool ShowDiff() const { return FShowDiff; }
    double CurveShift() const { return FShift; }
    Color PlotColor() const { return FPlotColor; }
    Color FoneColor() const { return FFoneColor; }
    Color DiffColor() const { return FDiffColor; }
    int PlotWidth() const { return FPlotWidth; }
    int CalcType() const { return ctx_->CalcType; }

    void SetBackSweep(bool v);
    void SetSelected(bool v);
    void SetGrayed(bool v);
    void SetVisible(bool v);
    void SetShowFone(bool v);
    void SetShowDiff(bool v);
    void SetCurveShift(double v);

    // The pointer came over the measured line: its marks are drawn on top; with Ctrl held outside
    // marking mode the line itself comes to the top as well.
    void PointerEntered(bool ctrlHeld, bool markingMode);
    // The pointer left the line: outside marking mode its marks are brought to the top again.
    void PointerLeft(bool markingMode);

    // Evaluation (straight or smooth background, peak values); with tuneCrops the windows are
    // first moved to the feet of the peaks.
    void CalcCurve(bool tuneCrops);
    void CalcCurveTimeScale();

    std::size_t GetStreamSize() const;
    void SaveToStream(ByteWriter& out) const;
    // Reads records until stopPos (an absolute position of `in`). Throws FormatError on a record
    // that is cut short; the curve then keeps what was read.
    void LoadFromStream(ByteReader& in, std::size_t stopPos, StreamLayout layout = StreamLayout::Current);

    CurveSeries Plot, Fone, Diff, PeakMarks;
    TPeaks Peaks{};
    int Tag = 0;
    int Istart = 0, Iend = 0, Ip = 0;
    std::function<void(TCurve&)> OnCalcCurve;

    CurveContext& context() const { return *ctx_; }
    // True while the X values of Plot have never decreased (lets GetIndex search by halving).
    bool xAscending() const { return ascending_; }
    void markOrderChanged();

private:
    friend class CurveEvaluator;
    template <class Other> void takeFields(Other&& o);
    void updateActive(bool foneFollowsShowDiff);
    void loadCurrent(ByteReader& in, std::size_t stopPos);
    void loadOlder(ByteReader& in, std::size_t stopPos);

    CurveContext* ctx_;
    Color FPlotColor = 0, FFoneColor = 0, FDiffColor = 0;
    int FPlotWidth = 0, FFoneWidth = 0, FDiffWidth = 0;
    bool FBackSweep = false;
    bool FSelected = false;
    bool FGrayed = false;
    bool FVisible = false;
    bool FShowDiff = false;
    bool FShowFone = false;
    double FShift = 0;
    bool FBkActive = false;
    bool ascending_ = true;
};

} // namespace kestro
