#pragma once
// Pointer handling of one peak marker, free of widgets so that it can be driven and checked with
// plain pixel positions: the end zones, the drag of either end or of the whole marker, the
// minimum width, the guide-line position and the crops reported on release.
#include "curves/Marker.h"

namespace kestro {

class MarkerDrag {
public:
    static constexpr int kEndZone = 8;       // pixels at each end that grab that end
    static constexpr int kMinDragWidth = 13; // a drag never leaves the marker narrower

    enum class Mode { None, LeftEnd, RightEnd, Whole };

    explicit MarkerDrag(TMarker& marker) : m_(marker) {}

    // Hover without a button: returns true when the marked end changed (the widget repaints).
    bool hover(int x);
    void leave();
    // Left button pressed at x (inside the marker); textLeft..textRight is the caption's extent.
    void press(int x, int textLeft, int textRight);
    // Pointer at x (relative to the marker's left as it is now) while the button is held.
    void move(int x);
    // Ends the drag: the crops follow the pixels; returns true when a drag was in progress.
    bool release();

    bool dragging() const { return edgeMoving_; }
    Mode mode() const { return mode_; }
    bool leftMarked() const { return leftMarked_; }
    bool rightMarked() const { return rightMarked_; }
    bool otherCropChanged() const { return otherCropChanged_; }
    // Pixel X of the guide line, or -1 when none is to be drawn.
    int guideX() const;

private:
    void keepInside();

    TMarker& m_;
    Mode mode_ = Mode::None;
    bool edgeMoving_ = false;
    bool leftMarked_ = false;
    bool rightMarked_ = false;
    bool otherCropChanged_ = false;
    int shift_ = 0;
};

} // namespace kestro
