/*
 * Checks the control-sample settings reader. parse reads INI text with one section per object,
 * giving each element an assigned value and an acceptance range in percent. find looks a value up
 * by object and element, and RecoveryOf turns a measured concentration into a percentage of the
 * assigned value and says whether it lies in the range. A second case passes load files it cannot
 * use and expects one problem line per unusable value, while the usable values still count.
 */
#include "common/FileIO.h"
#include "quality/ControlSamples.h"
#include "support/TempDir.h"

#include <cmath>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace kestro;

TEST(ControlSamples, AssignedValuesRangesAndRecovery) {
    std::vector<std::string> problems;
    // Comments after ';' and CRLF line ends are accepted. A section's Range applies to each of its
    // elements unless an element has its own "name.Range". The range may be written as "90..110"
    // or "75-125".
    const auto cs = ControlSamples::parse("; control samples\r\n"
                                          "[Контрольный образец]\r\n"
                                          "Range=90..110 ; for every element\r\n"
                                          "Zn=0.05\r\n"
                                          "Cd=0.005 ; certified\r\n"
                                          "Cd.Range=75-125\r\n"
                                          "[Вода]\r\n"
                                          "Pb=0.01\r\n",
                                          &problems);
    EXPECT_TRUE(problems.empty());
    ASSERT_EQ(cs.values().size(), 3u);
    // The element lookup ignores case, since "ZN" finds the Zn entry.
    const ControlValue* zn = cs.find("Контрольный образец", "ZN");
    ASSERT_TRUE(zn);
    EXPECT_DOUBLE_EQ(zn->assigned, 0.05);
    EXPECT_DOUBLE_EQ(zn->low, 90);
    EXPECT_DOUBLE_EQ(zn->high, 110);
    const ControlValue* cd = cs.find("Контрольный образец", "Cd");
    ASSERT_TRUE(cd);
    EXPECT_DOUBLE_EQ(cd->low, 75);
    // Pb's section has no Range line, so it takes the default range, whose upper end is 120.
    EXPECT_DOUBLE_EQ(cs.find("Вода", "Pb")->high, 120); // the default range
    EXPECT_FALSE(cs.find("Вода", "Zn"));
    EXPECT_TRUE(cs.isControl("Вода"));
    EXPECT_FALSE(cs.isControl("Питьевая вода"));

    // 0.046 / 0.05 gives 92 %, inside 90..110. 0.044 gives 88 %, outside, and 0.055 gives exactly
    // 110 %, which counts as inside. A zero or NaN result gives no recovery at all.
    auto r = RecoveryOf(0.046, *zn);
    ASSERT_TRUE(r);
    EXPECT_NEAR(r->percent, 92, 1e-12);
    EXPECT_TRUE(r->within);
    EXPECT_FALSE(RecoveryOf(0.044, *zn)->within); // 88 %
    EXPECT_TRUE(RecoveryOf(0.055, *zn)->within);  // 110 % is the edge, inside
    EXPECT_FALSE(RecoveryOf(0, *zn));
    EXPECT_FALSE(RecoveryOf(NAN, *zn));
}

// Every unusable value is one line naming it; the usable ones still count.
TEST(ControlSamples, HostileFiles) {
    test::TempDir dir;
    struct Case {
        const char* what;
        std::string bytes; // written to the file; "<dir>" makes a folder, "<fifo>" a pipe
        std::size_t values;
        std::vector<std::string> problems; // fragments, one per line expected
    } cases[] = {
        {"empty", "", 0, {}},
        {"not a number", "[K]\nZn=abc\nCd=0.1\n", 1, {"[K] Zn=abc: the assigned value must be a positive number"}},
        {"zero and negative", "[K]\nZn=0\nCd=-1\n", 0, {"[K] Zn=0:", "[K] Cd=-1:"}},
        {"out of range", "[K]\nRange=120..80\nZn=1\n", 1, {"[K] Range=120..80: not a range"}},
        {"bad element range", "[K]\nZn=1\nZn.Range=0..2000\n", 1, {"[K] Zn.Range=0..2000: not a range"}},
        {"truncated", "[K]\nZn=0.05\nCd=0.0", 1, {"[K] Cd=0.0: the assigned value must be a positive number"}},
        {"Windows-1251 text", std::string("[\xCA\xEE\xED\xF2\xF0\xEE\xEB\xFC]\nZn=1\n"), 1, {}},
        {"huge", std::string(2 * 1024 * 1024, 'x'), 0, {"larger than 1 MiB"}},
        {"a folder", "<dir>", 0, {"not a regular file"}},
        {"a pipe", "<fifo>", 0, {"not a regular file"}},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each case gets its own file cs0.ini, cs1.ini and so on. The expected fragments must
        // appear in the problem lines in the same order, one fragment per line.
        const auto file = dir / ("cs" + std::to_string(n++) + ".ini");
        if (c.bytes == "<dir>")
            std::filesystem::create_directory(file);
        else if (c.bytes == "<fifo>")
            ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
        else
            WriteFileAtomically(file, c.bytes);
        std::vector<std::string> problems;
        const auto cs = ControlSamples::load(file, &problems);
        EXPECT_EQ(cs.values().size(), c.values) << c.what;
        ASSERT_EQ(problems.size(), c.problems.size()) << c.what;
        for (std::size_t i = 0; i < problems.size(); ++i)
            EXPECT_NE(problems[i].find(c.problems[i]), std::string::npos) << c.what << ": " << problems[i];
    }
    // A missing file is simply no control sample.
    std::vector<std::string> problems;
    EXPECT_TRUE(ControlSamples::load(dir / "none.ini", &problems).values().empty());
    EXPECT_TRUE(problems.empty());
    // The Windows-1251 object name reads as the same text in UTF-8.
    WriteFileAtomically(dir / "cp.ini", std::string("[\xCA\xEE\xED\xF2\xF0\xEE\xEB\xFC]\nZn=1\n"));
    // The section name written in Windows-1251 bytes must match the UTF-8 object name "Контроль".
    EXPECT_TRUE(ControlSamples::load(dir / "cp.ini").isControl("Контроль"));
}
