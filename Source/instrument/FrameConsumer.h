#pragma once
// Receiver of the frames cut by FrameParser. The sequencer, the preparation window and the
// information window implement the parts they need.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kestro {

using ChannelValues = std::array<std::int16_t, 3>; // channels A, B, C

struct StageRecord {
    std::int16_t t = 0; // seconds remaining in the stage
    ChannelValues raw{};
    std::array<std::uint8_t, 8> bytes{};
};

class FrameConsumer {
public:
    virtual ~FrameConsumer() = default;
    // A line for the communication log (a constant text: cheap to ignore).
    virtual void log(std::string_view) {}
    // An 8-byte $D2 frame during a stage.
    virtual void stageFrame(const StageRecord&) {}
    // A complete $55 frame (the counters are already advanced). `base` holds the last $AA frame.
    // Returns true when this point ends the sweep: the rest of the chunk is then dropped.
    virtual bool sweepPoint(const ChannelValues& /*cur*/, const ChannelValues& /*base*/) { return false; }
    // $BB after $BE: the instrument has ended a DC sweep (PointsLeft is already 0).
    virtual void sweepEndMarker() {}
    // A 4-byte $D2 frame during an electrode preparation.
    virtual void prepareFrame(std::int16_t /*i*/, std::int16_t /*t*/) {}
    // The preparation frame with t = 0 has arrived; TreatRunning is already cleared.
    virtual void prepareFinished() {}
    // Information text (UTF-8) while InfoMode is set.
    virtual void infoText(const std::string&) {}
};

} // namespace kestro
