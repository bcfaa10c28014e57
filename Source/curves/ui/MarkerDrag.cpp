/*
 * Tracks a mouse drag of marker m_ in pixels, then turns the result into crop values. The expected
 * order is hover, then press, then any number of move calls, then release. While edgeMoving_ is
 * set, hover and leave are ignored. press picks the mode from the end zone marked by hover, and
 * shift_ keeps the offset of the grab. move reshapes m_ and keeps it on the chart. release maps
 * the pixel edges through AxisMapping into crops and clears all drag state. guideX reports where
 * the end guide line belongs.
 */
#include "MarkerDrag.h"

#include <algorithm>

namespace kestro {

bool MarkerDrag::hover(int x) {
    if (edgeMoving_) return false;
    bool left = x >= 0 && x < kEndZone;
    // The right zone is tested only when the left one is not, so on a marker narrower than two
    // zones the left end wins.
    bool right = !left && x >= m_.Width - kEndZone && x < m_.Width;
    bool changed = left != leftMarked_ || right != rightMarked_;
    leftMarked_ = left;
    rightMarked_ = right;
    return changed;
}

void MarkerDrag::leave() {
    if (edgeMoving_) return;
    leftMarked_ = rightMarked_ = false;
}

void MarkerDrag::press(int x, int textLeft, int textRight) {
    edgeMoving_ = true;
    otherCropChanged_ = false;
    // For the left end or the whole marker, shift_ is the grab offset. Pressing at 3 and moving to
    // 10 moves Left by 7 and, for the left end, cuts Width by 7.
    shift_ = rightMarked_ ? m_.Width - x - 1 : x;
    if (leftMarked_)
        mode_ = Mode::LeftEnd;
    else if (rightMarked_)
        mode_ = Mode::RightEnd;
    else if (x >= textLeft && x <= textRight)
        mode_ = Mode::Whole;
    else
        mode_ = Mode::None;
}

void MarkerDrag::move(int x) {
    if (!edgeMoving_) return;
    switch (mode_) {
    case Mode::LeftEnd:
        m_.Left = x + m_.Left - shift_;
        m_.Width = m_.Width + shift_ - x;
        break;
    case Mode::RightEnd:
        // Below the minimum width the marker slides left instead. The flag makes release recompute
        // the left crop as well.
        if (x + shift_ > kMinDragWidth) {
            m_.Width = x + shift_;
        } else {
            // Past the minimum the marker moves instead of shrinking.
            m_.Left = x + shift_ + m_.Left - m_.Width;
            otherCropChanged_ = true;
        }
        break;
    case Mode::Whole:
        m_.Left = x + m_.Left - shift_;
        break;
    case Mode::None:
        return;
    }
    // A left-end drag can also undercut the minimum. The width is then pinned, and the opposite
    // crop is marked for recomputation.
    if (m_.Width < kMinDragWidth) {
        m_.Width = kMinDragWidth;
        otherCropChanged_ = true;
    }
    keepInside();
}

void MarkerDrag::keepInside() {
    if (!m_.PChart) return;
    const int start = m_.PChart->calcPosValue(m_.PChart->minimum());
    const int end = m_.PChart->calcPosValue(m_.PChart->maximum());
    if (m_.Left < start) {
        // Only a left-end drag shrinks when clipped at the chart start, so its right edge stays
        // put; in the other modes the whole marker shifts.
        if (mode_ == Mode::LeftEnd) m_.Width -= start - m_.Left;
        m_.Left = start;
    }
    if (m_.Left + m_.Width > end) {
        if (mode_ == Mode::RightEnd)
            m_.Width = end - m_.Left;
        else
            m_.Left = end - m_.Width;
    }
}

bool MarkerDrag::release() {
    // Returns false when no drag was in progress, so the caller can tell a plain click from the
    // end of a drag.
    if (!edgeMoving_) return false;
    const Mode mode = mode_;
    if (m_.PChart && mode != Mode::None) {
        const AxisMapping& a = *m_.PChart;
        // A crop that is not dragged keeps its old value unless otherCropChanged_ says the drag
        // pushed it.
        const double oldLeft = m_.LeftCrop(), oldRight = m_.RightCrop();
        double left = oldLeft, right = oldRight;
        const double atLeft = a.calcPosPoint(m_.Left);
        const double atRight = a.calcPosPoint(m_.Left + m_.Width);
        if (mode == Mode::LeftEnd) {
            left = atLeft;
            if (otherCropChanged_) right = atRight;
        } else if (mode == Mode::RightEnd) {
            right = atRight;
            if (otherCropChanged_) left = atLeft;
        } else {
            left = atLeft;
            right = atRight;
        }
        const int pixLeft = m_.Left, pixWidth = m_.Width;
        m_.SetCrops(left, right);
        // The pixels the analyst left stay, and the centre is the value under their middle.
        m_.Left = pixLeft;
        m_.Width = std::max(pixWidth, TMarker::kMinWidth);
        // The dragged end counts as changed even when its value comes out the same.
        m_.LeftCropChanged = m_.LeftCrop() != oldLeft || mode == Mode::LeftEnd;
        m_.RightCropChanged = m_.RightCrop() != oldRight || mode == Mode::RightEnd;
    }
    edgeMoving_ = false;
    leftMarked_ = rightMarked_ = false;
    otherCropChanged_ = false;
    mode_ = Mode::None;
    return true;
}

int MarkerDrag::guideX() const {
    const bool left = edgeMoving_ ? mode_ == Mode::LeftEnd : leftMarked_;
    const bool right = edgeMoving_ ? mode_ == Mode::RightEnd : rightMarked_;
    if (!left && !right) return -1;
    int x = left ? m_.Left : m_.Left + m_.Width - 1;
    if (m_.PChart) {
        const int start = m_.PChart->calcPosValue(m_.PChart->minimum());
        const int end = m_.PChart->calcPosValue(m_.PChart->maximum());
        // min and max guard against a reversed axis, where start lies right of end.
        x = std::clamp(x, std::min(start, end), std::max(start, end));
    }
    return x;
}

} // namespace kestro
