#pragma once
// Calendar dates of the verification: the date bounds of the reference materials counted in days
// from today, and the "dd.mm.yyyy" text that the working files and file names carry.
#include <optional>
#include <string>
#include <string_view>

namespace kestro {

struct CalendarDate {
    int year = 2000;
    int month = 1; // 1..12
    int day = 1;   // 1..31
    bool operator==(const CalendarDate&) const = default;
    // Days order as yyyymmdd numbers do.
    constexpr int key() const { return (year * 100 + month) * 100 + day; }
    bool operator<(const CalendarDate& o) const { return key() < o.key(); }
    bool operator>(const CalendarDate& o) const { return key() > o.key(); }
    bool operator<=(const CalendarDate& o) const { return key() <= o.key(); }
    bool operator>=(const CalendarDate& o) const { return key() >= o.key(); }
};

// The date `days` days later (earlier for a negative count).
CalendarDate AddDays(CalendarDate date, int days);
// "dd.mm.yyyy".
std::string FormatDate(CalendarDate date);
// "dd.mm.yyyy" (one-digit day and month accepted); nothing for any other text or a date that
// does not exist (31.02.2026).
std::optional<CalendarDate> ParseDate(std::string_view text);

} // namespace kestro
