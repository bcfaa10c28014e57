#pragma once
// The three channel windows as the windows around the main window see them.
#include <QString>

namespace kestro {

class TChartForm;

class ChannelView {
public:
    virtual ~ChannelView() = default;

    // The chart window of channel 1..3 (printing draws it).
    virtual TChartForm* chart(int channel) const = 0;
    // The channel whose window was activated last.
    virtual int currentChannel() const = 0;
    virtual bool minimized(int channel) const = 0;
    virtual void setCaption(int channel, const QString& caption) = 0;
    // Everything drawn again from the experiment.
    virtual void refreshAll() = 0;
    // The windows tiled again (after a panel took or gave back its room).
    virtual void arrange() = 0;
    // The current method changed: scales, peak windows (started again when `resetMarkers`) and
    // peak tables follow it.
    virtual void methodChanged(bool resetMarkers) = 0;
    // The filter degree (0..4) of the points the run feeds to each channel.
    virtual void setFilterOrder(int order) = 0;
    // The element list was edited: a channel marking one curve takes back its own peak windows.
    virtual void restorePeakWindows() = 0;

protected:
    ChannelView() = default;
};

} // namespace kestro
