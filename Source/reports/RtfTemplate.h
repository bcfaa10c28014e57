#pragma once
// Filling RTF templates: each placeholder replaced at its first occurrence only, exact and
// case-sensitive, in the order given; placeholders absent from the template are skipped and
// surplus ones stay as they are. Replacement values are plain text escaped for RTF, and the
// search for later placeholders never looks inside values already inserted, so no value (a
// comment, an object name) can change the document's structure or be taken for a placeholder.
#include "common/FileIO.h"

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kestro {

struct Placeholder {
    std::string key;   // e.g. "#date"
    std::string value; // plain UTF-8 text
};

// The replacements without any escaping (values inserted as they are).
std::string ReplaceFirstOccurrences(std::string_view text, const std::vector<Placeholder>& list);
// The replacements with every value escaped for RTF (see RtfEscape).
std::string FillRtfTemplate(std::string_view rtf, const std::vector<Placeholder>& list);

// Why a template file cannot be used.
class TemplateError : public std::runtime_error {
public:
    enum class Reason { Missing, Unreadable, TooLarge, NotRtf, Damaged, WrongEncoding };
    TemplateError(Reason reason, const std::filesystem::path& path, const std::string& what)
        : std::runtime_error(what), reason_(reason), path_(path) {}
    Reason reason() const { return reason_; }
    const std::filesystem::path& path() const { return path_; }

private:
    Reason reason_;
    std::filesystem::path path_;
};

inline constexpr std::size_t kMaxTemplateBytes = std::size_t{16} << 20;

// Empty when the bytes are a usable RTF document: they start with "{\rtf" and their groups are
// balanced (escaped braces and \bin data not counted), with nothing but blanks after the last.
// Otherwise the reason, for TemplateError.
std::string RtfStructureProblem(std::string_view bytes);
// Whether 8-bit text of the bytes is UTF-8 (an RTF reader takes such bytes in the document's code
// page, so the text would come out garbled); 8-bit bytes in the code page itself are fine.
bool RtfHoldsUtf8Text(std::string_view bytes);
// Reads a template: a regular file of at most kMaxTemplateBytes holding a usable RTF document.
// Throws TemplateError saying which file and why.
std::string ReadRtfTemplate(const std::filesystem::path& path);

} // namespace kestro
