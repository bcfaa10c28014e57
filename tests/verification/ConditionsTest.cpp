// The conditions page's rules: the accepted ranges of the laboratory's conditions and the ages of
// the reference materials counted back from the day of the verification; and the conditions file
// of the command line.
#include "common/ByteReader.h"
#include "verification/VerificationConditions.h"
#include "verification/WorkingFiles.h"

#include <gtest/gtest.h>

using namespace kestro;

namespace {

// Date cases count back from 2 March 2026; since 2026 is not a leap year, two days back is 28
// February.
constexpr CalendarDate kToday{2026, 3, 2}; // two days after the end of February

// Every value lies inside the ranges tested below and all four dates are today, so a case that
// changes one field can refuse only that field.
VerificationConditions AllValid() {
    VerificationConditions c;
    c.temperature = 20;
    c.pressure = 745;
    c.humidity = 55;
    c.dates = {kToday, kToday, kToday, kToday};
    return c;
}

} // namespace

TEST(CalendarDate, TextAndDayArithmetic) {
    EXPECT_EQ(FormatDate({2026, 3, 2}), "02.03.2026");
    EXPECT_EQ(AddDays({2026, 3, 2}, -2), (CalendarDate{2026, 2, 28}));
    // 2028 is a leap year, so the day before 1 March is 29 February.
    EXPECT_EQ(AddDays({2028, 3, 1}, -1), (CalendarDate{2028, 2, 29}));
    // Three years back spans 29 February 2024, so 3 × 365 + 1 = 1096 days.
    EXPECT_EQ(AddDays({2026, 3, 2}, -1096), (CalendarDate{2023, 3, 2}));
    EXPECT_EQ(ParseDate("02.03.2026"), (CalendarDate{2026, 3, 2}));
    EXPECT_EQ(ParseDate("2.3.2026"), (CalendarDate{2026, 3, 2}));
    // Refused: empty text, a two-digit year, impossible or zero days, month 13, other separators,
    // trailing text, a sign, an empty part and letters.
    for (const char* bad : {"", "02.03.26", "31.02.2026", "00.01.2026", "01.13.2026", "1/3/2026", "02.03.2026x",
                            "-1.03.2026", "02..2026", "aa.bb.cccc"})
        EXPECT_FALSE(ParseDate(bad)) << bad;
}

// One field changed at a time from a page where everything passes.
TEST(VerificationConditions, EachFieldAcceptsItsRangeOnly) {
    // number is used only by the numeric fields and daysBack only by the date fields; the other
    // one is ignored.
    struct Case {
        ConditionField field;
        double number;   // for the numeric fields
        int daysBack;    // for the date fields
        bool accepted;
    };
    // Each limit is tested at its last accepted and first refused value. The date limits are 31,
    // 15, 2 and 1096 days back, and a date one day ahead is refused.
    const Case cases[] = {
        {ConditionField::Temperature, 14.9, 0, false}, {ConditionField::Temperature, 15, 0, true},
        {ConditionField::Temperature, 25, 0, true},    {ConditionField::Temperature, 25.1, 0, false},
        {ConditionField::Pressure, 629, 0, false},     {ConditionField::Pressure, 630, 0, true},
        {ConditionField::Pressure, 800, 0, true},      {ConditionField::Pressure, 800.5, 0, false},
        {ConditionField::Humidity, 29.9, 0, false},    {ConditionField::Humidity, 30, 0, true},
        {ConditionField::Humidity, 80, 0, true},       {ConditionField::Humidity, 81, 0, false},
        {ConditionField::Date1, 0, 31, true},          {ConditionField::Date1, 0, 32, false},
        {ConditionField::Date2, 0, 15, true},          {ConditionField::Date2, 0, 16, false},
        {ConditionField::Date3, 0, 2, true},           {ConditionField::Date3, 0, 3, false},
        {ConditionField::Date4, 0, 1096, true},        {ConditionField::Date4, 0, 1097, false},
        {ConditionField::Date3, 0, -1, false}, // prepared tomorrow
    };
    for (const Case& k : cases) {
        VerificationConditions c = AllValid();
        if (IsDateField(k.field))
            c.date(k.field) = AddDays(kToday, -k.daysBack);
        else
            c.setNumber(k.field, k.number);
        // The page-wide check must agree with the single-field check: no refusals when the field
        // is accepted, and exactly that field when it is not.
        const auto refused = RefusedFields(c, kToday);
        SCOPED_TRACE(RuleOf(k.field).label + std::string(" ") + std::to_string(k.number) + " / " +
                     std::to_string(k.daysBack));
        EXPECT_EQ(FieldAccepted(c, k.field, kToday), k.accepted);
        if (k.accepted)
            EXPECT_TRUE(refused.empty());
        else
            EXPECT_EQ(refused, std::vector<ConditionField>{k.field});
    }
}

