#pragma once
// The verification report: the template "Report.rtf" filled with the conditions of "if.dat" and
// the statistics of the three points' result files. Each placeholder is replaced at its first
// occurrence only, in a fixed order ("#FIO" twice: the operator's name in its first two places);
// the values are escaped for RTF. The verdict: unsatisfactory when any point's result is
// "неуд.".
#include "WorkingFiles.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestro {

inline constexpr const char* kReportTemplate = "Report.rtf";

// A result file is missing or unusable: the report is not written.
class ReportDataError : public std::runtime_error {
public:
    explicit ReportDataError(const WorkingFileIssue& issue) : std::runtime_error(IssueText(issue)), issue_(issue) {}
    const WorkingFileIssue& issue() const { return issue_; }

private:
    WorkingFileIssue issue_;
};

// Whether the run was satisfactory: every point's thirteenth line says "уд.".
bool VerificationSatisfactory(const VerificationRecord& record);

// The placeholders and their values in the order they are replaced. Throws ReportDataError when
// a point's result file is missing or unusable.
std::vector<std::pair<std::string, std::string>> ReportPlaceholders(const VerificationRecord& record);

// The filled report. Throws ReportDataError.
std::string FillVerificationReport(std::string_view templateRtf, const VerificationRecord& record);

// The report's proposed file name (without ".rtf"): "Отчёт поверки прибора №" + number + " от " +
// dd.mm.yyyy; the bundle's: "№" + number + " " + dd.mm.yyyy. A number that cannot be read is "0000".
std::string ReportFileName(std::string_view instrumentNumber, CalendarDate today);
std::string BundleFileName(std::string_view instrumentNumber, CalendarDate today);

} // namespace kestro
