/*
 * Reads and writes the files a verification leaves in its working folder. IfDatText renders the
 * conditions as INI text for if.dat and ResultFileText joins a point's result lines.
 * ConditionsFromIfDat (lenient, for the report) and ParseConditionsFile (strict, throwing
 * FormatError) read if.dat back. ReadWorkingFile screens one file for existence, type, size and
 * text content, and ParseResultLines splits a result file into name/value pairs.
 * ReadVerificationFolder combines them into a VerificationRecord that lists each unusable file as
 * an issue instead of failing.
 */
#include "WorkingFiles.h"

#include "common/ByteReader.h"
#include "common/FileIO.h"
#include "common/IniFile.h"
#include "common/TextDecoding.h"

#include <algorithm>
#include <cmath>

namespace kestro {

namespace verification_files {
// Point 2 gives "p2.dat" here and "r2.res" below.
std::string ArchiveName(int point) {
    return "p" + std::to_string(point) + ".dat";
}
std::string ResultName(int point) {
    return "r" + std::to_string(point) + ".res";
}
} // namespace verification_files

std::string IfDatText(const VerificationConditions& c, CalendarDate today, std::string_view instrumentNumber,
                      std::string_view operatorName) {
    IniFile ini;
    // An empty operator name is written as "--" and an empty instrument number as "---", so
    // neither key is left blank.
    ini.writeString("Lab", "Edit_Oper", operatorName.empty() ? std::string_view("--") : operatorName);
    for (ConditionField f : {ConditionField::Date1, ConditionField::Date2, ConditionField::Date3,
                             ConditionField::Date4}) {
        const auto& d = c.date(f);
        // Dates are numbered from 1 in the file (Edit_Date_1 to Edit_Date_4); an unset date is
        // written as an empty value.
        ini.writeString("Date", "Edit_Date_" + std::to_string(VerificationConditions::DateIndex(f) + 1),
                        d ? FormatDate(*d) : std::string());
    }
    ini.writeString("Fact", "Date", FormatDate(today));
    ini.writeString("Fact", "Edit_t", IniFile::formatFloat(c.temperature));
    ini.writeString("Fact", "Edit_v", IniFile::formatFloat(c.humidity));
    ini.writeString("Fact", "Edit_p", IniFile::formatFloat(c.pressure));
    ini.writeString("Device", "Number", instrumentNumber.empty() ? std::string_view("---") : instrumentNumber);
    return ini.text();
}

std::string ResultFileText(const std::vector<std::string>& lines) {
    std::string out;
    // Every line, the last one included, ends in CR LF; an empty list gives an empty text.
    for (const auto& l : lines)
        out += l + "\r\n";
    return out;
}

ConditionsLabels ConditionsFromIfDat(std::string_view bytes) {
    const IniFile ini = IniFile::parse(bytes);
    ConditionsLabels l;
    auto take = [&ini](std::string& target, const char* section, const char* key) {
        // A missing key leaves its label empty instead of failing; the fourth date goes into the
        // gso label.
        if (auto v = ini.value(section, key)) target = *v;
    };
    take(l.dateNow, "Fact", "Date");
    take(l.fio, "Lab", "Edit_Oper");
    take(l.number, "Device", "Number");
    take(l.gso, "Date", "Edit_Date_4");
    take(l.dates[0], "Date", "Edit_Date_1");
    take(l.dates[1], "Date", "Edit_Date_2");
    take(l.dates[2], "Date", "Edit_Date_3");
    take(l.temperature, "Fact", "Edit_t");
    take(l.humidity, "Fact", "Edit_v");
    take(l.pressure, "Fact", "Edit_p");
    return l;
}

ConditionsFile ParseConditionsFile(std::string_view text) {
    const IniFile ini = IniFile::parse(text);
    ConditionsFile out;
    auto need = [&ini](const char* section, const std::string& key) {
        auto v = ini.value(section, key);
        if (!v || v->empty()) throw FormatError(std::string("[") + section + "] " + key + " is missing");
        return *v;
    };
    auto date = [](const char* section, const std::string& key, const std::string& v) {
        auto d = ParseDate(v);
        if (!d) throw FormatError(std::string("[") + section + "] " + key + " is not a date dd.mm.yyyy: \"" + v + "\"");
        return *d;
    };
    // All four dates are required and must parse; the first missing or malformed one throws.
    for (int i = 1; i <= 4; ++i) {
        const std::string key = "Edit_Date_" + std::to_string(i);
        out.conditions.dates[static_cast<std::size_t>(i - 1)] = date("Date", key, need("Date", key));
    }
    const std::pair<const char*, ConditionField> numbers[] = {
        {"Edit_t", ConditionField::Temperature}, {"Edit_v", ConditionField::Humidity}, {"Edit_p", ConditionField::Pressure}};
    for (const auto& [key, field] : numbers) {
        const std::string v = need("Fact", key);
        auto f = IniFile::parseFloat(v);
        // A value that parses but is infinite or NaN is refused, just like one that does not
        // parse.
        if (!f || !std::isfinite(*f)) throw FormatError(std::string("[Fact] ") + key + " is not a number: \"" + v + "\"");
        out.conditions.setNumber(field, *f);
    }
    // The file's own date is optional, but when present and non-empty it has to be a valid date.
    if (auto v = ini.value("Fact", "Date"); v && !v->empty()) out.date = date("Fact", "Date", *v);
    out.operatorName = ini.readString("Lab", "Edit_Oper", "");
    out.number = ini.readString("Device", "Number", "");
    return out;
}

ConditionsFile ReadConditionsFile(const std::filesystem::path& file) {
    return ParseConditionsFile(ReadTextFile(file, IniFile::kMaxFileSize));
}

std::optional<std::string> ResultLines::value(std::string_view name) const {
    // When a name occurs more than once, the first line wins.
    for (const auto& [n, v] : lines)
        if (n == name) return v;
    return std::nullopt;
}

std::optional<std::string> ResultLines::lineValue(int n) const {
    // Lines are numbered from 1, so lineValue(1) is lines[0]; 0 or a number past the end gives no
    // value.
    if (n < 1 || n > static_cast<int>(lines.size())) return std::nullopt;
    return lines[static_cast<std::size_t>(n - 1)].second;
}

ResultLines ParseResultLines(std::string_view bytes) {
    const std::string text = Utf8OrCp1251(WithoutUtf8Bom(bytes));
    ResultLines r;
    for (std::string_view line : SplitLines(text)) {
        const auto eq = line.find('=');
        // A line without '=' is still kept, with an empty value, so the numbers used by lineValue
        // match the file's lines. A line such as "a=b=c" splits at the first '=' into "a" and
        // "b=c".
        if (eq == std::string_view::npos)
            r.lines.emplace_back(std::string(line), std::string());
        else
            r.lines.emplace_back(std::string(line.substr(0, eq)), std::string(line.substr(eq + 1)));
    }
    return r;
}

const char* ProblemText(WorkingFileProblem p) {
    switch (p) {
    case WorkingFileProblem::Missing:
        return KESTRO_TR_NOOP("WorkingFiles", "Файл %1 не найден.");
    case WorkingFileProblem::NotRegular:
        return KESTRO_TR_NOOP("WorkingFiles", "%1 не является обычным файлом.");
    case WorkingFileProblem::TooLarge:
        return KESTRO_TR_NOOP("WorkingFiles", "Файл %1 слишком велик для файла поверки.");
    case WorkingFileProblem::NotText:
        return KESTRO_TR_NOOP("WorkingFiles", "Файл %1 не является текстовым.");
    case WorkingFileProblem::Empty:
        return KESTRO_TR_NOOP("WorkingFiles", "Файл %1 пуст.");
    case WorkingFileProblem::Truncated:
        return KESTRO_TR_NOOP("WorkingFiles", "Файл %1 обрезан: в нём меньше 13 строк.");
    case WorkingFileProblem::NoVerdict:
        return KESTRO_TR_NOOP("WorkingFiles", "В файле %1 нет итога \"Результат=уд.\" или \"Результат=неуд.\".");
    }
    // A value outside the enum yields just the file name once IssueText fills it in.
    return "%1";
}

std::string IssueText(const WorkingFileIssue& issue) {
    std::string t = ProblemText(issue.problem);
    // Only the first "%1" is replaced.
    if (auto at = t.find("%1"); at != std::string::npos) t.replace(at, 2, issue.file);
    return t;
}

std::optional<std::string> ReadWorkingFile(const std::filesystem::path& path, WorkingFileProblem& why) {
    std::error_code ec;
    const auto st = std::filesystem::status(path, ec);
    // An error while reading the status is reported as a missing file.
    if (ec || !std::filesystem::exists(st)) {
        why = WorkingFileProblem::Missing;
        return std::nullopt;
    }
    // A named pipe would block the reader and a device never ends: regular files only.
    if (!std::filesystem::is_regular_file(st)) {
        why = WorkingFileProblem::NotRegular;
        return std::nullopt;
    }
    // One byte beyond the limit is requested, so a file of exactly kMaxWorkingFileBytes passes and
    // any larger one is seen as too large.
    auto bytes = TryReadFileBytes(path, kMaxWorkingFileBytes + 1);
    if (!bytes) {
        // A read failure after a successful status check is also reported as missing.
        why = WorkingFileProblem::Missing;
        return std::nullopt;
    }
    if (bytes->size() > kMaxWorkingFileBytes) {
        why = WorkingFileProblem::TooLarge;
        return std::nullopt;
    }
    // Text only: line breaks and tabs, no other control bytes (UTF-16 and binary files carry NULs).
    const bool text = std::none_of(bytes->begin(), bytes->end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 && c != '\r' && c != '\n' && c != '\t';
    });
    if (!text) {
        why = WorkingFileProblem::NotText;
        return std::nullopt;
    }
    // A file made only of spaces, tabs and line breaks counts as empty.
    if (bytes->find_first_not_of(" \t\r\n") == std::string::npos) {
        why = WorkingFileProblem::Empty;
        return std::nullopt;
    }
    return bytes;
}

