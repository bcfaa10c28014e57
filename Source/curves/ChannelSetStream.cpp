// The chart stream: display state, standard, addition and sample data, the six markers and
// the curves of every kind for slots 0 .. Rep.
#include "ChannelSet.h"
#include "StreamRecords.h"
#include "common/Cp1251.h"

#include <algorithm>
#include <optional>

namespace kestro {

namespace {

// Cuts the method's repetition count to the slot range, so slots 0 .. result exist. A negative
// count saves only the means; a count past the last slot saves every slot.
int SavedRepetitions(const TMethodRec& m) {
    return std::clamp(m.Rep, 0, kRepSlots - 1);
}

const std::string& GraphPrefix() {
    // Seven bytes of the code-page word after CR LF make the nine-byte prefix that LoadFromStream
    // skips. The 11 in each curve header is this prefix plus the kind digit and the slot digit.
    // The prefix is built once.
    static const std::string p = "\r\n" + Utf8ToCp1251("ГРАФИК ");
    return p;
}

// Clears FLoading however the reading ends.
struct LoadingFlag {
    bool& f;
    // Sets the flag on construction, and the destructor clears it on a normal return as well as on
    // an exception.
    explicit LoadingFlag(bool& flag) : f(flag) { f = true; }
    ~LoadingFlag() { f = false; }
};

} // namespace

std::size_t ChannelSet::GetStreamSize() const {
    // Has to agree byte for byte with SaveToStream, and each record header counts 8 bytes in these
    // sums. 225 is the four fixed records: display 8+16, standard 8+56, addition 8+96, sample 8+25
    // (plus the unit text). Each marker adds 8+1+size, and each curve 8+11+size.
    std::size_t n = 225 + data.Dim.size();
    for (const auto& m : markers_)
        n += 9 + m.GetStreamSize();
    int rep = SavedRepetitions(method_->CurMethod);
    for (Kind k : kKinds)
        for (int r = 0; r <= rep; ++r)
            n += 19 + curve(k, r).GetStreamSize();
    return n;
}

void ChannelSet::SaveToStream(ByteWriter& out) const {
    // Display body of 16 bytes: scale item 1, Zero 4, ShiftY 8, then three single bytes.
    WriteRecordHeader(out, 6, 16);
    out.u8(static_cast<std::uint8_t>(DvIndex));
    out.f32(Zero);
    out.f64(ShiftY);
    out.u8(tableShown ? 1 : 0);
    out.u8(lineStraight ? 1 : 0);
    out.u8(static_cast<std::uint8_t>(shownKind));

    // 56 bytes is Vstd plus six Cstd doubles, and 96 below is twelve doubles for Vadd and Cadd
    // together. The headers match only for those counts.
    WriteRecordHeader(out, 5, 56);
    out.f64(data.Vstd);
    for (double v : data.Cstd)
        out.f64(v);

    WriteRecordHeader(out, 4, 96);
    for (double v : data.Vadd)
        out.f64(v);
    for (double v : data.Cadd)
        out.f64(v);

    std::string_view dim = data.Dim.raw();
    WriteRecordHeader(out, 3, 25 + dim.size());
    out.f64(data.Valc);
    out.f64(data.Vmnt);
    out.f64(data.Mas);
    // The unit text is written length-first in a single byte; LoadFromStream checks that length
    // against its record.
    out.u8(static_cast<std::uint8_t>(dim.size()));
    out.bytes(dim);

    for (int i = 0; i < kPeakSlots; ++i) {
        WriteRecordHeader(out, 2, 1 + markers_[i].GetStreamSize());
        out.u8(static_cast<std::uint8_t>(i));
        markers_[i].SaveToStream(out);
    }

    int rep = SavedRepetitions(method_->CurMethod);
    for (Kind k : kKinds)
        for (int r = 0; r <= rep; ++r) {
            const TCurve& c = curve(k, r);
            WriteRecordHeader(out, 1, 11 + c.GetStreamSize());
            out.bytes(GraphPrefix());
            // Kind and slot are written as ASCII digits, which the reader decodes by subtracting
            // '0'.
            out.u8(static_cast<std::uint8_t>('0' + k));
            out.u8(static_cast<std::uint8_t>('0' + r));
            c.SaveToStream(out);
        }
}

// Evaluates each curve of two or more points with its own stored windows, left unmoved.
// AjustMarkers, by contrast, first copies the markers into the peaks.
void ChannelSet::evaluateStoredWindows() {
    const bool timeAxis = method_->CurMethod.TimeScale != 0;
    for (auto& kind : curves_)
        for (auto& c : kind) {
            if (c->Count() < 2) continue;
            if (timeAxis)
                c->CalcCurveTimeScale();
            else
                c->CalcCurve(false);
        }
}

void ChannelSet::LoadFromStream(ByteReader& in, std::size_t stopPos, StreamLayout layout,
                                LoadEvaluation eval) {
    // AsProgram re-tunes the windows after reading; any other choice keeps the windows as stored.
    const bool tune = eval == LoadEvaluation::AsProgram;
    LoadingFlag loading(FLoading);
    // Reading starts from an empty set. Records come in any order; unknown tags are skipped, and
    // SkipToRecordEnd leaves the reader at each record's end, however much the case read.
    Clear(true);
    std::optional<Kind> storedKind;
    while (in.position() < stopPos) {
        StreamRecord r = ReadRecordHeader(in, stopPos, "chart stream");
        switch (r.tag) {
        case 1: {
            if (r.size < 11) throw FormatError("chart stream: curve record is too short");
            // The nine-byte name prefix is skipped unread. A record whose kind or slot digit is
            // out of range is passed over whole.
            in.skip(9);
            const std::optional<Kind> k = KindFromNumber(in.u8() - '0');
            int slot = in.u8() - '0';
            if (k && slot >= 0 && slot < kRepSlots) {
                curve(*k, slot).LoadFromStream(in, r.end, layout);
                if (slot == 0 && onMeanCurveRead) onMeanCurveRead(*k, curve(*k, 0));
                shownKind = *k;
            }
            break;
        }
        case 2: {
            if (r.size < 1) break;
            int idx = in.u8();
            if (idx < kPeakSlots) {
                TMarker& m = markers_[idx];
                // The caption is cleared first, so a marker whose record carries no caption ends
                // up hidden.
                m.Caption.clear();
                m.LoadFromStream(in, r.end);
                m.Visible = !m.Caption.empty();
            }
            break;
        }
        case 3: {
            if (r.size < 25) throw FormatError("chart stream: sample record is too short");
            data.Valc = in.f64();
            data.Vmnt = in.f64();
            data.Mas = in.f64();
            std::size_t n = in.u8();
            if (n > r.end - in.position()) throw FormatError("chart stream: unit text runs past its record");
            data.Dim.setRaw(in.bytes(n));
            break;
        }
        case 4:
            if (r.size < 96) throw FormatError("chart stream: addition record is too short");
            for (double& v : data.Vadd)
                v = in.f64();
            for (double& v : data.Cadd)
                v = in.f64();
            break;
        case 5:
            if (r.size < 56) throw FormatError("chart stream: standard record is too short");
            data.Vstd = in.f64();
            for (double& v : data.Cstd)
                v = in.f64();
            break;
        case 6: {
            if (r.size < 16) throw FormatError("chart stream: display record is too short");
            int dv = in.u8();
            float zero = in.f32();
            // A stored scale item above kScaleAuto falls back to item 0. Zero is read before the
            // scale is chosen and assigned after it, so the stored value is the final one.
            chooseScaleItem(dv <= kScaleAuto ? dv : 0);
            Zero = zero;
            ShiftY = in.f64();
            tableShown = in.u8() != 0;
            lineStraight = in.u8() != 0;
            // An unknown kind number falls back to kBlank.
            storedKind = KindFromNumber(in.u8()).value_or(kBlank);
            shownKind = *storedKind;
            break;
        }
        default:
            break;
        }
        SkipToRecordEnd(in, r);
    }

    // Each curve record makes its kind the shown one while reading; the kind the stream stored
    // is the one the analyst left shown, so it is restored at the end.
    if (storedKind) shownKind = *storedKind;
    if (onShownKindLoaded) onShownKindLoaded(shownKind);

    // Current layout: the vertical shift is kept as stored, the repetition offsets are applied,
    // and a mean is recomputed only where it has no points. Older layout: every mean is recomputed
    // and shown, repetitions are hidden, and the curves are shifted by the default shiftDown.
    if (layout == StreamLayout::Current) {
        shiftDown = ShiftY != 0;
        applyRepetitionOffsets();
        for (Kind k : kKinds)
            if (curve(k, 0).Count() == 0) Average(k, tune);
    } else {
        for (Kind k : kKinds) {
            Average(k, tune);
            curve(k, 0).SetVisible(true);
            for (int r = 1; r < kRepSlots; ++r)
                curve(k, r).SetVisible(false);
        }
        ShiftCurves(shiftDown);
    }
    UpdateScale();
    // FLoading is still set here, so the tuning pass in AjustMarkers also evaluates hidden mean
    // curves.
    if (tune) {
        setLineType(lineStraight);
    } else {
        ctx_.CalcType = lineStraight ? 0 : 1;
        evaluateStoredWindows();
    }
}

} // namespace kestro
