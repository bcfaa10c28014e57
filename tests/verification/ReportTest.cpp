// The verification report: the placeholders in their order (the operator twice, a third "#FIO"
// left), the verdict rule, values escaped for RTF, a point whose result file is unusable.
#include "reports/RtfText.h"
#include "support/TempDir.h"
#include "verification/VerificationReport.h"

#include <gtest/gtest.h>

using namespace kestro;

namespace {

std::string ResFile(const char* p, const char* verdict) {
    return std::string("X1=0.0101\r\nX2=0.0098\r\nX3=0.0102\r\nXsr=0.01003\r\nSx=0.00012\r\nEpsilon=0.0005\r\n"
                       "Theta=0.00003\r\nSsum=0.00012\r\nk=4.1\r\nDelta=0.0005\r\nP,%=") +
           p + "\r\nP0,%=0\r\nРезультат=" + verdict + "\r\n";
}

VerificationRecord Record(test::TempDir& dir, const char* v1, const char* v2, const char* v3) {
    dir.write("TempP/if.dat", "[Lab]\r\nEdit_Oper=Петров {А}\\\r\n[Fact]\r\nDate=10.03.2026\r\n");
    dir.write("TempP/r1.res", ResFile("5", v1));
    dir.write("TempP/r2.res", ResFile("17", v2));
    dir.write("TempP/r3.res", ResFile("9", v3));
    return ReadVerificationFolder(dir / "TempP");
}

} // namespace

TEST(VerificationReport, VerdictOfTheThreePoints) {
    struct Case {
        const char *v1, *v2, *v3;
        const char *result1, *result2;
    };
    for (const Case& c : {Case{"уд.", "уд.", "уд.", "удовлетворительны", "не"},
                          Case{"уд.", "неуд.", "уд.", "неудовлетворительны", ""},
                          Case{"неуд.", "уд.", "неуд.", "неудовлетворительны", ""}}) {
        SCOPED_TRACE(std::string(c.v1) + c.v2 + c.v3);
        test::TempDir dir;
        const auto list = ReportPlaceholders(Record(dir, c.v1, c.v2, c.v3));
        ASSERT_GE(list.size(), 2u);
        EXPECT_EQ(list[list.size() - 2], (std::pair<std::string, std::string>{"#Result1", c.result1}));
        EXPECT_EQ(list.back(), (std::pair<std::string, std::string>{"#Result2", c.result2}));
    }
}

TEST(VerificationReport, PlaceholdersFirstOccurrenceInOrder) {
    test::TempDir dir;
    const std::string filled = FillVerificationReport(
        "{\\rtf1 #FIO|#Number|#FIO|#FIO|#DateNow|#GSO|#Temp|#P2%|#X1_3|#Delta1|#Kk2|#Result2 годен|#Result1|#P2}",
        Record(dir, "уд.", "неуд.", "уд."));
    // The operator's name escaped (braces, backslash, Cyrillic as \uN), in the first two places only;
    // the keys that if.dat lacks take their defaults; "#P2" is the whole percentage without "%".
    const std::string fio = RtfEscape("Петров {А}\\");
    ASSERT_EQ(fio.find("{"), fio.find("\\{") + 1); // the brace cannot open a group
    EXPECT_NE(filled.find(fio + "|----|" + fio + "|#FIO|10.03.2026|--.--.--|---|17%|0.0101|0.0005|4.1| годен|"),
              std::string::npos)
        << filled;
    EXPECT_NE(filled.find("|#P2}"), std::string::npos) << "a surplus placeholder stays";
}

TEST(VerificationReport, AnUnusableResultFileWritesNoReport) {
    struct Case {
        const char* what;
        const char* file;
        std::string bytes;
    };
    const Case cases[] = {
        {"missing", "r2.res", ""},
        {"truncated", "r2.res", "X1=1\r\nX2=1\r\n"},
        {"no verdict", "r3.res", ResFile("5", "хорошо")},
        // The conditions are part of the report: three satisfactory points do not make up for them.
        {"binary conditions", "if.dat", std::string("\x01\x02\0\xff binary", 12)},
        {"conditions in UTF-16", "if.dat", std::string("\xFF\xFE[\0L\0]\0", 8)},
        {"conditions missing", "if.dat", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        Record(dir, "уд.", "уд.", "уд.");
        const auto path = dir / "TempP" / c.file;
        if (c.bytes.empty())
            std::filesystem::remove(path);
        else
            dir.write(std::string("TempP/") + c.file, c.bytes);
        const VerificationRecord record = ReadVerificationFolder(dir / "TempP");
        EXPECT_FALSE(VerificationSatisfactory(record));
        try {
            FillVerificationReport("{\\rtf1 #P1}", record);
            ADD_FAILURE() << "a report was made";
        } catch (const ReportDataError& e) {
            EXPECT_EQ(e.issue().file, c.file);
            EXPECT_NE(std::string(e.what()).find(c.file), std::string::npos) << e.what();
        }
    }
}

TEST(VerificationReport, ProposedFileNames) {
    EXPECT_EQ(ReportFileName("1234", {2026, 3, 9}), "Отчёт поверки прибора №1234 от 09.03.2026");
    EXPECT_EQ(ReportFileName("---", {2026, 3, 9}), "Отчёт поверки прибора №0000 от 09.03.2026");
    EXPECT_EQ(BundleFileName("", {2026, 12, 31}), "№0000 31.12.2026");
}
