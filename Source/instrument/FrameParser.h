#pragma once
// HandleReceived without the I/O: received chunks are cut into frames according to the mode
// flags and handed to a FrameConsumer. Runs on one thread; the sequencer arms it between chunks.
#include "FrameConsumer.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kestro {

class FrameParser {
public:
    // Every frame needs at most 8 bytes: bytes collected beyond this while no marker comes can
    // never complete a frame and are dropped, so garbage never grows memory.
    static constexpr std::size_t kRxCapacity = 64;

    struct State {
        // Mode flags.
        bool RxIgnore = true;
        bool InfoMode = false;
        bool TreatRunning = false;
        bool RunActive = false;
        bool SweepActive = false;
        // Frame assembly.
        bool WaitMarker = true;
        std::uint8_t LastMarker = 0;
        ChannelValues BaseCur{};
        ChannelValues Cur{};
        bool SweepBegun = false;
        // Sweep counters (owned by the sequencer; advanced here per $55 frame).
        std::int16_t PointsLeft = 0;
        std::int16_t PointCount = 0;
        StageRecord LastStage;
    };

    explicit FrameParser(FrameConsumer* consumer = nullptr) : consumer_(consumer) {}
    void setConsumer(FrameConsumer* c) { consumer_ = c; }

    State& state() { return st_; }
    const State& state() const { return st_; }

    // Arming by whoever starts a new frame sequence.
    void armStage() { st_.WaitMarker = true; }
    // A sweep or the hold: buffer emptied, WaitMarker set, PointCount cleared.
    void armSweep(std::int16_t pointsLeft);
    void armPrepare() { st_.WaitMarker = true; }
    // End of a sweep: WaitMarker cleared.
    void endSweep() { st_.WaitMarker = false; }

    // Handles one received chunk. Returns false when it was dropped (RxIgnore).
    bool feed(std::string_view chunk);

    std::size_t bufferedBytes() const { return len_; }
    void clearBuffer() { len_ = 0; }

private:
    void append(std::uint8_t b) {
        if (len_ < kRxCapacity) rx_[len_] = b;
        if (len_ < kRxCapacity) ++len_;
    }
    void removeFront(std::size_t n);
    std::int16_t word(std::size_t at) const {
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(rx_[at] | (rx_[at + 1] << 8)));
    }
    void feedInfo(std::string_view chunk);
    void feedPrepare(std::string_view chunk);
    void feedStage(std::string_view chunk);
    void feedSweep(std::string_view chunk);

    FrameConsumer* consumer_;
    FrameConsumer null_;
    State st_;
    std::uint8_t rx_[kRxCapacity] = {};
    std::size_t len_ = 0;

    FrameConsumer& out() { return consumer_ ? *consumer_ : null_; }
};

} // namespace kestro
