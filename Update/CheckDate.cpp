/*
 * Converts the "date" of the last check between text and numbers. parse splits the text on its
 * separator and reads each part with a digit-count limit. valid() then rejects days that do not
 * exist, and text() writes the zero-padded day.month.year form.
 */
#include "CheckDate.h"

#include "common/TextDecoding.h"

#include <charconv>
#include <cstdio>
#include <vector>

namespace kestro::update {

namespace {

// The limits count characters, so the year must have all four digits: "98" is refused.
std::optional<int> Number(std::string_view s, std::size_t minDigits, std::size_t maxDigits) {
    if (s.size() < minDigits || s.size() > maxDigits) return std::nullopt;
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

std::vector<std::string_view> Split(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        auto pos = s.find(sep, start);
        parts.push_back(
            s.substr(start, pos == std::string_view::npos ? std::string_view::npos : pos - start));
        if (pos == std::string_view::npos) break;
        start = pos + 1;
    }
    return parts;
}

} // namespace

bool CheckDate::valid() const {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    // Gregorian rule: 29.02.2000 is accepted and 29.02.1900 refused.
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    int days = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
    return day <= days;
}

std::optional<CheckDate> CheckDate::parse(std::string_view text) {
    text = TrimBlanks(text);
    CheckDate d;
    bool ok = false;
    // Any '-' selects year-first order; otherwise the separator is '/' if present, else '.', and
    // the day comes first.
    if (text.find('-') != std::string_view::npos) {
        auto p = Split(text, '-');
        if (p.size() == 3) {
            auto y = Number(p[0], 4, 4), m = Number(p[1], 1, 2), dd = Number(p[2], 1, 2);
            // Parts that read as numbers are stored before the range check, so month 13 or day
            // 31.04 is refused by valid() below.
            if (y && m && dd) d = {*y, *m, *dd}, ok = true;
        }
    } else {
        char sep = text.find('/') != std::string_view::npos ? '/' : '.';
        auto p = Split(text, sep);
        if (p.size() == 3) {
            auto dd = Number(p[0], 1, 2), m = Number(p[1], 1, 2), y = Number(p[2], 4, 4);
            if (y && m && dd) d = {*y, *m, *dd}, ok = true;
        }
    }
    if (!ok || !d.valid()) return std::nullopt;
    return d;
}

std::string CheckDate::text() const {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", day, month, year);
    return buf;
}

} // namespace kestro::update
