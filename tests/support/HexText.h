/*
 * Writes the bytes from index `from` on as two-digit upper-case hex separated by spaces. The text
 * is empty when `from` is past the end.
 */
#pragma once
// Bytes as the tests compare them: "81 35 97 34".
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace kestro::test {

inline QString HexText(const std::vector<std::uint8_t>& bytes, std::size_t from = 0) {
    QStringList parts;
    for (std::size_t i = from; i < bytes.size(); ++i)
        parts << QString("%1").arg(bytes[i], 2, 16, QChar('0')).toUpper();
    return parts.join(' ');
}

} // namespace kestro::test
