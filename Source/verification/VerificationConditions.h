#pragma once
// The conditions of a verification as the conditions page takes them: the laboratory's
// temperature, pressure and humidity and the preparation dates of the certified mixtures and of
// the state standard sample, each accepted only within its range (the dates counted back from
// today), with the message shown beside a field that is out of range.
#include "CalendarDate.h"

#include <array>
#include <optional>
#include <vector>

// Marks a text for translation; the windows translate it in the given context.
#ifndef KESTRO_TR_NOOP
#define KESTRO_TR_NOOP(context, text) text
#endif

namespace kestro {

enum class ConditionField : int { Temperature, Pressure, Humidity, Date1, Date2, Date3, Date4 };
inline constexpr int kConditionFieldCount = 7;
inline constexpr std::array<ConditionField, kConditionFieldCount> kConditionFields = {
    ConditionField::Temperature, ConditionField::Pressure, ConditionField::Humidity, ConditionField::Date1,
    ConditionField::Date2,       ConditionField::Date3,    ConditionField::Date4};

struct ConditionRule {
    const char* label;   // "Температура, гр. С"
    const char* message; // beside the field while it is out of range
    // Numeric fields: the accepted range and the largest value the field keeps when it is left.
    double lower = 0, upper = 0, typedMax = 0;
    // Date fields: the oldest accepted date lies this many days before today.
    int maxAgeDays = -1;
};

// The rule of a field; the texts are marked for the context "VerificationConditions".
const ConditionRule& RuleOf(ConditionField field);
constexpr bool IsDateField(ConditionField f) {
    return f >= ConditionField::Date1;
}

struct VerificationConditions {
    double temperature = 20; // °C
    double pressure = 760;   // mm Hg
    double humidity = 60;    // %
    // "АС-1", "АС-2", "АС-3", "ГСО"; nothing while not entered.
    std::array<std::optional<CalendarDate>, 4> dates{};

    double number(ConditionField f) const;
    void setNumber(ConditionField f, double value);
    std::optional<CalendarDate>& date(ConditionField f) { return dates[DateIndex(f)]; }
    const std::optional<CalendarDate>& date(ConditionField f) const { return dates[DateIndex(f)]; }
    static std::size_t DateIndex(ConditionField f) {
        return static_cast<std::size_t>(static_cast<int>(f) - static_cast<int>(ConditionField::Date1));
    }
};

// Whether a field's value is accepted on the given day (a date not entered is not).
bool FieldAccepted(const VerificationConditions& c, ConditionField field, CalendarDate today);
// The fields out of range, in page order; empty when the page may be left.
std::vector<ConditionField> RefusedFields(const VerificationConditions& c, CalendarDate today);
// The value a numeric field keeps when it is left: at most its typedMax.
double CropTyped(ConditionField field, double value);
// The accepted dates of a date field: today − maxAgeDays .. today.
std::pair<CalendarDate, CalendarDate> DateBounds(ConditionField field, CalendarDate today);

} // namespace kestro
