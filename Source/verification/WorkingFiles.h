#pragma once
// The working files of a verification in "TempP": "if.dat" (the conditions, INI text) and
// "r1.res".."r3.res" (the thirteen lines of each point's control check, name=value), written by
// the wizard and read back, possibly from a bundle of unknown origin, by the panel of a reopened
// verification and by the report. Reading never fails as a whole: a file that is missing or
// unusable leaves its values at their defaults and is named among the problems.
#include "VerificationConditions.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestro {

namespace verification_files {
inline constexpr const char* kIfDat = "if.dat";
inline constexpr int kPoints = 3;
// "p1.dat" .. "p3.dat", "r1.res" .. "r3.res"
std::string ArchiveName(int point);
std::string ResultName(int point);
} // namespace verification_files

// Larger files are not working files of a verification.
inline constexpr std::size_t kMaxWorkingFileBytes = 64 * 1024;
// The control check writes thirteen lines; the eleventh holds P, the thirteenth the verdict.
inline constexpr int kResultLines = 13;
inline constexpr int kResultLineP = 11;
inline constexpr int kResultLineVerdict = 13;
inline constexpr const char* kSatisfactory = "уд.";
inline constexpr const char* kUnsatisfactory = "неуд.";

// "if.dat": the operator ("--" when the wizard took none), the four preparation dates, today's
// date, the conditions as entered and the instrument's number ("---" when none).
std::string IfDatText(const VerificationConditions& c, CalendarDate today, std::string_view instrumentNumber,
                      std::string_view operatorName = "--");
// A point's result file: one line per control-check line, CR LF after each.
std::string ResultFileText(const std::vector<std::string>& lines);

// The values of "if.dat" as the panel and the report show them, each with its default.
struct ConditionsLabels {
    std::string dateNow = "--.--.--"; // Fact/Date
    std::string fio = "---";          // Lab/Edit_Oper
    std::string number = "----";      // Device/Number
    std::string gso = "--.--.--";     // Date/Edit_Date_4
    std::array<std::string, 3> dates{"--.--.--", "--.--.--", "--.--.--"}; // Date/Edit_Date_1..3
    std::string temperature = "---";  // Fact/Edit_t
    std::string humidity = "---";     // Fact/Edit_v
    std::string pressure = "---";     // Fact/Edit_p
};
ConditionsLabels ConditionsFromIfDat(std::string_view bytes);

// The lines of a result file: name and value (the text after the first "=").
struct ResultLines {
    std::vector<std::pair<std::string, std::string>> lines;
    // The value of the first line with that name; nothing when there is none.
    std::optional<std::string> value(std::string_view name) const;
    // The value of line n (1-based); nothing when the file is shorter.
    std::optional<std::string> lineValue(int n) const;
};
ResultLines ParseResultLines(std::string_view bytes);

// Why a working file could not be read as it should.
enum class WorkingFileProblem { Missing, NotRegular, TooLarge, NotText, Empty, Truncated, NoVerdict };
struct WorkingFileIssue {
    std::string file; // "r2.res"
    WorkingFileProblem problem;
};
// The message of a problem, "%1" standing for the file name; marked for the context "WorkingFiles".
const char* ProblemText(WorkingFileProblem p);
std::string IssueText(const WorkingFileIssue& issue); // with the file name put in

// The conditions of a verification given as a file with the sections and keys of "if.dat" (the
// command line's --conditions): [Date] Edit_Date_1..4 as dd.mm.yyyy, [Fact] Edit_t, Edit_v, Edit_p,
// optionally [Fact] Date (the day of the verification), [Lab] Edit_Oper and [Device] Number.
struct ConditionsFile {
    VerificationConditions conditions;
    std::optional<CalendarDate> date;
    std::string operatorName; // empty when not given
    std::string number;       // empty when not given
};
// Throws FormatError naming the section and key of a value that is missing or unreadable.
ConditionsFile ParseConditionsFile(std::string_view text);
// The file read whole and parsed: one larger than an INI file can be, UTF-16 or binary, not a
// regular file, throws FileError naming it; its values as ParseConditionsFile.
ConditionsFile ReadConditionsFile(const std::filesystem::path& file);

// What "TempP" (or an unpacked bundle) holds.
struct VerificationRecord {
    ConditionsLabels conditions;
    std::array<std::optional<ResultLines>, 3> points; // nothing when the file is missing or unusable
    std::vector<WorkingFileIssue> issues;
};
VerificationRecord ReadVerificationFolder(const std::filesystem::path& folder);

// The bytes of a working file, or the reason they cannot be used (missing, not a regular file,
// above kMaxWorkingFileBytes, not text, empty).
std::optional<std::string> ReadWorkingFile(const std::filesystem::path& path, WorkingFileProblem& why);

} // namespace kestro
