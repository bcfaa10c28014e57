#pragma once
// HandleReceived without the I/O: received chunks are cut into frames according to the parser's
// mode and handed to a FrameConsumer. The parser owns its mode: the run, the electrode
// preparation and the information window move it through the named transitions below and read
// it back, but never write its state. Runs on one thread; modes change between chunks.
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

    // How a chunk is read (information text is read beside any of them).
    enum class Mode {
        Idle,        // the chunk is not used
        Preparation, // 4-byte $D2 frames of an electrode preparation
        Stage,       // 8-byte $D2 frames of a preparatory stage
        Sweep,       // $BE, $55, $AA and $BB frames of a sweep or of the hold after it
    };

    explicit FrameParser(FrameConsumer* consumer = nullptr) : consumer_(consumer) {}
    void setConsumer(FrameConsumer* c) { consumer_ = c; }

    // Received data are dropped until the workstation is ready for them (and again once it closes).
    void acceptInput() { ignoring_ = false; }
    void ignoreInput() { ignoring_ = true; }
    bool ignoring() const { return ignoring_; }

    // An electrode preparation: the buffer emptied, a marker expected. Ends by itself with the
    // frame whose time is 0, or by endPreparation().
    void beginPreparation();
    // The preparation's start has gone out: a marker expected again.
    void awaitPreparationFrame() { waitMarker_ = true; }
    void endPreparation() { preparing_ = false; }
    // A run's preparatory stage: a marker expected.
    void beginStage();
    // A sweep of `pointsLeft` points (-1: chronoamperometry). `dcStart` forgets the $BE of an
    // earlier sweep: the DC command's own $BE is expected.
    void beginSweep(std::int16_t pointsLeft, bool dcStart);
    // The hold after a sweep, `points` frames long, read like a sweep.
    void beginHold(std::int16_t points);
    // The sweep (or hold) is over: back to the run's stages, no marker expected yet.
    void endSweep();
    // The run has stopped: neither stages nor sweeps are read.
    void endRun();
    // A DC sweep ends with the instrument's $BB and the silence after it, not by counting: once
    // its $BE was seen, a count that has run out is kept at one point.
    void keepDcSweepOpen();
    // "О приборе": received text goes to `reader` (without "^" and the request byte) until
    // endInformation().
    void beginInformation(FrameConsumer& reader) { info_ = &reader; }
    void endInformation() { info_ = nullptr; }

    Mode mode() const;
    bool running() const { return runActive_; }     // a run's stages or sweeps are read
    bool sweeping() const { return sweepActive_; }  // a sweep or a hold is read
    bool preparing() const { return preparing_; }   // an electrode preparation is read
    bool informing() const { return info_ != nullptr; }

    // The sweep's counters, advanced per $55 frame; whether the DC sweep's $BE has been seen.
    std::int16_t pointsLeft() const { return pointsLeft_; }
    std::int16_t pointCount() const { return pointCount_; }
    bool sweepBegun() const { return sweepBegun_; }
    // The last complete stage frame (the stage display reads it).
    const StageRecord& lastStage() const { return lastStage_; }

    // Handles one received chunk. Returns false when it was dropped (input ignored).
    bool feed(std::string_view chunk);

    std::size_t bufferedBytes() const { return len_; }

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
    FrameConsumer* info_ = nullptr;
    FrameConsumer& out() { return consumer_ ? *consumer_ : null_; }

    // Mode.
    bool ignoring_ = true;
    bool preparing_ = false;
    bool runActive_ = false;
    bool sweepActive_ = false;
    // Frame assembly.
    bool waitMarker_ = true;
    std::uint8_t lastMarker_ = 0;
    ChannelValues baseCur_{};
    ChannelValues cur_{};
    bool sweepBegun_ = false;
    std::int16_t pointsLeft_ = 0;
    std::int16_t pointCount_ = 0;
    StageRecord lastStage_;
    std::uint8_t rx_[kRxCapacity] = {};
    std::size_t len_ = 0;
};

} // namespace kestro
