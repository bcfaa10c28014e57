#pragma once
// How a simulator behind TCP or a pseudo-terminal tells the workstation that it is one and how
// fast its clock runs, so that the byte pacing and the waits of the dialogue may follow that
// clock as they do for the built-in simulator.
//
// The simulator sends one line before anything else on a new connection:
//     "\x16KESTRO SIMULATOR CLOCK=<rate>\n"   (rate: decimal digits with an optional fraction)
// A real instrument greets with "^" and never sends this line, so the line is only taken when it
// is the very first thing received, whole and well formed, with a rate in (0, 1000]. Anything
// else (no line, a different first byte, a malformed, over-long or out-of-range line) leaves the
// clock at real time, and every received byte goes on to the frame parser unchanged.
#include <cstddef>
#include <string>
#include <string_view>

namespace kestro {

inline constexpr std::string_view kSimulatorClockPrefix = "\x16KESTRO SIMULATOR CLOCK=";
// The longest line taken, the newline included.
inline constexpr std::size_t kSimulatorClockMaxLine = kSimulatorClockPrefix.size() + 24;
// The fastest clock a simulator may announce.
inline constexpr double kSimulatorClockMaxRate = 1000.0;

// The line a simulator running at `rate` times real time sends first.
std::string SimulatorClockLine(double rate);

// The receiving side: fed with the chunks of one connection, from its first byte.
class SimulatorClockListener {
public:
    // A new connection: nothing received yet, real time.
    void reset();
    // Takes a received chunk; returns the bytes for the frame parser (held back only while they
    // may still be the start of the line; the line itself is never passed on when taken).
    std::string feed(std::string_view chunk);
    // The line did not come whole in time: the held bytes are not it; returns them.
    std::string giveUp();

    // True while received bytes are held back.
    bool deciding() const { return state_ == State::Deciding && !held_.empty(); }
    // True when the peer announced itself as a simulator.
    bool announced() const { return state_ == State::Announced; }
    // Instrument seconds per real second: the announced rate (never below 1), else 1.
    double rate() const { return rate_; }

private:
    enum class State { Deciding, Plain, Announced };
    std::string decide();

    State state_ = State::Deciding;
    std::string held_;
    double rate_ = 1.0;
};

// The rate of a line without its prefix and newline ("20", "2.5"); 0 when it is not a well-formed
// rate in (0, kSimulatorClockMaxRate].
double ParseSimulatorClockRate(std::string_view text);

} // namespace kestro
