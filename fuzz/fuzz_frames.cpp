// Received frames: any bytes, cut into any chunks, in every parser mode. The parser never reads
// out of bounds, its buffer stays bounded, and the counters move only with complete $55 frames.
#include "instrument/FrameParser.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

struct Consumer : kestro::FrameConsumer {
    kestro::FrameParser* parser = nullptr;
    int points = 0;
    int endEvery = 0;
    bool sweepPoint(const kestro::ChannelValues&, const kestro::ChannelValues&) override {
        ++points;
        // Now and then the sweep ends with this point, as the sequencer's last point does.
        if (endEvery > 0 && points % endEvery == 0) {
            parser->state().SweepActive = false;
            parser->endSweep();
            return true;
        }
        return false;
    }
    void prepareFinished() override {
        // A new preparation is armed at once.
        parser->state().TreatRunning = true;
        parser->armPrepare();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::uint8_t flags = data[0];
    const std::uint8_t cut = data[1];
    Consumer c;
    kestro::FrameParser p(&c);
    c.parser = &p;
    c.endEvery = flags >> 5;
    auto& st = p.state();
    st.RxIgnore = (flags & 0x01) != 0;
    st.InfoMode = (flags & 0x02) != 0;
    st.TreatRunning = (flags & 0x04) != 0;
    st.RunActive = (flags & 0x08) != 0;
    st.SweepActive = (flags & 0x10) != 0;
    st.SweepBegun = (flags & 0x20) != 0;
    p.armSweep(static_cast<std::int16_t>(cut * 3));

    std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
    const std::size_t step = static_cast<std::size_t>(cut % 17) + 1;
    while (!rest.empty()) {
        const std::size_t n = rest.size() < step ? rest.size() : step;
        const int before = st.PointCount;
        const int pointsBefore = c.points;
        p.feed(rest.substr(0, n));
        rest.remove_prefix(n);
        if (p.bufferedBytes() > kestro::FrameParser::kRxCapacity) std::abort();
        // Every counted point was handed to the consumer.
        if (static_cast<std::int16_t>(st.PointCount - before) !=
            static_cast<std::int16_t>(c.points - pointsBefore))
            std::abort();
        // Switch modes between chunks, as the sequencer does between steps.
        if (n > 0 && (static_cast<std::uint8_t>(rest.empty() ? 0 : rest[0]) & 0x0F) == 0x0F) {
            st.SweepActive = !st.SweepActive;
            p.armSweep(5);
        }
    }
    return 0;
}
