#pragma once
// The date of the last successful check ("date" of "Update.config"), written in the Russian
// short date form "dd.MM.yyyy".
#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace kestro::update {

struct CheckDate {
    int year = 0;
    int month = 0;
    int day = 0;
    auto operator<=>(const CheckDate&) const = default;

    // "dd.MM.yyyy"; also reads "d.M.yyyy", "dd/MM/yyyy" and "yyyy-MM-dd". Nothing for other text
    // or a day that does not exist.
    static std::optional<CheckDate> parse(std::string_view text);
    std::string text() const;
    bool valid() const;
};

} // namespace kestro::update
