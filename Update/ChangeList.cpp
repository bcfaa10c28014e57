/*
 * Reads "update.txt" into the version blocks newer than the installed version and renders them as
 * rich text. parse decodes the text and walks its lines, collecting description lines until a
 * "---" closes a block. html then escapes every piece it emits. ParseVersionNumber and IsNewer
 * decide which version lines count.
 */
#include "ChangeList.h"

#include "UpdateTexts.h"

#include "common/GeneralFormat.h"
#include "common/TextDecoding.h"

#include <charconv>
#include <cmath>

namespace kestro::update {

namespace {

// Escapes the four HTML-special characters and drops control characters below 0x20 except tab;
// bytes 0x80 and above pass, so UTF-8 letters survive.
void AppendEscaped(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') out += c;
        }
    }
}

} // namespace

std::optional<double> ParseVersionNumber(std::string_view text) {
    text = TrimBlanks(text);
    // Only digits, '.' and '-' are allowed after one optional leading '+', so "1e3" is refused;
    // from_chars must also consume everything, so "1.2.3" fails after reading "1.2".
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-')) return std::nullopt;
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::string FormatVersion(double version) {
    return FormatGeneral(version, 15);
}

bool IsNewer(double candidate, double installed) {
    // With installed 2.5, 2.50005 is not newer and 2.5002 is.
    return !(candidate < installed + 0.0001);
}

ChangeList ChangeList::parse(std::string_view text, double installed) {
    if (text.size() > kMaxChangeListSize) throw ChangeListError("update.txt is larger than 1 MiB");
    // The size limit applies to the raw bytes, before decoding.
    std::string decoded = Utf8OrCp1251(WithoutUtf8Bom(text));

    ChangeList list;
    std::optional<double> current;
    std::vector<std::string> lines;
    int lineNo = 0;
    for (std::string_view line : SplitLines(decoded)) {
        ++lineNo;
        // Any line starting with "version" counts, e.g. "versionX=3"; for "version=2.5=beta" the
        // number is read from "2.5".
        if (line.substr(0, 7) == "version") {
            auto first = line.find('=');
            std::optional<double> f;
            if (first != std::string_view::npos) {
                auto second = line.find('=', first + 1);
                f = ParseVersionNumber(line.substr(first + 1, second == std::string_view::npos
                                                                  ? std::string_view::npos
                                                                  : second - first - 1));
            }
            if (!f)
                throw ChangeListError("update.txt, line " + std::to_string(lineNo) +
                                      ": the version number cannot be read");
            // The first version that is not newer ends reading; lines below it are never looked
            // at, even malformed version lines.
            if (!IsNewer(*f, installed)) break;
            if (!list.newest) list.newest = *f;
            current = *f;
            // Lines gathered before this version line are discarded, including those of a block
            // that had no "---".
            lines.clear();
        } else if (line == "---") {
            // A block is stored only when its "---" is reached; a last block without one is not
            // kept.
            if (current) list.blocks.push_back({*current, std::move(lines)});
            current.reset();
            lines.clear();
        } else {
            lines.emplace_back(line);
        }
    }
    return list;
}

std::string ChangeList::html() const {
    std::string out;
    for (const auto& b : blocks) {
        out += "<p style=\"margin-top:6px; margin-bottom:2px\"><b><span style=\"color:#008000\">";
        AppendEscaped(out, Tr(texts::kVersionPrefix) + FormatVersion(b.version));
        out += "</span></b></p><ul style=\"margin-top:0px; margin-bottom:4px\">";
        for (const auto& l : b.lines) {
            // Blank lines are skipped and the others are trimmed, so a block of only blank lines
            // gives an empty bullet list.
            if (TrimBlanks(l).empty()) continue;
            out += "<li>";
            AppendEscaped(out, TrimBlanks(l));
            out += "</li>";
        }
        out += "</ul>";
    }
    return out;
}

} // namespace kestro::update
