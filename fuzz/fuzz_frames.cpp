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
            parser->endSweep();
            return true;
        }
        return false;
    }
    void prepareFinished() override {
        // A new preparation is begun at once.
        parser->beginPreparation();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    // flags: bit 0 input ignored, bit 1 information read, bits 2..3 the mode (idle, preparation,
    // stage, sweep), bit 4 a DC sweep start, bits 5..7 how often a point ends the sweep.
    const std::uint8_t flags = data[0];
    const std::uint8_t cut = data[1];
    Consumer c;
    kestro::FrameParser p(&c);
    c.parser = &p;
    c.endEvery = flags >> 5;
    if ((flags & 0x01) == 0) p.acceptInput();
    if ((flags & 0x02) != 0) p.beginInformation(c);
    switch ((flags >> 2) & 0x03) {
    case 1:
        p.beginPreparation();
        break;
    case 2:
        p.beginStage();
        break;
    case 3:
        p.beginSweep(static_cast<std::int16_t>(cut * 3), (flags & 0x10) != 0);
        break;
    default:
        break;
    }

    std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
    const std::size_t step = static_cast<std::size_t>(cut % 17) + 1;
    while (!rest.empty()) {
        const std::size_t n = rest.size() < step ? rest.size() : step;
        const int before = p.pointCount();
        const int pointsBefore = c.points;
        p.feed(rest.substr(0, n));
        rest.remove_prefix(n);
        if (p.bufferedBytes() > kestro::FrameParser::kRxCapacity) std::abort();
        // Every counted point was handed to the consumer.
        if (static_cast<std::int16_t>(p.pointCount() - before) !=
            static_cast<std::int16_t>(c.points - pointsBefore))
            std::abort();
        // Switch modes between chunks, as the sequencer does between steps.
        if (n > 0 && (static_cast<std::uint8_t>(rest.empty() ? 0 : rest[0]) & 0x0F) == 0x0F) {
            if (p.sweeping())
                p.endSweep();
            else
                p.beginSweep(5, false);
        }
    }
    return 0;
}
