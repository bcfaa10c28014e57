/*
 * Maps print layouts and channels to chart positions on the sheet and parses the layout and
 * channel texts of the print dialog. It also builds the lines printed under the result table,
 * counting UTF-8 text by code points.
 */
#include "PrintLayout.h"

namespace kestro {
namespace {

// [layout][channel - 1]
constexpr PrintMargins kMargins[3][3] = {
    {{5, 5, 65, 5}, {35, 5, 35, 5}, {65, 5, 5, 5}},     // 1/3, landscape
    {{5, 5, 50, 50}, {50, 5, 5, 50}, {5, 50, 50, 5}},   // 1/4, portrait
    {{5, 5, 65, 70}, {35, 5, 35, 70}, {65, 5, 5, 70}}}; // 1/9, portrait

// True for UTF-8 continuation bytes (10xxxxxx), which never start a character.
bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

bool LayoutLandscape(PrintLayout layout) {
    return layout == PrintLayout::Third;
}

PrintMargins LayoutMargins(PrintLayout layout, int channel) {
    // No range check: layout must be one of the three enum values and channel must be 1..3.
    return kMargins[static_cast<int>(layout)][channel - 1];
}

PaperRect LayoutRect(PrintLayout layout, int channel) {
    const PrintMargins m = LayoutMargins(layout, channel);
    // For example, Quarter with channel 1 has margins {5, 5, 50, 50}, giving x 0.05, y 0.05, width
    // 0.45 and height 0.45.
    return {m.left / 100.0, m.top / 100.0, (100 - m.left - m.right) / 100.0, (100 - m.top - m.bottom) / 100.0};
}

std::optional<PrintLayout> ParsePrintLayout(std::string_view t) {
    if (t == "1/3") return PrintLayout::Third;
    if (t == "1/4") return PrintLayout::Quarter;
    if (t == "1/9") return PrintLayout::Ninth;
    return std::nullopt;
}

std::optional<ChannelChoice> ParseChannelChoice(std::string_view s) {
    ChannelChoice choice{};
    if (s.empty()) return std::nullopt;
    for (std::size_t i = 0; i < s.size();) {
        int ch = -1;
        // The Cyrillic letter is two UTF-8 bytes and maps to channel A like the Latin one, so "Aа"
        // counts as a repeat.
        if (s.compare(i, 2, "\xD0\x90") == 0 || s.compare(i, 2, "\xD0\xB0") == 0) { // "А", "а"
            ch = 0;
            i += 2;
        } else {
            const char c = s[i++];
            if (c == 'A' || c == 'a') ch = 0;
            if (c == 'B' || c == 'b') ch = 1;
            if (c == 'C' || c == 'c') ch = 2;
        }
        if (ch < 0 || choice[static_cast<std::size_t>(ch)]) return std::nullopt;
        choice[static_cast<std::size_t>(ch)] = true;
    }
    return choice;
}

std::string Utf8Left(std::string_view s, std::size_t n) {
    std::size_t i = 0;
    // Each step takes a lead byte and its continuation bytes; an n beyond the length of the text
    // returns the text whole.
    for (std::size_t count = 0; i < s.size() && count < n; ++count) {
        ++i;
        while (i < s.size() && IsContinuation(s[i]))
            ++i;
    }
    return std::string(s.substr(0, i));
}

std::array<std::string, 4> ResultPrintLines(const ResultPrintContext& c, const ResultLineLabels& l) {
    std::string archive = c.archiveName;
    // Four characters off the end, counted as characters rather than bytes.
    std::size_t chars = 0;
    for (char ch : archive)
        chars += IsContinuation(ch) ? 0 : 1;
    // For example, "run12.arc" has 9 characters and keeps "run12". A name of four characters or
    // fewer, or no name, leaves only the label.
    archive = chars > 4 ? Utf8Left(archive, chars - 4) : std::string();
    // Only the method line is cut to 68 characters, with its label counted in.
    return {Utf8Left(l.method + c.method, kMethodLineChars), l.object + c.object, l.archive + archive,
            l.time + c.printTime};
}

} // namespace kestro
