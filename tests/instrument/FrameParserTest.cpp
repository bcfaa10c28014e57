#include "instrument/FrameParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestro;

namespace {

struct Recorder : FrameConsumer {
    std::vector<std::string> logs;
    std::vector<StageRecord> stages;
    std::vector<std::pair<ChannelValues, ChannelValues>> points;
    std::vector<std::pair<int, int>> prepares;
    int bbCount = 0, prepareEnds = 0;
    std::string info;
    int endAfter = -1; // the point step ends the sweep after this many points
    void log(std::string_view l) override { logs.emplace_back(l); }
    void stageFrame(const StageRecord& r) override { stages.push_back(r); }
    bool sweepPoint(const ChannelValues& c, const ChannelValues& b) override {
        points.push_back({c, b});
        return static_cast<int>(points.size()) == endAfter;
    }
    void sweepEndMarker() override { ++bbCount; }
    void prepareFrame(std::int16_t i, std::int16_t t) override { prepares.push_back({i, t}); }
    void prepareFinished() override { ++prepareEnds; }
    void infoText(const std::string& t) override { info += t; }
};

std::string B(std::initializer_list<int> v) {
    std::string s;
    for (int b : v)
        s += static_cast<char>(b);
    return s;
}

struct ParserTest : ::testing::Test {
    Recorder rec;
    FrameParser p{&rec};
    void SetUp() override { p.acceptInput(); }
    void stageMode() { p.beginStage(); }
    void sweepMode(int points, bool dcStart = false) { p.beginSweep(static_cast<std::int16_t>(points), dcStart); }
};

} // namespace

TEST_F(ParserTest, IgnoredChunkChangesNothing) {
    p.ignoreInput();
    stageMode();
    EXPECT_FALSE(p.feed(B({0xD2, 5, 0, 1, 0, 2, 0, 3, 0})));
    EXPECT_TRUE(rec.stages.empty());
    EXPECT_EQ(p.bufferedBytes(), 0u);
}

TEST_F(ParserTest, StageFrameSplitOverChunks) {
    stageMode();
    for (const auto& c : {B({0xD2}), B({0x2C, 0x01, 0x10}), B({0x00, 0xF0, 0xFF}), B({0x00, 0x80})})
        p.feed(c);
    ASSERT_EQ(rec.stages.size(), 1u);
    EXPECT_EQ(rec.stages[0].t, 300);
    EXPECT_EQ(rec.stages[0].raw, (ChannelValues{16, -16, -32768}));
    EXPECT_EQ(p.lastStage().t, 300);
    EXPECT_EQ(rec.logs, std::vector<std::string>{"          Этап. Начало данных (D2)"});
}

TEST_F(ParserTest, TwoStageFramesInOneChunkAndGarbageBetween) {
    stageMode();
    p.feed(B({0xD2, 2, 0, 1, 0, 1, 0, 1, 0, 0x77, 0x12, 0xD2, 1, 0, 2, 0, 2, 0, 2, 0}));
    ASSERT_EQ(rec.stages.size(), 2u);
    EXPECT_EQ(rec.stages[0].t, 2);
    EXPECT_EQ(rec.stages[1].t, 1);
    EXPECT_EQ(rec.stages[1].raw[0], 2);
    // The same frames with a $D2 as data: taken as data, not as a marker.
    p.feed(B({0xD2, 0, 0, 0xD2, 0, 0xD2, 0, 0xD2, 0}));
    ASSERT_EQ(rec.stages.size(), 3u);
    EXPECT_EQ(rec.stages[2].raw, (ChannelValues{0xD2, 0xD2, 0xD2}));
}

TEST_F(ParserTest, SweepPointsWithMarkerValuesAsData) {
    sweepMode(3);
    // $55 as the low byte of channel A, $AA and $BB inside a frame.
    p.feed(B({0x55, 0x55, 0x00, 0xAA, 0x00, 0xBB, 0xFF}));
    ASSERT_EQ(rec.points.size(), 1u);
    EXPECT_EQ(rec.points[0].first, (ChannelValues{0x55, 0xAA, static_cast<std::int16_t>(0xFFBB)}));
    EXPECT_EQ(p.pointCount(), 1);
    EXPECT_EQ(p.pointsLeft(), 2);
    EXPECT_EQ(rec.logs.back(), "          Развёртка. Получили $55 (6 байт)");
}

