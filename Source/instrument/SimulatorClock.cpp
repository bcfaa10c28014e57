/*
 * Writes and reads the simulator's clock line and, on the receiving side, decides from the first
 * bytes of a connection whether that line came. The listener starts in Deciding and holds bytes
 * while they still match the prefix. decide() either takes a whole, well-formed line, switching to
 * Announced and returning what followed it, or gives up, switching to Plain and returning
 * everything held. After the decision, feed passes chunks straight through; reset starts over for
 * a new connection.
 */
#include "SimulatorClock.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

namespace kestro {

std::string SimulatorClockLine(double rate) {
    // Six decimals, trailing zeros dropped: "20", "2.5", "0.125".
    char buf[32];
    // If to_chars fails, the line announces rate 1. Example: 2.5 prints as "2.500000" and is
    // trimmed to "2.5"; 20 prints as "20.000000" and is trimmed to "20".
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, rate, std::chars_format::fixed, 6);
    std::string text = ec == std::errc() ? std::string(buf, end) : std::string("1");
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
    }
    return std::string(kSimulatorClockPrefix) + text + "\n";
}

double ParseSimulatorClockRate(std::string_view text) {
    // Digits, then optionally "." and digits: no sign, exponent, spaces, "inf" or "nan".
    const std::size_t dot = text.find('.');
    const std::string_view whole = text.substr(0, dot);
    const std::string_view fraction = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    auto digits = [](std::string_view s) {
        return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // Rejects an empty text, a sign, ".5" and "5." before from_chars sees them.
    if (!digits(whole) || (dot != std::string_view::npos && !digits(fraction))) return 0;
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed);
    // A rate that parses but is 0 or above kSimulatorClockMaxRate returns 0, like a malformed one.
    if (ec != std::errc() || end != text.data() + text.size()) return 0;
    return (std::isfinite(v) && v > 0 && v <= kSimulatorClockMaxRate) ? v : 0;
}

void SimulatorClockListener::reset() {
    state_ = State::Deciding;
    held_.clear();
    rate_ = 1.0;
}

std::string SimulatorClockListener::feed(std::string_view chunk) {
    if (state_ != State::Deciding) return std::string(chunk);
    held_.append(chunk);
    return decide();
}

std::string SimulatorClockListener::giveUp() {
    if (state_ != State::Deciding) return {};
    state_ = State::Plain;
    return std::exchange(held_, {});
}

std::string SimulatorClockListener::decide() {
    const std::string_view prefix = kSimulatorClockPrefix;
    // Only the bytes that have arrived are compared, so a chunk cut inside the prefix keeps the
    // decision open.
    const std::size_t compared = std::min(held_.size(), prefix.size());
    if (held_.compare(0, compared, prefix, 0, compared) != 0) return giveUp(); // not the line
    const std::size_t newline = held_.find('\n', prefix.size());
    if (newline == std::string::npos) {
        // The line may still be coming; a longer one is not ours.
        return held_.size() < kSimulatorClockMaxLine ? std::string() : giveUp();
    }
    // newline + 1 is the line's length including its newline.
    if (newline + 1 > kSimulatorClockMaxLine) return giveUp();
    const double rate =
        ParseSimulatorClockRate(std::string_view(held_).substr(prefix.size(), newline - prefix.size()));
    if (rate == 0) return giveUp(); // malformed or out of range: passed on like any other bytes
    state_ = State::Announced;
    // A rate in (0, 1) still counts as announced, but the clock stays at real time.
    rate_ = std::max(1.0, rate);
    // Bytes after the newline arrived together with the line and go on to the parser.
    std::string rest = held_.substr(newline + 1);
    held_.clear();
    return rest;
}

} // namespace kestro
