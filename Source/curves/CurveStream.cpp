// The curve stream: tagged records of flags, the peak table and the points as binary32 pairs.
#include "Curve.h"
#include "StreamRecords.h"

#include <algorithm>
#include <cstring>

namespace kestro {

namespace {

constexpr std::size_t kPeaksImage = sizeof(TPeaks);

// A record shorter than the 336-byte table overwrites only its leading bytes and leaves the rest
// as it was. Extra bytes in a longer record are skipped.
void ReadPeaks(ByteReader& in, const StreamRecord& r, TPeaks& peaks) {
    std::size_t n = std::min(r.size, kPeaksImage);
    auto b = in.bytes(n);
    std::memcpy(static_cast<void*>(peaks.data()), b.data(), n);
    SkipToRecordEnd(in, r);
}

// `count` binary32 pairs (x, y) added to the curve in order. The record size was checked against
// the bytes that remain, so it cannot ask for more than the stream holds.
void ReadPoints(ByteReader& in, std::size_t count, TCurve& c, bool backCurve) {
    // Stored X,Y pairs are handed to AddPoints at most 512 at a time, which keeps the stack
    // buffers fixed in size. For example, 1300 points go in as 512, 512 and 276.
    const std::string_view image = in.bytes(8 * count);
    constexpr std::size_t kChunk = 512;
    double xs[kChunk], ys[kChunk];
    for (std::size_t from = 0; from < count; from += kChunk) {
        const std::size_t n = std::min(kChunk, count - from);
        for (std::size_t i = 0; i < n; ++i) {
            float xy[2];
            std::memcpy(xy, image.data() + 8 * (from + i), sizeof xy);
            // Each binary32 value is widened to double.
            xs[i] = xy[0];
            ys[i] = xy[1];
        }
        c.AddPoints(backCurve, xs, ys, n);
    }
}

bool ReadFlag(ByteReader& in, const StreamRecord& r) {
    if (r.size < 1) throw FormatError("curve stream: flag record " + std::to_string(r.tag) + " is empty");
    // Any nonzero first byte reads as true. Further payload bytes are skipped.
    bool v = in.u8() != 0;
    SkipToRecordEnd(in, r);
    return v;
}

} // namespace

std::size_t TCurve::GetStreamSize() const {
    // 397 bytes: five flag records of 8 + 1 (45), the peak record of 8 + 336 (344) and the points
    // header (8). The back-sweep record adds another 8-byte header plus its pairs.
    std::size_t n = 397 + 8 * Plot.count();
    if (FBackSweep) n += 8 + 8 * Diff.count();
    return n;
}

void TCurve::SaveToStream(ByteWriter& out) const {
    const bool flags[5] = {FBackSweep, FGrayed, FShowFone, FShowDiff, FVisible};
    for (int t = 0; t < 5; ++t) {
        WriteRecordHeader(out, t + 1, 1);
        out.u8(flags[t] ? 1 : 0);
    }
    WriteRecordHeader(out, 6, kPeaksImage);
    out.bytes({reinterpret_cast<const char*>(Peaks.data()), kPeaksImage});
    auto writePoints = [&](int tag, const CurveSeries& s) {
        WriteRecordHeader(out, tag, 8 * s.count());
        // The record's binary32 pairs in one piece.
        std::string image(8 * s.count(), '\0');
        for (std::size_t i = 0; i < s.count(); ++i) {
            // Y is written with FShift subtracted, and both coordinates are narrowed to binary32.
            const float xy[2] = {static_cast<float>(s.x[i]), static_cast<float>(s.y[i] - FShift)};
            std::memcpy(image.data() + 8 * i, xy, sizeof xy);
        }
        out.bytes(image);
    };
    writePoints(7, Plot);
    if (FBackSweep) writePoints(8, Diff);
}

void TCurve::LoadFromStream(ByteReader& in, std::size_t stopPos, StreamLayout layout) {
    Clear();
    // Every load starts from an empty curve with zero shift, whichever layout follows.
    SetCurveShift(0);
    if (layout == StreamLayout::Older)
        loadOlder(in, stopPos);
    else
        loadCurrent(in, stopPos);
}

void TCurve::loadCurrent(ByteReader& in, std::size_t stopPos) {
    while (in.position() < stopPos) {
        StreamRecord r = ReadRecordHeader(in, stopPos, "curve stream");
        switch (r.tag) {
        case 1:
            SetBackSweep(ReadFlag(in, r));
            break;
        case 2:
            SetGrayed(ReadFlag(in, r));
            break;
        case 3:
            SetShowFone(ReadFlag(in, r));
            break;
        case 4:
            SetShowDiff(ReadFlag(in, r));
            break;
        case 5:
            SetVisible(ReadFlag(in, r));
            break;
        case 6:
            ReadPeaks(in, r, Peaks);
            break;
        case 7:
        // Tag 8 is the back-sweep curve. The pair count is size / 8, and a remainder under 8 bytes
        // is skipped.
        case 8:
            ReadPoints(in, r.size / 8, *this, r.tag == 8);
            SkipToRecordEnd(in, r);
            break;
        // Unknown tags are passed over, so newer records do not stop the read.
        default:
            SkipToRecordEnd(in, r);
        }
    }
}

void TCurve::loadOlder(ByteReader& in, std::size_t stopPos) {
    double storedShift = 0;
    while (in.position() < stopPos) {
        StreamRecord r = ReadRecordHeader(in, stopPos, "curve stream");
        switch (r.tag) {
        case 1:
            // In the older layout, tag 1 carries the forward points and there are no back-sweep or
            // visibility records.
            ReadPoints(in, r.size / 8, *this, false);
            break;
        case 2:
            SetGrayed(ReadFlag(in, r));
            break;
        case 3:
            if (r.size < 4) throw FormatError("curve stream: offset record is too short");
            // The offset is only remembered here. It is subtracted after the loop, so it applies
            // whether its record comes before or after the points.
            storedShift = in.f32();
            break;
        case 4:
            ReadPeaks(in, r, Peaks);
            break;
        default:
            break;
        }
        // Every older record, handled or not, ends at its declared end.
        SkipToRecordEnd(in, r);
    }
    for (double& y : Plot.y)
        y -= storedShift;
}

} // namespace kestro
