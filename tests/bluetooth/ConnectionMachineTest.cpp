/*
 * Drives ConnectionMachine by hand with explicit millisecond timestamps instead of a clock, and
 * checks the exact order of requests it makes to its ConnectionSink. Recorder is that sink: it
 * logs one line per call, and take() returns and clears the log so each step is checked on its
 * own. Time moves on through tick and is read through nextDeadline, while portOpened, portError,
 * portClosed and dataReceived stand for link events. The traces show a 500 ms pause before each
 * open, 1 s of waiting for data after an open, one retry per connection and then a final alert.
 */
#include "instrument/bluetooth/ConnectionMachine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestro {
namespace {

// Records what the machine asks for, one line per request.
class Recorder : public ConnectionSink {
public:
    std::vector<std::string> log;
    // Returned by openLink. Setting it to false makes the link fail to open the name.
    bool known = true;
    // Returned by needsRadio for every name. Setting it to false makes the machine treat the
    // instrument as one not on the radio.
    bool radioNeeded = true;

    void showWait(const std::string& n) override { log.push_back("wait " + n); }
    void hideWait() override { log.push_back("hide wait"); }
    void setRetryMark(bool s) override { log.push_back(s ? "mark *" : "mark off"); }
    void closeLink() override { log.push_back("close"); }
    bool openLink(const std::string& n) override {
        log.push_back("open " + n);
        return known;
    }
    void entryState(const std::string& n, EntryState s) override {
        // Indexed by the enum's integer value, so this table must follow the declaration order of
        // EntryState.
        static const char* names[] = {"not connected", "connecting", "connected", "error", "unpaired"};
        log.push_back(n + " " + names[static_cast<int>(s)]);
    }
    void connected(const std::string& f, const std::string& s) override {
        log.push_back("connected " + f + " / " + s);
    }
    void disconnected(const std::string& f) override { log.push_back("disconnected " + f); }
    void connectError(const std::string& m) override { log.push_back("error event " + m); }
    void alert(ConnectionAlert a) override {
        log.push_back(a == ConnectionAlert::NoData ? "alert no data" : "alert not found");
    }
    bool needsRadio(const std::string&) const override { return radioNeeded; }

