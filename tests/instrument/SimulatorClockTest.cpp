#include "instrument/SimulatorClock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestro;

namespace {

const std::string kPrefix(kSimulatorClockPrefix);

// Feeds the chunks in turn and collects what goes on to the frame parser.
std::string FeedAll(SimulatorClockListener& l, const std::vector<std::string>& chunks) {
    std::string passed;
    for (const auto& c : chunks)
        passed += l.feed(c);
    return passed;
}

} // namespace

// What a simulator sends is read back as its rate, whatever pieces the transport cuts it into;
// the bytes after the line (the greeting, frames) go on unchanged.
TEST(SimulatorClock, TheSimulatorsLineSetsTheClockAndIsNotPassedOn) {
    struct Case {
        double speed, rate;
    } cases[] = {{20, 20}, {1000, 1000}, {2.5, 2.5}, {0.125, 1}, {1, 1}};
    for (const auto& c : cases) {
        const std::string line = SimulatorClockLine(c.speed);
        ASSERT_EQ(line.rfind(kPrefix, 0), 0u) << line;
        ASSERT_EQ(line.back(), '\n');
        // Whole, with the greeting and a frame in the same chunk.
        SimulatorClockListener whole;
        EXPECT_EQ(whole.feed(line + "^\xD2\x01"), "^\xD2\x01") << c.speed;
        EXPECT_TRUE(whole.announced());
        EXPECT_EQ(whole.rate(), c.rate);
        // One byte at a time: nothing is passed on, and the clock stays, until the line is complete.
        SimulatorClockListener bytes;
        for (std::size_t i = 0; i + 1 < line.size(); ++i) {
            EXPECT_EQ(bytes.feed(line.substr(i, 1)), "") << i;
            EXPECT_EQ(bytes.rate(), 1.0) << i;
        }
        EXPECT_EQ(bytes.feed("\n"), "");
        EXPECT_EQ(bytes.rate(), c.rate);
        EXPECT_EQ(bytes.feed("^"), "^");
        // Later bytes, even another such line, pass unchanged and the clock stays.
        EXPECT_EQ(bytes.feed(SimulatorClockLine(5)), SimulatorClockLine(5));
        EXPECT_EQ(bytes.rate(), c.rate);
        // A new connection starts at real time again.
        bytes.reset();
        EXPECT_FALSE(bytes.announced());
        EXPECT_EQ(bytes.rate(), 1.0);
        EXPECT_EQ(bytes.feed("^"), "^");
        EXPECT_EQ(bytes.rate(), 1.0);
    }
}

// A real instrument, or anything that is not exactly the line as the first bytes of the
// connection: the clock stays at real time and every byte reaches the parser, none lost.
TEST(SimulatorClock, AnythingElseKeepsRealTimeAndLosesNoByte) {
    const std::string huge(1 << 20, '\x55');
    std::string utf16;
    for (char ch : SimulatorClockLine(20)) {
        utf16 += ch;
        utf16 += '\0';
    }
    struct Case {
        const char* what;
        std::vector<std::string> chunks;
    } cases[] = {
        {"the greeting of a real instrument", {"^"}},
        {"frames without a greeting", {"\xD2\x00\x05\x00\x01\x00\x00\x00"}},
        {"an empty chunk, then the greeting", {"", "^"}},
        {"the line after the greeting", {"^" + SimulatorClockLine(20)}},
        {"the line after one noise byte", {std::string("\x16") + SimulatorClockLine(20)}},
        {"a different word", {"\x16KESTRO SIMULATOR SPEED=20\n^"}},
        {"lower case", {"\x16kestro simulator clock=20\n^"}},
        {"UTF-16", {utf16}},
        {"no rate", {kPrefix + "\n^"}},
        {"letters", {kPrefix + "fast\n^"}},
        {"a sign", {kPrefix + "+20\n^"}},
        {"negative", {kPrefix + "-20\n^"}},
        {"an exponent", {kPrefix + "2e1\n^"}},
        {"infinity", {kPrefix + "inf\n^"}},
        {"not a number", {kPrefix + "nan\n^"}},
        {"zero", {kPrefix + "0\n^"}},
        {"above the fastest clock", {kPrefix + "1000.5\n^"}},
        {"far above it", {kPrefix + "100000000000000000000\n^"}},
        {"a dot without digits", {kPrefix + "20.\n^"}},
        {"a leading dot", {kPrefix + ".5\n^"}},
        {"a space before the newline", {kPrefix + "20 \n^"}},
        {"a carriage return", {kPrefix + "20\r\n^"}},
        {"a zero byte inside", {kPrefix + std::string("2\0" "0\n^", 5)}},
        {"cut into pieces and malformed", {kPrefix.substr(0, 5), kPrefix.substr(5), "x\n", "^"}},
        {"too long without a newline", {kPrefix + std::string(40, '1')}},
        {"a megabyte of frame bytes", {huge}},
    };
    for (const auto& c : cases) {
        SimulatorClockListener l;
        std::string all;
        for (const auto& ch : c.chunks)
            all += ch;
        std::string passed = FeedAll(l, c.chunks);
        passed += l.giveUp(); // what a link passes on when the connection ends or the wait is over
        EXPECT_EQ(passed, all) << c.what;
        EXPECT_FALSE(l.announced()) << c.what;
        EXPECT_EQ(l.rate(), 1.0) << c.what;
        EXPECT_FALSE(l.deciding()) << c.what;
    }
}

// The start of the line, then nothing: the bytes are held (the link's short wait), then given up
// and passed on; what follows passes at once.
TEST(SimulatorClock, AStartThatNeverEndsIsGivenUp) {
    SimulatorClockListener l;
    EXPECT_EQ(l.feed(kPrefix.substr(0, 8)), "");
    EXPECT_TRUE(l.deciding());
    EXPECT_EQ(l.giveUp(), kPrefix.substr(0, 8));
    EXPECT_FALSE(l.deciding());
    EXPECT_EQ(l.feed("20\n^"), "20\n^");
    EXPECT_EQ(l.rate(), 1.0);
    EXPECT_EQ(l.giveUp(), "");
}

TEST(SimulatorClock, RateText) {
    struct Case {
        const char* text;
        double rate;
    } cases[] = {{"20", 20},    {"0.5", 0.5},  {"1000", 1000}, {"1000.000", 1000}, {"007", 7},
                 {"", 0},       {"1000.01", 0}, {"0", 0},       {"0.0", 0},         {"1,5", 0},
                 {"1.5.1", 0},  {" 1", 0},      {"0x10", 0},    {"1e2", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ParseSimulatorClockRate(c.text), c.rate) << c.text;
}
