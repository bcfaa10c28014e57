#pragma once
// Copy of a grid as plain text (the grid helpers of the results dialog): columns padded to their
// widest trimmed text and separated by tabs, the last column unpadded, lines ended by CR LF.
#include <string>
#include <vector>

namespace kestro {

// cells[row][col]; visible[col] false leaves the column out (a hidden, zero-width column).
std::string GridToText(const std::vector<std::vector<std::string>>& cells, const std::vector<bool>& visible);

// Removes control characters and spaces (every code up to and including space) at both ends.
std::string TrimControl(const std::string& s);
// Number of characters of a UTF-8 text.
std::size_t Utf8Length(const std::string& s);

} // namespace kestro
