/*
 * Cuts received chunks into fixed-size frames according to the mode. A marker byte is awaited,
 * then bytes are collected in rx_ until 4 (preparation), 8 (stage) or 6 (sweep) are present. They
 * are decoded as little-endian 16-bit words and passed to the consumer. The begin/end calls set
 * the mode flags and the marker wait, and mode() derives the mode from those flags, with
 * preparation taking precedence. The stage and preparation feeders stop reading a chunk once their
 * mode ends, and the sweep feeder stops when the consumer reports the sweep over. Information text
 * is taken from the same chunk beside any mode.
 */
#include "FrameParser.h"

#include "ProtocolCodes.h"
#include "common/Cp1251.h"

#include <cstring>

namespace kestro {

void FrameParser::beginPreparation() {
    // Bytes left over from an earlier exchange must not make up a first frame.
    len_ = 0;
    waitMarker_ = true;
    preparing_ = true;
}

void FrameParser::beginStage() {
    // Buffered bytes are kept here; the next stage marker empties the buffer, and until then no
    // frame is cut because waitMarker_ blocks it.
    waitMarker_ = true;
    sweepActive_ = false;
    runActive_ = true;
}

void FrameParser::beginSweep(std::int16_t pointsLeft, bool dcStart) {
    // Only a DC start forgets an earlier $BE, so the $BB check and keepDcSweepOpen wait for this
    // sweep's own $BE.
    if (dcStart) sweepBegun_ = false;
    beginHold(pointsLeft);
    sweepActive_ = true;
    runActive_ = true;
}

void FrameParser::beginHold(std::int16_t points) {
    len_ = 0;
    waitMarker_ = true;
    pointCount_ = 0;
    pointsLeft_ = points;
}

void FrameParser::endSweep() {
    waitMarker_ = false;
    sweepActive_ = false;
}

void FrameParser::endRun() {
    runActive_ = false;
    sweepActive_ = false;
}

void FrameParser::keepDcSweepOpen() {
    // A zero count becomes 1 only after the $BE has been seen; before it, zero is left as is.
    if (pointsLeft_ == 0 && sweepBegun_) pointsLeft_ = 1;
}

FrameParser::Mode FrameParser::mode() const {
    if (preparing_) return Mode::Preparation;
    if (runActive_ && !sweepActive_) return Mode::Stage;
    if (sweepActive_) return Mode::Sweep;
    return Mode::Idle;
}

void FrameParser::removeFront(std::size_t n) {
    // Removing at least the buffered length empties the buffer; otherwise the remainder shifts to
    // the front, so word(0) reads the next frame.
    if (n >= len_) {
        len_ = 0;
        return;
    }
    std::memmove(rx_, rx_ + n, len_ - n);
    len_ -= n;
}

bool FrameParser::feed(std::string_view chunk) {
    // Ignored input returns before any parsing, information text included.
    if (ignoring_) return false;
    // Information text is read from the raw chunk before frame parsing, so the same bytes also go
    // through the mode's frame reading.
    if (info_) feedInfo(chunk);
    switch (mode()) {
    case Mode::Preparation:
        feedPrepare(chunk);
        break;
    case Mode::Stage:
        feedStage(chunk);
        break;
    case Mode::Sweep:
        feedSweep(chunk);
        break;
    case Mode::Idle:
        break;
    }
    return true;
}

void FrameParser::feedInfo(std::string_view chunk) {
    std::string text;
    text.reserve(chunk.size());
    for (char c : chunk)
        if (c != '^' && static_cast<std::uint8_t>(c) != cmInfo) text += c;
    if (!text.empty()) info_->infoText(Cp1251ToUtf8(text));
}

void FrameParser::feedPrepare(std::string_view chunk) {
    for (char c : chunk) {
        auto b = static_cast<std::uint8_t>(c);
        // The marker is not stored: it only restarts assembly. A marker byte arriving while a
        // frame is being collected counts as data.
        if (waitMarker_ && b == mkStage) {
            len_ = 0;
            waitMarker_ = false;
        } else {
            append(b);
        }
        // Time word at 0, current at 2; prepareFrame gets them as (i, t). Example: bytes 0A 00 F4
        // 01 give t 10 and i 500.
        if (len_ >= 4) {
            const std::int16_t t = word(0), i = word(2);
            removeFront(4);
            waitMarker_ = true;
            out().prepareFrame(i, t);
            // A zero time ends the preparation: preparing_ is cleared before prepareFinished, and
            // the rest of the chunk is not read.
            if (t == 0) {
                preparing_ = false;
                out().prepareFinished();
                return;
            }
        }
    }
}

void FrameParser::feedStage(std::string_view chunk) {
    for (char c : chunk) {
        auto b = static_cast<std::uint8_t>(c);
        if (waitMarker_ && b == mkStage) {
            out().log("          Этап. Начало данных (D2)");
            len_ = 0;
            waitMarker_ = false;
        } else {
            append(b);
        }
        // The !waitMarker_ test keeps bytes gathered before the first marker from forming a stage
        // frame.
        if (len_ >= 8 && !waitMarker_) {
            StageRecord& r = lastStage_;
            // The raw bytes are copied before removeFront shifts the buffer; the frame holds t and
            // then the three channel words.
            std::memcpy(r.bytes.data(), rx_, 8);
            r.t = word(0);
            r.raw = {word(2), word(4), word(6)};
            removeFront(8);
            waitMarker_ = true;
            out().stageFrame(r);
            // The consumer may have left stage mode (Stop, the next step armed at once).
            if (mode() != Mode::Stage) return;
        }
    }
}

void FrameParser::feedSweep(std::string_view chunk) {
    for (char c : chunk) {
        auto b = static_cast<std::uint8_t>(c);
        // $BE is noted only while a marker is awaited, and only sets sweepBegun_.
        if (waitMarker_ && b == mkSweepStart) {
            sweepBegun_ = true;
            out().log("          Развёртка. Получили $BE");
        }
        // Each of $55, $AA and $BB restarts assembly and records which frame follows. $BB ends the
        // sweep only after its $BE, zeroing pointsLeft_ before sweepEndMarker.
        if (waitMarker_ && (b == mkPoint || b == mkBase || b == mkSweepEnd)) {
            len_ = 0;
            lastMarker_ = b;
            waitMarker_ = false;
            if (b == mkSweepEnd && sweepBegun_) {
                out().log("          Развёртка. Получили $BB");
                pointsLeft_ = 0;
                out().sweepEndMarker();
            }
            continue;
        }
        append(b);
        // Six bytes make one frame of three channel words; $AA frames update the base, all others
        // the current values.
        if (len_ != 6) continue;
        const ChannelValues v = {word(0), word(2), word(4)};
        if (lastMarker_ == mkBase)
            baseCur_ = v;
        else
            cur_ = v;
        // Only $55 frames count and reach the consumer, with counters advanced first. With -1
        // (chronoamperometry) pointsLeft_ goes -2, -3 and never reaches 0 by counting.
        if (lastMarker_ == mkPoint) {
            out().log("          Развёртка. Получили $55 (6 байт)");
            pointCount_ = static_cast<std::int16_t>(pointCount_ + 1);
            pointsLeft_ = static_cast<std::int16_t>(pointsLeft_ - 1);
            // On true the frame's six bytes stay buffered; beginSweep and beginHold empty the
            // buffer.
            if (out().sweepPoint(cur_, baseCur_)) return; // sweep over: rest of chunk dropped
        }
        removeFront(6);
        waitMarker_ = true;
    }
}

} // namespace kestro
