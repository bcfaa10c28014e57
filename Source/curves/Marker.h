#pragma once
// A peak marker: the user's handle on one peak window (left and right bound on the bottom axis,
// captioned with the element name). Dragging and painting belong to the chart window; this holds
// the model, the geometry on the axis and the marker stream.
#include "AxisMapping.h"
#include "CurveSeries.h"
#include "common/ByteReader.h"

#include <string>

namespace kestro {

class TMarker {
public:
    static constexpr int kHeight = 10;
    static constexpr int kMinWidth = 10;

    // With a chart, the bounds are kept inside the axis and the pixel span follows them.
    void SetCrops(double left, double right);
    void UpdateToAxis();
    void SetToBottom(bool v);
    void SetOffset(int v);

    std::size_t GetStreamSize() const;
    void SaveToStream(ByteWriter& out) const;
    void LoadFromStream(ByteReader& in, std::size_t stopPos);

    double LeftCrop() const { return FLeftCrop; }
    double RightCrop() const { return FRightCrop; }
    double Center() const { return FCenter; }
    bool ToBottom() const { return FToBottom; }
    int Offset() const { return FOffset; }
    const std::string& Hint() const { return Caption; }

    std::string Caption; // UTF-8; also the hint
    bool Visible = false;
    Color FontColor = 0;
    bool Centered = false;
    bool LeftCropChanged = false, RightCropChanged = false;
    const AxisMapping* PChart = nullptr;
    int Left = 0, Top = 0, Width = 0, Height = kHeight;

private:
    void placeOnAxis(double left, double right);

    bool FToBottom = false;
    int FOffset = 0;
    double FLeftCrop = 0, FRightCrop = 0, FCenter = 0;
};

} // namespace kestro
