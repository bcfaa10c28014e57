// The working files of a verification: "if.dat" as the wizard writes it and as the panel and the
// report read it back, the points' result files, and what a reader makes of files that come from
// a bundle of unknown origin.
#include "common/Cp1251.h"
#include "common/FileIO.h"
#include "support/TempDir.h"
#include "verification/WorkingFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace kestro;

namespace {

const std::vector<std::string> kLines = {"X1=0.0102", "X2=0.00987", "X3=0.0101", "Xsr=0.0100567",
                                         "Sx=0.00009684", "Epsilon=0.000416", "Theta=0.0000567",
                                         "Ssum=0.000100", "k=4.2", "Delta=0.00042", "P,%=4", "P0,%=1",
                                         "Результат=уд."};

} // namespace

TEST(WorkingFiles, IfDatCarriesTheConditionsAndReadsBack) {
    VerificationConditions c;
    c.temperature = 21.5;
    c.pressure = 744;
    c.humidity = 48;
    c.dates = {CalendarDate{2026, 3, 1}, CalendarDate{2026, 2, 20}, CalendarDate{2026, 2, 28},
               CalendarDate{2025, 1, 15}};
    const std::string text = IfDatText(c, {2026, 3, 2}, "52-000742");
    for (const char* line : {"[Lab]\r\nEdit_Oper=--\r\n", "Edit_Date_1=01.03.2026", "Edit_Date_4=15.01.2025",
                             "[Fact]\r\nDate=02.03.2026\r\nEdit_t=21.5\r\nEdit_v=48\r\nEdit_p=744",
                             "[Device]\r\nNumber=52-000742"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    const ConditionsLabels l = ConditionsFromIfDat(text);
    EXPECT_EQ(l.dateNow, "02.03.2026");
    EXPECT_EQ(l.fio, "--");
    EXPECT_EQ(l.number, "52-000742");
    EXPECT_EQ(l.gso, "15.01.2025");
    EXPECT_EQ(l.dates, (std::array<std::string, 3>{"01.03.2026", "20.02.2026", "28.02.2026"}));
    EXPECT_EQ(l.temperature, "21.5");
    EXPECT_EQ(l.humidity, "48");
    EXPECT_EQ(l.pressure, "744");
    // Without an instrument the number is "---".
    EXPECT_EQ(ConditionsFromIfDat(IfDatText(c, {2026, 3, 2}, "")).number, "---");
}

TEST(WorkingFiles, MissingKeysTakeTheirDefaults) {
    const ConditionsLabels l = ConditionsFromIfDat("[Fact]\r\nEdit_t=20\r\n");
    EXPECT_EQ(l.temperature, "20");
    EXPECT_EQ(l.dateNow, "--.--.--");
    EXPECT_EQ(l.fio, "---");
    EXPECT_EQ(l.number, "----");
    EXPECT_EQ(l.gso, "--.--.--");
    EXPECT_EQ(l.dates[1], "--.--.--");
    EXPECT_EQ(l.humidity, "---");
    EXPECT_EQ(l.pressure, "---");
}

TEST(WorkingFiles, ResultLinesByNameAndByPlace) {
    const std::string text = ResultFileText(kLines);
    EXPECT_EQ(text.substr(0, 11), "X1=0.0102\r\n");
    const ResultLines r = ParseResultLines(text);
    ASSERT_EQ(r.lines.size(), 13u);
    EXPECT_EQ(r.value("X2"), "0.00987");
    EXPECT_EQ(r.value("Epsilon"), "0.000416");
    EXPECT_EQ(r.lineValue(kResultLineP), "4");
    EXPECT_EQ(r.lineValue(kResultLineVerdict), "уд.");
    EXPECT_FALSE(r.value("Z"));
    EXPECT_FALSE(r.lineValue(14));
    // The value is what follows the first "=", even when it holds another one.
    EXPECT_EQ(ParseResultLines("A=b=c\n").value("A"), "b=c");
    // A file in the Windows code page reads the same.
    EXPECT_EQ(ParseResultLines(Utf8ToCp1251(text)).lineValue(13), "уд.");
}

// The folder of a reopened bundle: whatever is wrong with a file is named, the rest is read.
TEST(WorkingFiles, HostileFolder) {
    struct Case {
        const char* what;
        std::string file;
        std::string bytes; // empty with special: a named pipe instead
        bool pipe = false;
        std::optional<WorkingFileProblem> problem;
    };
    std::string thirteen = ResultFileText(kLines);
    std::string noVerdict = thirteen;
    noVerdict.replace(noVerdict.find("Результат=уд."), std::string("Результат=уд.").size(), "Результат=??");
    const Case cases[] = {
        {"good", "r1.res", thirteen, false, std::nullopt},
        {"empty", "r1.res", "", false, WorkingFileProblem::Empty},
        {"blank lines", "r1.res", "\r\n \r\n", false, WorkingFileProblem::Empty},
        {"truncated", "r1.res", thirteen.substr(0, 60), false, WorkingFileProblem::Truncated},
        {"huge", "r1.res", std::string(kMaxWorkingFileBytes + 1, 'x'), false, WorkingFileProblem::TooLarge},
        {"UTF-16", "r1.res", std::string("X\0001\000=\0001\000", 8), false, WorkingFileProblem::NotText},
        {"named pipe", "r1.res", "", true, WorkingFileProblem::NotRegular},
        {"no verdict", "r1.res", noVerdict, false, WorkingFileProblem::NoVerdict},
        {"if.dat binary", "if.dat", std::string("\x7f" "ELF\x02\x01", 6), false, WorkingFileProblem::NotText},
        {"if.dat pipe", "if.dat", "", true, WorkingFileProblem::NotRegular},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        // Everything else is fine, so only the file of the case can be named.
        dir.write("if.dat", "[Fact]\r\nEdit_t=20\r\n");
        for (int k = 1; k <= 3; ++k)
            dir.write("r" + std::to_string(k) + ".res", thirteen);
        std::filesystem::remove(dir / c.file);
        if (c.pipe)
            ASSERT_EQ(mkfifo((dir / c.file).c_str(), 0600), 0);
        else
            dir.write(c.file, c.bytes);
        const VerificationRecord rec = ReadVerificationFolder(dir.path());
        SCOPED_TRACE(c.what);
        if (!c.problem) {
            EXPECT_TRUE(rec.issues.empty());
            continue;
        }
        ASSERT_EQ(rec.issues.size(), 1u);
        EXPECT_EQ(rec.issues[0].file, c.file);
        EXPECT_EQ(rec.issues[0].problem, *c.problem);
        if (c.file == "if.dat") {
            EXPECT_EQ(rec.conditions.temperature, "---"); // defaults, not half a file
        } else {
            // A file that could not be read leaves its point empty; one read in part keeps its lines.
            const bool readInPart = *c.problem == WorkingFileProblem::Truncated || *c.problem == WorkingFileProblem::NoVerdict;
            EXPECT_EQ(rec.points[0].has_value(), readInPart);
        }
        EXPECT_TRUE(rec.points[1] && rec.points[2]);
        EXPECT_NE(IssueText(rec.issues[0]).find(c.file), std::string::npos);
    }
}

TEST(WorkingFiles, AnEmptyFolderNamesEveryFile) {
    test::TempDir dir;
    const VerificationRecord rec = ReadVerificationFolder(dir.path());
    ASSERT_EQ(rec.issues.size(), 4u);
    EXPECT_EQ(IssueText(rec.issues[0]), "Файл if.dat не найден.");
    EXPECT_EQ(IssueText(rec.issues[3]), "Файл r3.res не найден.");
    EXPECT_EQ(rec.conditions.number, "----");
}
