#pragma once
// The repeatability table: per (element, analysis object) four concentration ranges with the
// repeatability limit r and the uncertainty Δ of each, in percent of the mean.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestro {

struct RepeatabilityRow {
    std::string Element;           // compared exactly with the method's element name
    std::string Object;            // kind of sample
    std::array<double, 5> c{};     // range bounds, result unit, ascending
    std::array<double, 4> d{};     // repeatability limit r per range, %
    std::array<double, 4> delta{}; // uncertainty per range, %

    bool operator==(const RepeatabilityRow&) const = default;
};

struct RepeatabilityLimits {
    double rPercent = 0;
    double deltaPercent = 0;
};

class RepeatabilityTable {
public:
    RepeatabilityTable() = default;
    explicit RepeatabilityTable(std::vector<RepeatabilityRow> rows) : rows_(std::move(rows)) {}

    const std::vector<RepeatabilityRow>& rows() const { return rows_; }
    bool empty() const { return rows_.empty(); }
    // The first row with this element and object, exact and case-sensitive.
    const RepeatabilityRow* find(std::string_view element, std::string_view object) const;
    // The objects list: for each element in order, the object of every row of that element
    // (duplicates stay, as the table lists them).
    std::vector<std::string> objectsFor(const std::vector<std::string>& elements) const;

    // Limits of a pair mean q: the range that holds q (a q on a shared bound takes the later
    // range); below the first bound r = 0 with the first Δ, above the last r = 0 with the last Δ.
    static RepeatabilityLimits limitsFor(const RepeatabilityRow& row, double q);

private:
    std::vector<RepeatabilityRow> rows_;
};

} // namespace kestro