TEST_F(ParserTest, BaseFramesFeedTheNextPoint) {
    sweepMode(3);
    p.feed(B({0xAA, 10, 0, 20, 0, 30, 0, 0x55, 11, 0, 22, 0}));
    p.feed(B({33, 0}));
    // A missing $AA: the next point uses the previous base.
    p.feed(B({0x55, 1, 0, 2, 0, 3, 0}));
    ASSERT_EQ(rec.points.size(), 2u);
    EXPECT_EQ(rec.points[0].second, (ChannelValues{10, 20, 30}));
    EXPECT_EQ(rec.points[0].first, (ChannelValues{11, 22, 33}));
    EXPECT_EQ(rec.points[1].second, (ChannelValues{10, 20, 30}));
}

TEST_F(ParserTest, DcSweepStartAndEndMarkers) {
    sweepMode(297, true);
    p.feed(B({0xBE, 0x55, 1, 0, 1, 0, 1, 0, 0xBB, 9, 9, 9, 9, 9, 9}));
    EXPECT_TRUE(p.sweepBegun());
    EXPECT_EQ(rec.points.size(), 1u);
    EXPECT_EQ(rec.bbCount, 1);
    EXPECT_EQ(p.pointsLeft(), 0);
    // The $BB data is taken as a frame but is never a point.
    EXPECT_EQ(p.bufferedBytes(), 0u);
    EXPECT_EQ(rec.logs.front(), "          Развёртка. Получили $BE");
    EXPECT_EQ(rec.logs.back(), "          Развёртка. Получили $BB");
}

