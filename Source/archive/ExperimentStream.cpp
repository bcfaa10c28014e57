/*
 * Serializes an Experiment to and from a byte stream made of a fixed-size signature followed by
 * tagged records, each opened by WriteRecordHeader and read back with ReadRecordHeader. Writing
 * emits the comment (tag 2), then the method with its extra settings packed into ManualFile (tag
 * 3), then one tag-1 record per channel holding a label, the channel digit and the channel stream.
 * Reading accepts the current or the older signature, picks the matching channel layout and
 * dispatches on each tag. After each record SkipToRecordEnd moves the reader to the record's end,
 * so unknown tags and partly read records never shift the next header.
 */
#include "ExperimentStream.h"
#include "common/Cp1251.h"
#include "curves/StreamRecords.h"
#include "method/ExtraSettings.h"
#include "method/MethodCheck.h"

#include <algorithm>

namespace kestro {

namespace {

// The "\r\n" plus a six-character label make 8 bytes, which the reader skips. With the digit, a
// tag-1 record carries 9 bytes ahead of the channel stream.
const std::string& ChannelPrefix() {
    static const std::string p = "\r\n" + Utf8ToCp1251("КАНАЛ ");
    return p;
}

} // namespace

const std::string& CurrentSignature() {
    static const std::string s = "\r\n" + Utf8ToCp1251("МИРДАНЕТИКС : АРХИВ ");
    return s;
}

const std::string& OlderSignature() {
    static const std::string s = "\r\n" + Utf8ToCp1251("МИРДАНЕТИКС - АРХИВ ");
    return s;
}

// Only the first kSignatureSize bytes are compared, so any data after the signature is ignored
// here.
int SignatureFormat(std::string_view bytes) {
    if (bytes.size() < kSignatureSize) return -1;
    std::string_view sig = bytes.substr(0, kSignatureSize);
    if (sig == CurrentSignature()) return 0;
    if (sig == OlderSignature()) return 1;
    return -1;
}

// Estimates the stream length as 710 fixed bytes plus the Windows-1251 comment, plus 17 bytes of
// overhead and the stream size for each of the three channels.
std::size_t GetArchiveSize(const Experiment& e) {
    std::size_t n = 710 + Utf8ToCp1251(e.Comment()).size();
    for (int c = 1; c <= 3; ++c)
        n += 17 + e.channel(c).GetStreamSize();
    return n;
}

std::string WriteExperimentStream(const Experiment& e) {
    ByteWriter w;
    w.bytes(CurrentSignature());
    // The comment is stored in Windows-1251 and cut at kMaxComment bytes. The record header
    // carries the cut length.
    std::string comment = Utf8ToCp1251(e.Comment()).substr(0, Experiment::kMaxComment);
    WriteRecordHeader(w, 2, comment.size());
    w.bytes(comment);

    // The method is written from a copy, so the extra settings can be packed into its ManualFile
    // without touching the experiment's own method.
    TMethodRec m = e.method().CurMethod;
    m.ManualFile.set(ExtraSettingsText(e.method().Extra));
    WriteRecordHeader(w, 3, TMethodRec::kSize);
    w.bytes(m.bytes());

    for (int c = 1; c <= 3; ++c) {
        const ChannelSet& ch = e.channel(c);
        // The record size counts the 8-byte prefix and the digit byte as well as the channel
        // stream.
        WriteRecordHeader(w, 1, 9 + ch.GetStreamSize());
        w.bytes(ChannelPrefix());
        // The channel number is written as an ASCII digit, '1' to '3'. The reader subtracts '0' to
        // get it back.
        w.u8(static_cast<std::uint8_t>('0' + c));
        ch.SaveToStream(w);
    }
    return w.take();
}

void ReadExperimentStream(Experiment& e, std::string_view bytes, const std::string& archivePath,
                          LoadEvaluation eval) {
    int format = SignatureFormat(bytes);
    if (format < 0) throw ArchiveError(Tr(kUnknownArchiveFormat));
    e.ArchiveFormat = format;
    // Format 1, the older signature, selects the older channel layout. Format 0 reads as current.
    const StreamLayout layout = format == 1 ? StreamLayout::Older : StreamLayout::Current;
    e.SetArchiveName(archivePath);
    ByteReader r(bytes);
    r.skip(kSignatureSize);
    while (!r.atEnd()) {
        StreamRecord rec = ReadRecordHeader(r, bytes.size(), "experiment stream");
        switch (rec.tag) {
        case 1: {
            // A channel record shorter than its 9-byte prefix is skipped whole. A digit outside
            // 1..3 likewise leaves every channel untouched.
            if (rec.size < 9) break;
            r.skip(8);
            int digit = r.u8() - '0';
            if (digit >= 1 && digit <= 3) e.channel(digit).LoadFromStream(r, rec.end, layout, eval);
            break;
        }
        case 2:
            // At most kMaxComment bytes are read. Any longer remainder is skipped at the record's
            // end.
            e.SetComment(Cp1251ToUtf8(r.bytes(std::min(rec.size, Experiment::kMaxComment))));
            break;
        case 3: {
            MethodState& ms = e.method();
            // Whether the old TimeScale was non-zero is captured before the overwrite, so a switch
            // between zero and non-zero can be seen below.
            bool oldTimeScale = ms.CurMethod.TimeScale != 0;
            ms.CurMethod =
                TMethodRec::fromBytes(r.bytes(std::min(rec.size, TMethodRec::kSize)), ms.CurMethod);
            // A damaged method would be run by the next measurement: the archive is refused.
            if (std::string problem = MethodRecordProblem(ms.CurMethod); !problem.empty())
                throw FormatError("the method record is damaged: " + problem);
            // The extra settings are rebuilt from the method just read, together with LastEtap.
            ms.Extra = ReadExtraSettings(ms.CurMethod, ms.LastEtap);
            // The axes follow the method at once: the markers read next are kept inside them.
            for (int c = 1; c <= 3; ++c) {
                ChannelSet& ch = e.channel(c);
                ch.UpdateScale();
                // Markers are reset and recomputed only when TimeScale changes between zero and
                // non-zero. Otherwise only the scale is updated.
                if (oldTimeScale != (ms.CurMethod.TimeScale != 0)) {
                    ch.ResetMarkers();
                    ch.UpdateMarkers();
                }
            }
            break;
        }
        default:
            break;
        }
        // The reader is moved to rec.end in every case, so skipped tags, short reads and ignored
        // channel records all leave it at the next header.
        SkipToRecordEnd(r, rec);
    }
}

} // namespace kestro
