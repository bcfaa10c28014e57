#include "FrameParser.h"

#include "ProtocolCodes.h"
#include "common/Cp1251.h"

#include <cstring>

namespace kestro {

void FrameParser::armSweep(std::int16_t pointsLeft) {
    len_ = 0;
    st_.WaitMarker = true;
    st_.PointCount = 0;
    st_.PointsLeft = pointsLeft;
}

void FrameParser::removeFront(std::size_t n) {
    if (n >= len_) {
        len_ = 0;
        return;
    }
    std::memmove(rx_, rx_ + n, len_ - n);
    len_ -= n;
}

bool FrameParser::feed(std::string_view chunk) {
    if (st_.RxIgnore) return false;
    if (st_.InfoMode) feedInfo(chunk);
    if (st_.TreatRunning)
        feedPrepare(chunk);
    else if (st_.RunActive && !st_.SweepActive)
        feedStage(chunk);
    else if (st_.SweepActive)
        feedSweep(chunk);
    return true;
}

void FrameParser::feedInfo(std::string_view chunk) {
    std::string text;
    text.reserve(chunk.size());
    for (char c : chunk)
        if (c != '^' && static_cast<std::uint8_t>(c) != cmInfo) text += c;
    if (!text.empty()) out().infoText(Cp1251ToUtf8(text));
}

void FrameParser::feedPrepare(std::string_view chunk) {
    for (char c : chunk) {
        auto b = static_cast<std::uint8_t>(c);
        if (st_.WaitMarker && b == mkStage) {
            len_ = 0;
            st_.WaitMarker = false;
        } else {
            append(b);
        }
        if (len_ >= 4) {
            const std::int16_t t = word(0), i = word(2);
            removeFront(4);
            st_.WaitMarker = true;
            out().prepareFrame(i, t);
            if (t == 0) {
                st_.TreatRunning = false;
                out().prepareFinished();
                return;
            }
        }
    }
}

void FrameParser::feedStage(std::string_view chunk) {
    for (char c : chunk) {
        auto b = static_cast<std::uint8_t>(c);
        if (st_.WaitMarker && b == mkStage) {
            out().log("          Этап. Начало данных (D2)");
            len_ = 0;
            st_.WaitMarker = false;
        } else {
            append(b);
        }
        if (len_ >= 8 && !st_.WaitMarker) {
            StageRecord& r = st_.LastStage;
            std::memcpy(r.bytes.data(), rx_, 8);
            r.t = word(0);
            r.raw = {word(2), word(4), word(6)};
            removeFront(8);
            st_.WaitMarker = true;
            out().stageFrame(r);
            // The consumer may have left stage mode (Stop, the next step armed at once).
            if (!st_.RunActive || st_.SweepActive || st_.TreatRunning) return;
        }
    }
}

void FrameParser::feedSweep(std::string_view chunk) {
    for (char c : chunk) {
        auto b = static_cast<std::uint8_t>(c);
        if (st_.WaitMarker && b == mkSweepStart) {
            st_.SweepBegun = true;
            out().log("          Развёртка. Получили $BE");
        }
        if (st_.WaitMarker && (b == mkPoint || b == mkBase || b == mkSweepEnd)) {
            len_ = 0;
            st_.LastMarker = b;
            st_.WaitMarker = false;
            if (b == mkSweepEnd && st_.SweepBegun) {
                out().log("          Развёртка. Получили $BB");
                st_.PointsLeft = 0;
                out().sweepEndMarker();
            }
            continue;
        }
        append(b);
        if (len_ != 6) continue;
        const ChannelValues v = {word(0), word(2), word(4)};
        if (st_.LastMarker == mkBase)
            st_.BaseCur = v;
        else
            st_.Cur = v;
        if (st_.LastMarker == mkPoint) {
            out().log("          Развёртка. Получили $55 (6 байт)");
            st_.PointCount = static_cast<std::int16_t>(st_.PointCount + 1);
            st_.PointsLeft = static_cast<std::int16_t>(st_.PointsLeft - 1);
            if (out().sweepPoint(st_.Cur, st_.BaseCur)) return; // sweep over: rest of chunk dropped
        }
        removeFront(6);
        st_.WaitMarker = true;
    }
}

} // namespace kestro
