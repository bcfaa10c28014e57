#pragma once
// Text for an RTF document: the bytes RTF readers take as exactly this text, whatever the code
// page of the document. Backslash and braces are escaped; every non-ASCII character is written as
// \uN with its Windows-1251 byte as the fallback for readers without Unicode ("?" when there is
// none); line breaks become \line and tabs \tab; other control characters are dropped.
#include <string>
#include <string_view>

namespace kestro {

// utf8 may be malformed: a byte that starts no valid sequence is written as U+FFFD.
std::string RtfEscape(std::string_view utf8);

} // namespace kestro
