#include "RtfTemplate.h"

#include "RtfText.h"
#include "common/TextDecoding.h"

#include <cctype>
#include <system_error>

namespace fs = std::filesystem;

namespace kestro {
namespace {

struct Piece {
    std::string text;
    bool fromTemplate;
};

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether the text ends inside an RTF control word ("\b", "\fs24", "\li-30"): text appended
// right after it would be read as part of the word, so it needs the delimiting space first.
bool EndsInControlWord(std::string_view t) {
    std::size_t i = t.size();
    while (i > 0 && IsDigit(t[i - 1]))
        --i;
    if (i > 0 && i < t.size() && t[i - 1] == '-') --i;
    const std::size_t lettersEnd = i;
    while (i > 0 && IsLetter(t[i - 1]))
        --i;
    if (i == lettersEnd || i == 0 || t[i - 1] != '\\') return false;
    std::size_t slashes = 0;
    while (i > 0 && t[i - 1] == '\\') {
        --i;
        ++slashes;
    }
    return slashes % 2 == 1; // "\\b" is an escaped backslash and the letter b
}

// Whether the text at `at` is the document's text: not the symbol of a control ("\#Number" is the
// control symbol "\#" and the word "Number") and not inside the raw bytes of a "\binN". A value
// put in such a place would change the document's structure.
bool PlainTextAt(std::string_view b, std::size_t at) {
    for (std::size_t i = 0; i < at;) {
        if (b[i] != '\\' || i + 1 >= b.size()) {
            ++i;
            continue;
        }
        if (i + 1 == at) return false;
        if (b.substr(i + 1, 3) == "bin" && i + 4 < b.size() && IsDigit(b[i + 4])) {
            std::size_t j = i + 4;
            unsigned long long n = 0;
            while (j < b.size() && IsDigit(b[j]) && n < kMaxTemplateBytes)
                n = n * 10 + static_cast<unsigned>(b[j++] - '0');
            if (j < b.size() && b[j] == ' ') ++j;
            if (at < j + n) return false;
            i = j + n;
        } else {
            i += 2; // an escaped character, or the first letter of a word (its others are letters)
        }
    }
    return true;
}

std::string Fill(std::string_view text, const std::vector<Placeholder>& list, bool escape) {
    std::vector<Piece> pieces{{std::string(text), true}};
    for (const auto& p : list) {
        if (p.key.empty()) continue;
        std::string done; // the text of the pieces before the one searched
        for (std::size_t i = 0; i < pieces.size(); done += pieces[i].text, ++i) {
            if (!pieces[i].fromTemplate) continue;
            std::size_t at = pieces[i].text.find(p.key);
            while (escape && at != std::string::npos && !PlainTextAt(done + pieces[i].text, done.size() + at))
                at = pieces[i].text.find(p.key, at + 1);
            if (at == std::string::npos) continue;
            std::string before = pieces[i].text.substr(0, at);
            std::string after = pieces[i].text.substr(at + p.key.size());
            std::string value = escape ? RtfEscape(p.value) : p.value;
            if (escape && !value.empty() && EndsInControlWord(before)) value.insert(0, 1, ' ');
            pieces[i].text = std::move(before);
            pieces.insert(pieces.begin() + static_cast<long>(i) + 1,
                          {Piece{std::move(value), false}, Piece{std::move(after), true}});
            break;
        }
    }
    std::string out;
    for (const auto& piece : pieces)
        out += piece.text;
    return out;
}

} // namespace

std::string ReplaceFirstOccurrences(std::string_view text, const std::vector<Placeholder>& list) {
    return Fill(text, list, false);
}

std::string FillRtfTemplate(std::string_view rtf, const std::vector<Placeholder>& list) {
    return Fill(rtf, list, true);
}

std::string RtfStructureProblem(std::string_view b) {
    if (b.empty()) return "the file is empty";
    if (b.substr(0, 5) != "{\\rtf") return "the file is not an RTF document (it must start with {\\rtf)";
    long depth = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const char c = b[i];
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (--depth < 0) return "the file has a closing brace without its group";
            if (depth == 0 && b.find_first_not_of(std::string_view(" \t\r\n\0", 5), i + 1) != std::string_view::npos)
                return "the file has text after the end of the document";
        } else if (c == '\\' && i + 1 < b.size()) {
            if (b.substr(i + 1, 3) == "bin" && i + 4 < b.size() && IsDigit(b[i + 4])) {
                // \binN: N raw bytes follow the word (and its one delimiting space, if any).
                std::size_t j = i + 4;
                unsigned long long n = 0;
                while (j < b.size() && IsDigit(b[j]) && n < kMaxTemplateBytes)
                    n = n * 10 + static_cast<unsigned>(b[j++] - '0');
                if (j < b.size() && b[j] == ' ') ++j;
                if (n > b.size() - j) return "the file ends inside binary data";
                i = j + n - 1;
            } else {
                ++i; // an escaped character ("\{", "\}", "\\") or the first letter of a word
            }
        }
    }
    if (depth != 0) return "the file ends before its last group is closed (truncated?)";
    return {};
}

bool RtfHoldsUtf8Text(std::string_view b) {
    bool multiByte = false;
    for (char c : b)
        multiByte = multiByte || static_cast<unsigned char>(c) >= 0x80;
    return multiByte && IsValidUtf8(b) && b.find("\\ansicpg65001") == std::string_view::npos;
}

std::string ReadRtfTemplate(const fs::path& path) {
    using R = TemplateError::Reason;
    const std::string name = PathToUtf8(path);
    std::error_code ec;
    const auto status = fs::status(path, ec);
    if (ec || !fs::exists(status)) throw TemplateError(R::Missing, path, "template " + name + " not found");
    if (!fs::is_regular_file(status))
        throw TemplateError(R::Unreadable, path, "template " + name + " is not a regular file");
    std::string bytes;
    try {
        bytes = ReadFileBytes(path, kMaxTemplateBytes + 1);
    } catch (const FileError& e) {
        throw TemplateError(R::Unreadable, path, "template " + name + ": " + e.what());
    }
    if (bytes.size() > kMaxTemplateBytes)
        throw TemplateError(R::TooLarge, path,
                            "template " + name + " is larger than " +
                                std::to_string(kMaxTemplateBytes >> 20) + " MiB");
    if (std::string why = RtfStructureProblem(bytes); !why.empty())
        throw TemplateError(bytes.substr(0, 5) == "{\\rtf" ? R::Damaged : R::NotRtf, path,
                            "template " + name + ": " + why);
    if (RtfHoldsUtf8Text(bytes))
        throw TemplateError(R::WrongEncoding, path,
                            "template " + name +
                                " holds UTF-8 text; RTF keeps such text as \\'xx or \\u escapes (save the "
                                "template again from a word processor)");
    return bytes;
}

} // namespace kestro