TEST_F(ParserTest, LostEndMarkerLeavesTheSweepToTheTimeOut) {
    sweepMode(3, true);
    p.feed(B({0xBE}));
    for (int i = 0; i < 3; ++i)
        p.feed(B({0x55, 1, 0, 2, 0, 3, 0}));
    EXPECT_EQ(rec.bbCount, 0);
    EXPECT_EQ(p.pointsLeft(), 0); // the time-out sees fewer than 5 outstanding
    // A DC sweep whose count has run out after its $BE is kept open for the $BB or the silence.
    p.keepDcSweepOpen();
    EXPECT_EQ(p.pointsLeft(), 1);
    // $BB before $BE does not end anything, and without $BE the count is not kept open.
    sweepMode(3, true);
    p.feed(B({0xBB, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(rec.bbCount, 0);
    EXPECT_EQ(p.pointsLeft(), 3);
    for (int i = 0; i < 3; ++i)
        p.feed(B({0x55, 1, 0, 2, 0, 3, 0}));
    p.keepDcSweepOpen();
    EXPECT_EQ(p.pointsLeft(), 0);
}

TEST_F(ParserTest, EndOfSweepDropsTheRestOfTheChunk) {
    sweepMode(2);
    rec.endAfter = 2;
    p.feed(B({0x55, 1, 0, 1, 0, 1, 0, 0x55, 2, 0, 2, 0, 2, 0, 0x55, 3, 0, 3, 0, 3, 0}));
    EXPECT_EQ(rec.points.size(), 2u);
    EXPECT_EQ(p.bufferedBytes(), 6u); // the buffer is left as it was
}

TEST_F(ParserTest, BytesWhileAMarkerIsExpectedFormAFrameOfTheLastKind) {
    sweepMode(5);
    p.feed(B({0x55, 1, 0, 1, 0, 1, 0}));
    // A lost marker: six data bytes are taken as another point.
    p.feed(B({2, 0, 2, 0, 2, 0}));
    ASSERT_EQ(rec.points.size(), 2u);
    EXPECT_EQ(rec.points[1].first, (ChannelValues{2, 2, 2}));
}

TEST_F(ParserTest, GarbageNeverGrowsTheBuffer) {
    stageMode();
    std::string junk(100000, '\x01');
    p.feed(junk);
    EXPECT_LE(p.bufferedBytes(), FrameParser::kRxCapacity);
    p.feed(B({0xD2, 7, 0, 0, 0, 0, 0, 0, 0}));
    ASSERT_EQ(rec.stages.size(), 1u);
    EXPECT_EQ(rec.stages[0].t, 7);
    // After a sweep ended with its chunk, further bytes keep the buffer bounded too.
    sweepMode(1);
    rec.endAfter = 2;
    p.feed(B({0x55, 1, 0, 1, 0, 1, 0}));
    p.feed(junk);
    EXPECT_LE(p.bufferedBytes(), FrameParser::kRxCapacity);
}

TEST_F(ParserTest, PreparationFramesUntilZero) {
    p.beginPreparation();
    p.feed(B({0xD2, 3, 0, 0xED, 0xFB, 0xD2, 2}));
    p.feed(B({0, 0xED, 0xFB, 0xD2, 0, 0, 0xEC, 0xFB}));
    ASSERT_EQ(rec.prepares.size(), 3u);
    EXPECT_EQ(rec.prepares[0], (std::pair<int, int>{-1043, 3}));
    EXPECT_EQ(rec.prepares[2], (std::pair<int, int>{-1044, 0}));
    EXPECT_EQ(rec.prepareEnds, 1);
    EXPECT_FALSE(p.preparing());
    EXPECT_EQ(p.mode(), FrameParser::Mode::Idle);
}

TEST_F(ParserTest, PreparationTakesFourBytesEvenWithoutMarker) {
    p.beginPreparation();
    p.feed(B({5, 0, 1, 0}));
    ASSERT_EQ(rec.prepares.size(), 1u);
    EXPECT_EQ(rec.prepares[0], (std::pair<int, int>{1, 5}));
}

TEST_F(ParserTest, InformationText) {
    Recorder window;
    p.beginInformation(window);
    // "^" greeting and the echoed $93 are removed; the text is Windows-1251.
    p.feed(B({'^', 0x93, 0xCA, 0xE5, 0xF1, 0xF2, 0xF0, 0xEE, '\r', '\n', 'S', 'N', ' ', '7'}));
    EXPECT_EQ(window.info, "Кестро\r\nSN 7");
    EXPECT_TRUE(rec.info.empty()); // the text goes to the window, not to the run
    EXPECT_TRUE(rec.stages.empty());
    p.endInformation();
    p.feed("more");
    EXPECT_EQ(window.info, "Кестро\r\nSN 7");
}

// Every mode is reached through its named transitions only; a stage frame tells which mode the
// chunk was read in (stage record, preparation frame, a point of the last marker, or nothing).
TEST_F(ParserTest, NamedTransitionsChooseHowChunksAreRead) {
    using M = FrameParser::Mode;
    struct Case {
        const char* name;
        void (*go)(FrameParser&);
        M mode;
    } cases[] = {
        {"idle", [](FrameParser&) {}, M::Idle},
        {"preparation", [](FrameParser& q) { q.beginPreparation(); }, M::Preparation},
        {"preparation ended", [](FrameParser& q) { q.beginPreparation(), q.endPreparation(); }, M::Idle},
        {"stage", [](FrameParser& q) { q.beginStage(); }, M::Stage},
        {"sweep", [](FrameParser& q) { q.beginSweep(5, false); }, M::Sweep},
        {"hold after a sweep", [](FrameParser& q) { q.beginSweep(5, false), q.beginHold(3); }, M::Sweep},
        {"sweep ended: stages again", [](FrameParser& q) { q.beginSweep(5, false), q.endSweep(); }, M::Stage},
        {"run ended in a sweep", [](FrameParser& q) { q.beginSweep(5, false), q.endRun(); }, M::Idle},
        {"run ended in a stage", [](FrameParser& q) { q.beginStage(), q.endRun(); }, M::Idle},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder r;
        FrameParser q(&r);
        q.acceptInput();
        c.go(q);
        EXPECT_EQ(q.mode(), c.mode);
        q.feed(B({0xD2, 9, 0, 1, 0, 2, 0, 3, 0}));
        EXPECT_EQ(r.stages.size(), c.mode == M::Stage ? 1u : 0u);
        EXPECT_EQ(r.prepares.size(), c.mode == M::Preparation ? 2u : 0u);
        EXPECT_EQ(q.running(), c.mode == M::Stage || c.mode == M::Sweep);
    }
}

TEST_F(ParserTest, IdleModeUsesNothing) {
    p.feed(B({0xD2, 1, 0, 1, 0, 1, 0, 1, 0, 0x55, 1, 1, 1, 1, 1, 1}));
    EXPECT_TRUE(rec.stages.empty());
    EXPECT_TRUE(rec.points.empty());
}
