/*
 * Converts dates to and from std::chrono for day arithmetic, and prints or parses the text with a
 * two-digit day and month and a four-digit year. When parsing, the chrono type decides whether a
 * date exists.
 */
#include "CalendarDate.h"

#include <charconv>
#include <chrono>
#include <cstdio>

namespace kestro {
namespace {

std::chrono::year_month_day Ymd(CalendarDate d) {
    return std::chrono::year_month_day{std::chrono::year{d.year}, std::chrono::month{static_cast<unsigned>(d.month)},
                                       std::chrono::day{static_cast<unsigned>(d.day)}};
}

bool Number(std::string_view s, int& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // Refuses trailing text as well as an empty field: "1a" stops before the end.
    return ec == std::errc() && p == s.data() + s.size();
}

} // namespace

CalendarDate AddDays(CalendarDate date, int days) {
    // Going through sys_days carries month and year boundaries over; for example, the last day of
    // a month plus one day is the 1st of the next month.
    const std::chrono::year_month_day ymd{std::chrono::sys_days{Ymd(date)} + std::chrono::days{days}};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

std::string FormatDate(CalendarDate date) {
    char buf[16];
    // The remainders keep each field within its two or four digits, so the text fits in buf.
    std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", date.day % 100, date.month % 100, date.year % 10000);
    return buf;
}

std::optional<CalendarDate> ParseDate(std::string_view text) {
    const auto a = text.find('.');
    const auto b = a == std::string_view::npos ? a : text.find('.', a + 1);
    if (b == std::string_view::npos) return std::nullopt;
    const std::string_view d = text.substr(0, a), m = text.substr(a + 1, b - a - 1), y = text.substr(b + 1);
    if (d.size() > 2 || m.size() > 2 || y.size() != 4) return std::nullopt;
    CalendarDate out;
    if (!Number(d, out.day) || !Number(m, out.month) || !Number(y, out.year)) return std::nullopt;
    // from_chars accepts a minus sign, so "-1" passes Number; these bounds turn it away before Ymd
    // casts the fields to unsigned.
    if (out.day < 1 || out.month < 1 || out.month > 12) return std::nullopt;
    if (!Ymd(out).ok()) return std::nullopt;
    return out;
}

} // namespace kestro