TEST(VerificationConditions, MessagesNotEnteredDatesAndCropping) {
    VerificationConditions c = AllValid();
    // A cleared date is refused like an out-of-range one and is listed after Temperature, in field
    // order.
    c.dates[0].reset(); // the first date is cleared at every start
    c.temperature = 40;
    EXPECT_EQ(RefusedFields(c, kToday), (std::vector<ConditionField>{ConditionField::Temperature, ConditionField::Date1}));
    EXPECT_STREQ(RuleOf(ConditionField::Temperature).message,
                 "Неверная температура.\r\nДолжна быть в диапазоне 15-25 град.");
    EXPECT_STREQ(RuleOf(ConditionField::Date3).message,
                 "Неверная дата.\r\nСрок хранения АС-3 не должен превышать 1 день.");
    // Date3 accepts kToday minus 2 days through kToday: 28 February to 2 March.
    EXPECT_EQ(DateBounds(ConditionField::Date3, kToday), std::make_pair(CalendarDate{2026, 2, 28}, kToday));
    // Typed values are clamped to bounds wider than the accepted ranges: 75 becomes 50, 1200
    // becomes 900 and 101 becomes 100, while 40 lies inside and is unchanged.
    EXPECT_DOUBLE_EQ(CropTyped(ConditionField::Temperature, 75), 50);
    EXPECT_DOUBLE_EQ(CropTyped(ConditionField::Pressure, 1200), 900);
    EXPECT_DOUBLE_EQ(CropTyped(ConditionField::Humidity, 101), 100);
    EXPECT_DOUBLE_EQ(CropTyped(ConditionField::Humidity, 40), 40);
}

TEST(ConditionsFile, ReadsTheKeysOfIfDat) {
    // Edit_t, Edit_v and Edit_p fill temperature, humidity and pressure; [Fact] Date fills the
    // verification day, [Lab] Edit_Oper the operator and [Device] Number the number.
    const ConditionsFile f = ParseConditionsFile("[Lab]\nEdit_Oper=Иванова\n[Date]\nEdit_Date_1=01.03.2026\n"
                                                 "Edit_Date_2=20.02.2026\nEdit_Date_3=28.02.2026\nEdit_Date_4=15.01.2025\n"
                                                 "[Fact]\nDate=02.03.2026\nEdit_t=21.5\nEdit_v=48\nEdit_p=744\n"
                                                 "[Device]\nNumber=52-000742\n");
    EXPECT_EQ(f.conditions.dates[2], (CalendarDate{2026, 2, 28}));
    EXPECT_EQ(f.conditions.dates[3], (CalendarDate{2025, 1, 15}));
    EXPECT_DOUBLE_EQ(f.conditions.temperature, 21.5);
    EXPECT_DOUBLE_EQ(f.conditions.humidity, 48);
    EXPECT_DOUBLE_EQ(f.conditions.pressure, 744);
    EXPECT_EQ(f.date, kToday);
    EXPECT_EQ(f.operatorName, "Иванова");
    EXPECT_EQ(f.number, "52-000742");
    // With the file's own day used as today, every value in it is accepted.
    EXPECT_TRUE(RefusedFields(f.conditions, *f.date).empty());
}

// A file typed by hand: every defect is named by its section and key, nothing is taken as zero.
TEST(ConditionsFile, HostileFiles) {
    // good has no [Fact] Date, so the verification day is optional; the last case adds one that is
    // invalid.
    const std::string good = "[Date]\nEdit_Date_1=01.03.2026\nEdit_Date_2=20.02.2026\nEdit_Date_3=28.02.2026\n"
                             "Edit_Date_4=15.01.2025\n[Fact]\nEdit_t=21\nEdit_v=48\nEdit_p=744\n";
    // without() removes the first occurrence of the line, and replaced() substitutes the first
    // occurrence of from.
    auto without = [&](const std::string& line) {
        std::string s = good;
        s.erase(s.find(line), line.size());
        return s;
    };
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    };
    // Keys are checked in file order and the first defect is reported. Truncating at 60 characters
    // keeps "[Date]\n" (7 characters) and two 23-character date lines (53 in total), then cuts 7
    // characters into Edit_Date_3, so Edit_Date_3 is the first key missing.
    const Case cases[] = {
        {"empty", "", "[Date] Edit_Date_1 is missing"},
        {"truncated", good.substr(0, 60), "[Date] Edit_Date_3 is missing"},
        {"no temperature", without("Edit_t=21\n"), "[Fact] Edit_t is missing"},
        {"empty value", replaced("Edit_v=48", "Edit_v="), "[Fact] Edit_v is missing"},
        {"not a number", replaced("Edit_p=744", "Edit_p=744 мм"), "[Fact] Edit_p is not a number: \"744 мм\""},
        {"no such day", replaced("Edit_Date_2=20.02.2026", "Edit_Date_2=30.02.2026"),
         "[Date] Edit_Date_2 is not a date dd.mm.yyyy: \"30.02.2026\""},
        {"other date form", replaced("Edit_Date_4=15.01.2025", "Edit_Date_4=2025-01-15"),
         "[Date] Edit_Date_4 is not a date dd.mm.yyyy: \"2025-01-15\""},
        {"binary", std::string("\0\x01\x02[Date]\0", 10), "[Date] Edit_Date_1 is missing"},
        {"bad verification day", good + "Date=yesterday\n", "[Fact] Date is not a date dd.mm.yyyy: \"yesterday\""},
    };
    // Every case must throw FormatError, and its text must match the expected message exactly.
    for (const Case& c : cases) {
        try {
            ParseConditionsFile(c.text);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const FormatError& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.what;
        }
    }
    // Out of range is not the reader's business: the page's rules refuse it with their messages.
    const ConditionsFile hot = ParseConditionsFile(replaced("Edit_t=21", "Edit_t=1e300"));
    // Temperature comes first among the refused fields.
    EXPECT_EQ(RefusedFields(hot.conditions, kToday).front(), ConditionField::Temperature);
}
