/*
 * Turns a VerificationRecord read from the working folder into the report.
 * VerificationSatisfactory judges the points. ReportPlaceholders checks that if.dat and every
 * result file are usable, then lists each placeholder with its value. FillVerificationReport hands
 * that list to the RTF template filler. The two file-name helpers share Readable, so an unset
 * instrument number still gives a usable name.
 */
#include "VerificationReport.h"

#include "reports/RtfTemplate.h"

namespace kestro {
namespace {

// An empty number, or one made only of dashes (such as the "---" that IfDatText writes for an
// empty number), becomes "0000"; anything else, "--12" included, is kept as it is.
std::string Readable(std::string_view number) {
    if (number.empty() || number.find_first_not_of('-') == std::string_view::npos) return "0000";
    return std::string(number);
}

} // namespace

bool VerificationSatisfactory(const VerificationRecord& record) {
    // A file that cannot be used (the conditions unreadable, a result cut short) leaves the
    // verification unproven.
    if (!record.issues.empty()) return false;
    // A point without parsed lines counts as unsatisfactory, as does any verdict line other than
    // kSatisfactory.
    for (const auto& p : record.points)
        if (!p || p->lineValue(kResultLineVerdict) != kSatisfactory) return false;
    return true;
}

std::vector<std::pair<std::string, std::string>> ReportPlaceholders(const VerificationRecord& record) {
    // The conditions are part of the document: a report without them is not made.
    for (const auto& issue : record.issues)
        if (issue.file == verification_files::kIfDat) throw ReportDataError(issue);
    for (int k = 1; k <= verification_files::kPoints; ++k) {
        const std::string name = verification_files::ResultName(k);
        // The first problem with this point's file (missing, unreadable, cut short, no verdict).
        for (const auto& issue : record.issues)
            if (issue.file == name) throw ReportDataError(issue);
        // A point can hold lines and still be rejected by the issue loop above, since a truncated
        // file is stored with its lines; that is why the issues are checked before presence.
        if (!record.points[static_cast<std::size_t>(k - 1)])
            throw ReportDataError({name, WorkingFileProblem::Missing});
    }
    const ConditionsLabels& c = record.conditions;
    std::vector<std::pair<std::string, std::string>> list = {
        {"#DateNow", c.dateNow}, {"#FIO", c.fio},           {"#Number", c.number},  {"#FIO", c.fio},
        {"#GSO", c.gso},         {"#Date1", c.dates[0]},    {"#Date2", c.dates[1]}, {"#Date3", c.dates[2]},
        {"#Temp", c.temperature}, {"#Vlas", c.humidity},    {"#Mes", c.pressure},
    };
    const std::pair<const char*, const char*> byName[] = {
        {"#X1_", "X1"}, {"#X2_", "X2"},       {"#X3_", "X3"},   {"#Xsr", "Xsr"},     {"#Sx", "Sx"},
        {"#Ep", "Epsilon"}, {"#Th", "Theta"}, {"#Ss", "Ssum"},  {"#Kk", "k"},        {"#Delta", "Delta"},
    };
    // Every point is present here, since the checks above threw otherwise. For point 2 the
    // placeholders become "#X1_2", "#Xsr2", "#P2" and so on, and a statistic absent from the file
    // fills in as an empty string.
    for (int k = 1; k <= verification_files::kPoints; ++k) {
        const ResultLines& lines = *record.points[static_cast<std::size_t>(k - 1)];
        const std::string n = std::to_string(k);
        for (const auto& [placeholder, name] : byName)
            list.emplace_back(placeholder + n, lines.value(name).value_or(""));
        list.emplace_back("#P" + n, lines.lineValue(kResultLineP).value_or(""));
    }
    const bool ok = VerificationSatisfactory(record);
    list.emplace_back("#Result1", ok ? "удовлетворительны" : "неудовлетворительны");
    list.emplace_back("#Result2", ok ? "не" : "");
    return list;
}

std::string FillVerificationReport(std::string_view templateRtf, const VerificationRecord& record) {
    std::vector<Placeholder> list;
    for (auto& [key, value] : ReportPlaceholders(record))
        list.push_back({key, value});
    return FillRtfTemplate(templateRtf, list);
}

std::string ReportFileName(std::string_view instrumentNumber, CalendarDate today) {
    return "Отчёт поверки прибора №" + Readable(instrumentNumber) + " от " + FormatDate(today);
}

std::string BundleFileName(std::string_view instrumentNumber, CalendarDate today) {
    return "№" + Readable(instrumentNumber) + " " + FormatDate(today);
}

} // namespace kestro
