/*
 * Renders a grid of strings as tab-separated text, padding each column to its widest trimmed cell
 * measured in UTF-8 characters. Rows may be ragged, and missing cells read as empty. Columns
 * marked invisible are dropped.
 */
#include "GridText.h"

#include <algorithm>

namespace kestro {

std::string TrimControl(const std::string& s) {
    std::size_t b = 0, e = s.size();
    // Bytes are compared unsigned, so UTF-8 bytes of 0x80 and above are never trimmed.
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ')
        --e;
    return s.substr(b, e - b);
}

std::size_t Utf8Length(const std::string& s) {
    // Counts the bytes that are not continuation bytes (10xxxxxx). "Fe" gives 2, and a two-byte
    // Cyrillic letter counts once.
    return static_cast<std::size_t>(std::count_if(
        s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string GridToText(const std::vector<std::vector<std::string>>& cells, const std::vector<bool>& visible) {
    std::size_t cols = 0;
    for (const auto& row : cells)
        cols = std::max(cols, row.size());
    auto cell = [&](std::size_t r, std::size_t c) {
        return c < cells[r].size() ? cells[r][c] : std::string();
    };
    std::vector<std::size_t> width(cols, 0);
    for (std::size_t r = 0; r < cells.size(); ++r)
        for (std::size_t c = 0; c < cols; ++c)
            width[c] = std::max(width[c], Utf8Length(TrimControl(cell(r, c))));
    // Columns beyond the end of `visible` are shown.
    auto shown = [&](std::size_t c) { return c >= visible.size() || visible[c]; };

    std::string out;
    for (std::size_t r = 0; r < cells.size(); ++r) {
        // The last column is handled apart: it gets no padding and no tab.
        for (std::size_t c = 0; c + 1 < cols; ++c) {
            if (!shown(c)) continue;
            std::string t = TrimControl(cell(r, c));
            t.erase(std::remove(t.begin(), t.end(), '\r'), t.end());
            out += t;
            // Example: a column of width 5 holding "Fe" gets 3 spaces.
            out.append(width[c] > Utf8Length(t) ? width[c] - Utf8Length(t) : 0, ' ');
            out += '\t';
        }
        if (cols > 0 && shown(cols - 1)) out += TrimControl(cell(r, cols - 1));
        out += "\r\n";
    }
    return out;
}

} // namespace kestro
