/*
 * Holds the fixed rule of each condition field and checks a VerificationConditions value against
 * it. Numeric fields must lie in their inclusive range. Date fields must lie between today minus
 * the field's maxAgeDays and today. RefusedFields runs the check over every field in page order,
 * and CropTyped caps a typed number.
 */
#include "VerificationConditions.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace kestro {
namespace {

// Indexed by the ConditionField value, so the row order must match the enum. Numeric rows give
// lower, upper and typedMax; date rows give only maxAgeDays. For example, with АС-1's 31, a
// mixture made 31 days before today is accepted and one made 32 days before is refused.
const std::array<ConditionRule, kConditionFieldCount> kRules = {{
    {KESTRO_TR_NOOP("VerificationConditions", "Температура, гр. С"),
     KESTRO_TR_NOOP("VerificationConditions", "Неверная температура.\r\nДолжна быть в диапазоне 15-25 град."), 15, 25, 50},
    {KESTRO_TR_NOOP("VerificationConditions", "Атм. дав., мм.рт.ст."),
     KESTRO_TR_NOOP("VerificationConditions", "Неверное давление.\r\nДолжно быть в диапазоне 630-800 мм.р.ст."), 630, 800, 900},
    {KESTRO_TR_NOOP("VerificationConditions", "Отн. влажность, %"),
     KESTRO_TR_NOOP("VerificationConditions", "Неверная влажность.\r\nДолжна быть в диапазоне 30-80 %"), 30, 80, 100},
    {KESTRO_TR_NOOP("VerificationConditions", "АС-1"),
     KESTRO_TR_NOOP("VerificationConditions", "Неверная дата.\r\nСрок хранения АС-1 не должен превышать 30 дней."), 0, 0, 0, 31},
    {KESTRO_TR_NOOP("VerificationConditions", "АС-2"),
     KESTRO_TR_NOOP("VerificationConditions", "Неверная дата.\r\nСрок хранения АС-2 не должен превышать 14 дней."), 0, 0, 0, 15},
    {KESTRO_TR_NOOP("VerificationConditions", "АС-3"),
     KESTRO_TR_NOOP("VerificationConditions", "Неверная дата.\r\nСрок хранения АС-3 не должен превышать 1 день."), 0, 0, 0, 2},
    {KESTRO_TR_NOOP("VerificationConditions", "ГСО"),
     KESTRO_TR_NOOP("VerificationConditions", "Неверная дата.\r\nСрок хранения ГСО не должен превышать 3 лет (запечатаная ампула)."),
     0, 0, 0, 1096},
}};

} // namespace

const ConditionRule& RuleOf(ConditionField field) {
    // at throws out_of_range for a value past the end of the table.
    return kRules.at(static_cast<std::size_t>(field));
}

double VerificationConditions::number(ConditionField f) const {
    switch (f) {
    case ConditionField::Temperature:
        return temperature;
    case ConditionField::Pressure:
        return pressure;
    case ConditionField::Humidity:
        return humidity;
    default:
        // Date fields have no number, so asking for one throws.
        throw std::out_of_range("not a numeric condition field");
    }
}

void VerificationConditions::setNumber(ConditionField f, double value) {
    switch (f) {
    case ConditionField::Temperature:
        temperature = value;
        return;
    case ConditionField::Pressure:
        pressure = value;
        return;
    case ConditionField::Humidity:
        humidity = value;
        return;
    default:
        throw std::out_of_range("not a numeric condition field");
    }
}

std::pair<CalendarDate, CalendarDate> DateBounds(ConditionField field, CalendarDate today) {
    return {AddDays(today, -RuleOf(field).maxAgeDays), today};
}

bool FieldAccepted(const VerificationConditions& c, ConditionField field, CalendarDate today) {
    const ConditionRule& r = RuleOf(field);
    if (IsDateField(field)) {
        const auto& d = c.date(field);
        if (!d) return false;
        const auto [first, last] = DateBounds(field, today);
        // Both bounds are inclusive, so a date later than today is refused too.
        return *d >= first && *d <= last;
    }
    const double v = c.number(field);
    // A non-finite value never passes, whatever the range.
    return std::isfinite(v) && v >= r.lower && v <= r.upper;
}

std::vector<ConditionField> RefusedFields(const VerificationConditions& c, CalendarDate today) {
    std::vector<ConditionField> out;
    for (ConditionField f : kConditionFields)
        if (!FieldAccepted(c, f, today)) out.push_back(f);
    return out;
}

double CropTyped(ConditionField field, double value) {
    // Only the top is capped: a typed temperature of 75 becomes 50 and is still refused by the
    // 15..25 range, and a value below lower stays as typed.
    return std::min(value, RuleOf(field).typedMax);
}

} // namespace kestro
