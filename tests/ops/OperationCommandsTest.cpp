// kestro prepare and kestro wash against the built-in simulator, and their usage errors.
#include "method/MethodFile.h"
#include "support/KestroCli.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <string>

using namespace kestro;
using namespace kestro::test;

TEST(OperationCommands, PreparationOnTheSimulatorCountsDownToTheEnd) {
    // A 4 s preparation: the first line shown already counts 3 s left, and rfind with position 0
    // matches only at the very start of the output.
    CliRun r = Kestro("prepare --current 5 --channel B --time 4 --level 2 --stir --three --speed 40");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out.rfind("t=3 s  I=5.0", 0), 0u) << r.out;
    // The countdown must reach zero seconds left before the closing text.
    EXPECT_NE(r.out.find("t=0 s  I="), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Подготовка закончена\n"), std::string::npos) << r.out;
}

TEST(OperationCommands, WashingRunsForItsTime) {
    test::TempDir dir;
    TMethodRec m = TMethodRec::zeroed();
    m.MethodName.set("Wash");
    m.WashE = 0.3f;
    const auto file = dir / "wash.mtd";
    // The wash command reads the method from a file, so a zeroed method with only a name and a
    // wash potential is written to a temporary folder first.
    WriteMethodFile(file, m);
    CliRun r = Kestro("wash '" + file.string() + "' --time 1 --level 3");
    ASSERT_EQ(r.code, 0) << r.out;
    // The time shown from the start until the washing time is reached (a busy machine may skip a
    // second, never show one too early).
    EXPECT_EQ(r.out.rfind("0 : 0 : 0\n", 0), 0u) << r.out;
    // The first line alone, "0 : 0 : 0\n", is 10 characters long, so size() - 2 below cannot wrap
    // around.
    ASSERT_GE(r.out.size(), 10u);
    // Searching back from size() - 2 skips the trailing newline and finds the start of the last
    // line. For example, "0 : 0 : 1\n" yields "1\n" after its last space, which stoi reads as 1.
    const std::string last = r.out.substr(r.out.rfind('\n', r.out.size() - 2) + 1);
    EXPECT_GE(std::stoi(last.substr(last.rfind(' ') + 1)), 1) << r.out;
}

// Each bad argument set must exit with code 2 and print its own message.
TEST(OperationCommands, UsageErrors) {
    struct Case {
        const char* args;
        const char* message;
    } cases[] = {
        {"prepare", "prepare needs --current MA"},
        {"prepare --current 5 --channel D", "--channel must be A, B or C"},
        {"prepare --current 5mA", "--current is not a number"},
        {"prepare --current 5 --time 0", "--time must lie within 1..999"},
        {"prepare --current 5 --level 10", "--level must lie within 0..9"},
        {"prepare --current 5 --instrument usb", "--instrument takes sim"},
        {"prepare --current 5 --speed 0", "--speed must lie within"},
        {"wash", "wash needs one method file"},
    };
    for (const auto& c : cases) {
        CliRun r = Kestro(c.args);
        EXPECT_EQ(r.code, 2) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << "\n" << r.out;
    }
}

TEST(OperationCommands, MissingMethodFileIsAnError) {
    // A file that cannot be read is a run-time failure with exit code 1, not the usage code 2.
    CliRun r = Kestro("wash /nonexistent/x.mtd --time 1");
    EXPECT_EQ(r.code, 1) << r.out;
}
