/*
 * Wraps a byte range in a cursor that hands out host-order values, lengths and sub-ranges,
 * advancing past each one. The private need check runs before every advance, so short or damaged
 * input ends in FormatError, with the offset and byte count in the message, rather than in a read
 * past the end. ByteWriter is the mirror: it appends the host bytes of each value to a growing
 * string, which take() hands over.
 */
#pragma once
// Bounded reading and writing of little-endian binary data. Every read checks the bytes that
// remain and throws FormatError instead of reading past the end.
#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace kestro {

// read and write copy host bytes with memcpy and append, so only a little-endian host gives the
// little-endian layout; any other host fails to compile.
static_assert(std::endian::native == std::endian::little, "binary formats are read as host images");

class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ByteReader {
public:
    explicit ByteReader(std::string_view data) : data_(data) {}

    std::size_t remaining() const { return data_.size() - pos_; }
    std::size_t position() const { return pos_; }
    bool atEnd() const { return pos_ == data_.size(); }

    // The view points into the caller's data, so it stays valid only as long as that data does.
    std::string_view bytes(std::size_t n) {
        need(n);
        auto v = data_.substr(pos_, n);
        pos_ += n;
        return v;
    }
    void skip(std::size_t n) { bytes(n); }

    template <typename T> T read() {
        static_assert(std::is_trivially_copyable_v<T>);
        need(sizeof(T));
        T v;
        // memcpy rather than a cast, because the position need not be aligned for T.
        std::memcpy(&v, data_.data() + pos_, sizeof(T));
        pos_ += sizeof(T);
        return v;
    }
    std::uint8_t u8() { return read<std::uint8_t>(); }
    std::int16_t i16() { return read<std::int16_t>(); }
    std::int32_t i32() { return read<std::int32_t>(); }
    std::int64_t i64() { return read<std::int64_t>(); }
    float f32() { return read<float>(); }
    double f64() { return read<double>(); }

    // A length read from the data, checked against the bytes that remain.
    std::size_t length32(std::size_t elementSize = 1) {
        // Example: elementSize 8 with 20 bytes left allows at most 2 (20 / 8), while 3 or a
        // negative count throws. pos_ - 4 is the offset where the length field itself began.
        std::int32_t n = i32();
        if (n < 0 || static_cast<std::size_t>(n) > remaining() / elementSize)
            throw FormatError("length " + std::to_string(n) + " exceeds the " + std::to_string(remaining()) +
                              " bytes left at offset " + std::to_string(pos_ - 4));
        return static_cast<std::size_t>(n);
    }

private:
    void need(std::size_t n) const {
        if (n > remaining())
            throw FormatError("unexpected end of data: " + std::to_string(n) + " bytes needed at offset " +
                              std::to_string(pos_) + ", " + std::to_string(remaining()) + " left");
    }
    std::string_view data_;
    std::size_t pos_ = 0;
};

class ByteWriter {
public:
    template <typename T> void write(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        buf_.append(reinterpret_cast<const char*>(&v), sizeof(T));
    }
    void u8(std::uint8_t v) { write(v); }
    void i16(std::int16_t v) { write(v); }
    void i32(std::int32_t v) { write(v); }
    void i64(std::int64_t v) { write(v); }
    void f32(float v) { write(v); }
    void f64(double v) { write(v); }
    void bytes(std::string_view b) { buf_.append(b); }

    std::size_t size() const { return buf_.size(); }
    const std::string& data() const { return buf_; }
    std::string take() { return std::move(buf_); }

private:
    std::string buf_;
};

} // namespace kestro