VerificationRecord ReadVerificationFolder(const std::filesystem::path& folder) {
    VerificationRecord rec;
    // why is shared by all the reads and set by each failed one, so it is read right after the
    // failure it describes.
    WorkingFileProblem why{};
    if (auto ifDat = ReadWorkingFile(folder / verification_files::kIfDat, why))
        rec.conditions = ConditionsFromIfDat(*ifDat);
    else
        rec.issues.push_back({verification_files::kIfDat, why});
    for (int k = 1; k <= verification_files::kPoints; ++k) {
        const std::string name = verification_files::ResultName(k);
        auto bytes = ReadWorkingFile(folder / name, why);
        if (!bytes) {
            rec.issues.push_back({name, why});
            continue;
        }
        ResultLines lines = ParseResultLines(*bytes);
        const auto verdict = lines.lineValue(kResultLineVerdict);
        // A short file is reported as truncated before its verdict is checked. Either way the
        // parsed lines are still stored, so a present point is not by itself a usable one.
        if (static_cast<int>(lines.lines.size()) < kResultLines)
            rec.issues.push_back({name, WorkingFileProblem::Truncated});
        else if (verdict != kSatisfactory && verdict != kUnsatisfactory)
            rec.issues.push_back({name, WorkingFileProblem::NoVerdict});
        rec.points[static_cast<std::size_t>(k - 1)] = std::move(lines);
    }
    return rec;
}

} // namespace kestro
