#pragma once
// Framing of the tagged record streams (curve, marker, chart and experiment streams): Int32 tag,
// Int32 payload size, payload. A record must fit both in the data and before the stop position.
#include "common/ByteReader.h"

#include <cstdint>
#include <string>

namespace kestro {

struct StreamRecord {
    std::int32_t tag;
    std::size_t size;
    std::size_t end; // absolute position after the payload
};

inline StreamRecord ReadRecordHeader(ByteReader& in, std::size_t stopPos, const char* what) {
    std::size_t at = in.position();
    if (stopPos < at || stopPos - at < 8)
        throw FormatError(std::string(what) + ": record header at offset " + std::to_string(at) +
                          " runs past the end of the stream");
    StreamRecord r;
    r.tag = in.i32();
    std::int32_t size = in.i32();
    std::size_t room = std::min(stopPos - in.position(), in.remaining());
    if (size < 0 || static_cast<std::size_t>(size) > room)
        throw FormatError(std::string(what) + ": record " + std::to_string(r.tag) + " at offset " +
                          std::to_string(at) + " declares " + std::to_string(size) + " bytes, " +
                          std::to_string(room) + " left");
    r.size = static_cast<std::size_t>(size);
    r.end = in.position() + r.size;
    return r;
}

// Moves to the end of a record whose start has been read.
inline void SkipToRecordEnd(ByteReader& in, const StreamRecord& r) {
    if (in.position() < r.end) in.skip(r.end - in.position());
}

inline void WriteRecordHeader(ByteWriter& out, std::int32_t tag, std::size_t size) {
    out.i32(tag);
    out.i32(static_cast<std::int32_t>(size));
}

} // namespace kestro
