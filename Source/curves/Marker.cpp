/*
 * Keeps a peak marker's bounds in axis units and derives its pixel rectangle through PChart.
 * SetCrops stores the bounds clamped to the axis but places the rectangle over the span as given.
 * UpdateToAxis recomputes Top from the bottom or top edge and re-places the rectangle from the
 * stored bounds. Without a chart, only the bounds are stored. The stream holds three records: the
 * bounds as binary32, the caption in Windows-1251, and four flag bytes.
 */
#include "Marker.h"
#include "StreamRecords.h"
#include "common/Cp1251.h"

#include <algorithm>
#include <cstdlib>

namespace kestro {

void TMarker::placeOnAxis(double left, double right) {
    int pl = PChart->calcPosValue(left);
    int pr = PChart->calcPosValue(right);
    // Taking min and absolute difference handles an axis drawn right to left. With pl = 120 and pr
    // = 80, Left = 80, Width = 40, and the centre is the axis value at pixel 100.
    Left = std::min(pl, pr);
    Width = std::max(std::abs(pl - pr), kMinWidth);
    FCenter = PChart->calcPosPoint(Left + Width / 2);
}

void TMarker::SetCrops(double left, double right) {
    if (!PChart) {
        FLeftCrop = left;
        FRightCrop = right;
        return;
    }
    FLeftCrop = std::max(left, PChart->minimum());
    FRightCrop = std::min(right, PChart->maximum());
    placeOnAxis(left, right); // drawn over the unclamped span
}

void TMarker::UpdateToAxis() {
    if (!PChart) return;
    int base = FToBottom ? PChart->plotBottom() : PChart->plotTop();
    // Top never goes above pixel 1, even when the offset and height would lift the marker off the
    // plot.
    Top = std::max(base + FOffset - Height, 1);
    placeOnAxis(FLeftCrop, FRightCrop);
}

void TMarker::SetToBottom(bool v) {
    FToBottom = v;
    UpdateToAxis();
}

void TMarker::SetOffset(int v) {
    FOffset = v;
    UpdateToAxis();
}

std::size_t TMarker::GetStreamSize() const {
    // 36 bytes: three 8-byte record headers, 8 bytes of bounds and 4 flag bytes, plus the caption.
    return 36 + Utf8ToCp1251(Caption).size();
}

void TMarker::SaveToStream(ByteWriter& out) const {
    WriteRecordHeader(out, 1, 8);
    out.f32(static_cast<float>(FLeftCrop));
    out.f32(static_cast<float>(FRightCrop));
    std::string cap = Utf8ToCp1251(Caption);
    WriteRecordHeader(out, 2, cap.size());
    out.bytes(cap);
    WriteRecordHeader(out, 3, 4);
    out.u8(Centered ? 1 : 0);
    out.u8(0);
    out.u8(0);
    out.u8(0);
}

void TMarker::LoadFromStream(ByteReader& in, std::size_t stopPos) {
    while (in.position() < stopPos) {
        StreamRecord r = ReadRecordHeader(in, stopPos, "marker stream");
        switch (r.tag) {
        case 1: {
            if (r.size < 8) throw FormatError("marker stream: crop record is too short");
            float l = in.f32();
            float rr = in.f32();
            // Bounds read back as binary32 pass through SetCrops, so with a chart they are clamped
            // to the current axis.
            SetCrops(l, rr);
            Centered = false;
            break;
        }
        case 2:
            // An empty caption record hides the marker. Any caption makes it visible.
            if (r.size < 1) {
                Caption.clear();
                Visible = false;
            } else {
                Caption = Cp1251ToUtf8(in.bytes(r.size));
                Visible = true;
            }
            break;
        case 3:
            // The flag bytes are not read back, so Centered stays false after a bounds record.
            if (r.size >= 4) in.skip(4);
            break;
        default:
            break;
        }
        SkipToRecordEnd(in, r);
    }
}

} // namespace kestro