    std::vector<std::string> take() {
        auto out = std::move(log);
        // A moved-from vector has a valid but unspecified state, so clearing it makes the next log
        // start empty.
        log.clear();
        return out;
    }
};

using Lines = std::vector<std::string>;

class Machine : public ::testing::Test {
protected:
    Recorder sink;
    // Built from a reference to sink; declaring sink first makes sure it exists before the machine
    // is constructed.
    ConnectionMachine m{sink};
};

// Trace: a connect at 0 sets the open for 500. The open at 600 sets a data deadline of 1600. Data
// at 1599, one millisecond early, confirms the link, and the second name is derived as 52-0567.
TEST_F(Machine, FirstDataConfirmsTheLink) {
    m.connect("QK52-0567", true, 0);
    EXPECT_EQ(sink.take(), (Lines{"mark off", "wait QK52-0567", "close"}));
    m.tick(499);
    EXPECT_TRUE(sink.take().empty()); // the link opens only after the pause
    EXPECT_EQ(m.nextDeadline(), 500);
    m.tick(500);
    EXPECT_EQ(sink.take(), (Lines{"QK52-0567 connecting", "open QK52-0567"}));
    m.portOpened(600);
    EXPECT_TRUE(m.possiblyConnect());
    EXPECT_EQ(m.nextDeadline(), 1600);
    m.dataReceived(1599);
    EXPECT_EQ(sink.take(), (Lines{"hide wait", "QK52-0567 connected", "connected QK52-0567 / 52-0567"}));
    EXPECT_EQ(m.nextDeadline(), std::nullopt);
    m.tick(5000);
    EXPECT_TRUE(sink.take().empty());
    // Later chunks change nothing here.
    m.dataReceived(5001);
    EXPECT_TRUE(sink.take().empty());
    EXPECT_EQ(m.phase(), ConnectionMachine::Phase::Connected);
}

// The open at 500 sets a deadline of 1500, and silence then starts the retry with its mark and a
// new pause until 2000. A second silence, at 3000, is final.
TEST_F(Machine, SilentAnalyserRetriedOnceThenAlert) {
    m.connect("QK52-0567", true, 0);
    m.tick(500);
    m.portOpened(500);
    sink.take();
    m.tick(1499);
    EXPECT_TRUE(sink.take().empty());
    m.tick(1500); // 1 s without data: the second attempt
    EXPECT_EQ(sink.take(), (Lines{"mark *", "wait QK52-0567", "close"}));
    EXPECT_TRUE(m.firstError());
    m.tick(2000);
    EXPECT_EQ(sink.take(), (Lines{"QK52-0567 connecting", "open QK52-0567"}));
    m.portOpened(2000);
    m.tick(3000); // and again nothing: final
    EXPECT_EQ(sink.take(), (Lines{"alert no data", "hide wait", "close", "QK52-0567 error"}));
    EXPECT_EQ(m.nextDeadline(), std::nullopt);
}

// A port error before any data marks the entry as failed and retries at once. The second error
// ends with an alert and passes the error text on.
TEST_F(Machine, SwitchedOffAnalyserRetriedOnceThenNotFound) {
    m.connect("QK52-0567", true, 0);
    m.tick(500);
    sink.take();
    m.portError("host is down", 700);
    EXPECT_EQ(sink.take(), (Lines{"QK52-0567 error", "mark *", "wait QK52-0567", "close"}));
    m.tick(1200);
    sink.take();
    m.portError("host is down", 1300);
    EXPECT_EQ(sink.take(),
              (Lines{"QK52-0567 error", "hide wait", "alert not found", "error event host is down"}));
    EXPECT_EQ(m.nextDeadline(), std::nullopt);
}

// Once a retry has succeeded, a later loss counts as a second failure and goes straight to the
// alert. A manual connect resets the count, so its first failure shows the retry mark again, right
// after the entry's error line.
TEST_F(Machine, ManualConnectStartsTheRetryCountAfresh) {
    m.connect("A1", true, 0);
    m.tick(500);
    m.portError("x", 500); // first failure
    m.tick(1000);
    m.portOpened(1000);
    m.dataReceived(1100); // the retry worked
    sink.take();
    // The link later fails during a run: an attempt of this connection has already failed.
    m.portError("lost", 9000);
    EXPECT_EQ(sink.take(), (Lines{"A1 error", "hide wait", "alert not found", "error event lost"}));
    // A manual connect gets its own retry again.
    m.connect("A1", true, 10000);
    m.tick(10500);
    sink.take();
    m.portError("x", 10600);
    EXPECT_EQ(sink.take()[1], "mark *");
}

// With no earlier failure, losing a working link gets one reconnect, and the original attempt
// pattern repeats.
TEST_F(Machine, FailureDuringRunReconnectsOnce) {
    m.connect("A1", true, 0);
    m.tick(500);
    m.portOpened(500);
    m.dataReceived(600);
    sink.take();
    m.portError("lost", 5000);
    EXPECT_EQ(sink.take(), (Lines{"A1 error", "mark *", "wait A1", "close"}));
    m.tick(5500);
    m.portOpened(5500);
    m.dataReceived(5600);
    EXPECT_EQ(sink.take(),
              (Lines{"A1 connecting", "open A1", "hide wait", "A1 connected", "connected A1 / 1"}));
}

// After a close the machine keeps no deadline. disconnect sets the active name and closes the
// link, and a late error afterwards produces no requests.
TEST_F(Machine, ClosedLinkAndDisconnect) {
    m.connect("A1", true, 0);
    m.tick(500);
    m.portOpened(500);
    m.dataReceived(600);
    sink.take();
    m.portClosed();
    EXPECT_EQ(sink.take(), (Lines{"A1 not connected", "disconnected A1"}));
    EXPECT_EQ(m.nextDeadline(), std::nullopt);
    m.disconnect("B2");
    EXPECT_EQ(m.activeName(), "B2");
    EXPECT_EQ(sink.take(), (Lines{"close"}));
    m.portError("late", 700); // a closed link's late error starts nothing
    EXPECT_TRUE(sink.take().empty());
}

// When openLink returns false, the wait ends at once with a not-found alert and no deadline is
// left.
TEST_F(Machine, UnknownNameEndsTheWaitWithNotFound) {
    sink.known = false;
    m.connect("QK52-9999", true, 0);
    m.tick(500);
    auto lines = sink.take();
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[3], "QK52-9999 connecting");
    EXPECT_EQ(lines[4], "open QK52-9999");
    EXPECT_EQ(lines[5], "hide wait");
    EXPECT_EQ(lines[7], "alert not found");
    EXPECT_EQ(m.nextDeadline(), std::nullopt);
}

// With the radio off, a Bluetooth connect goes no further than clearing the mark. A name that
// needs no radio still goes ahead.
TEST_F(Machine, NoRadio) {
    m.setRadio(false);
    m.connect("QK52-0567", true, 0);
    EXPECT_EQ(sink.take(), (Lines{"mark off"}));
    EXPECT_EQ(m.nextDeadline(), std::nullopt);
    // Instruments on other links do not need the radio.
    sink.radioNeeded = false;
    m.connect("TCP 127.0.0.1:5200", true, 0);
    EXPECT_EQ(sink.take().back(), "close");
}

// An empty name falls back to the active name. With original names on, the second reported name is
// the full name rather than a number derived from it.
TEST_F(Machine, EmptyNameUsesActiveNameAndOriginalNames) {
    m.setActiveName("QK52-0567");
    m.setOriginalNames(true);
    m.connect("", true, 0);
    m.tick(500);
    m.portOpened(500);
    m.dataReceived(501);
    EXPECT_EQ(sink.take().back(), "connected QK52-0567 / QK52-0567");
}

// A new connect replaces the attempt that is waiting for data: the old open and the old deadline
// are ignored, and no error is counted.
TEST_F(Machine, ConnectWhileAwaitingDataReplacesTheAttempt) {
    m.connect("A1", true, 0);
    m.tick(500);
    m.portOpened(500);
    m.connect("B2", true, 700); // the analyst picks another one
    m.portOpened(800);          // a stale open of the old link is ignored
    m.tick(1500);               // no time-out of the old attempt
    auto lines = sink.take();
    EXPECT_EQ(lines.back(), "open B2");
    EXPECT_FALSE(m.firstError());
}

} // namespace
} // namespace kestro
