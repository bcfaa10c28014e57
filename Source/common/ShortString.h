#pragma once
// A fixed-capacity string as stored in the binary records: one length byte followed by
// Windows-1251 bytes. Bytes after the used length are kept as found.
#include "Cp1251.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace kestro {

template <std::size_t Capacity> struct ShortString {
    std::uint8_t len;
    char chars[Capacity];

    static constexpr std::size_t capacity() { return Capacity; }

    // A length byte above the capacity (a damaged file) is read as the capacity.
    std::size_t size() const { return std::min<std::size_t>(len, Capacity); }
    std::string_view raw() const { return {chars, size()}; }
    std::string str() const { return Cp1251ToUtf8(raw()); }
    bool empty() const { return size() == 0; }

    // Sets the text from UTF-8, cut to the capacity in Windows-1251 bytes.
    void set(std::string_view utf8) { setRaw(Utf8ToCp1251(utf8)); }
    void setRaw(std::string_view bytes) {
        std::size_t n = std::min(bytes.size(), Capacity);
        std::copy_n(bytes.data(), n, chars);
        len = static_cast<std::uint8_t>(n);
    }
};

} // namespace kestro
