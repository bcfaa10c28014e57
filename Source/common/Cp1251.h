#pragma once
// The one text codec of the program: Windows-1251 bytes <-> UTF-8.
// Files, method records and the instrument speak Windows-1251; everything in memory is UTF-8.
#include <string>
#include <string_view>

namespace kestro {

std::string Cp1251ToUtf8(std::string_view bytes);
// Characters without a Windows-1251 form become '?'. Malformed UTF-8 bytes also become '?'.
std::string Utf8ToCp1251(std::string_view utf8);

} // namespace kestro
