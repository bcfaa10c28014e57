#pragma once
// What one instrument operation sends: command bytes, the log lines written around them and the
// pauses of the dialogue, in order. Builders produce scripts; the transmit queue plays them.
#include <cstdint>
#include <string>
#include <vector>

namespace kestro {

struct TxItem {
    enum class Kind : std::uint8_t {
        Log,     // a line of the communication log
        Command, // the first byte of a command, sent after the 50 ms pause
        Data,    // a data byte of the current command, sent after the 50 ms pause
        Direct,  // a one-byte command written at once, without the pause
        Wait,    // a pause of `ms` before the next item
    };
    Kind kind;
    std::uint8_t byte = 0;
    int ms = 0;
    std::string text;
};

class PacketScript {
public:
    static constexpr int kBytePauseMs = 50;

    PacketScript& log(std::string text);
    PacketScript& command(std::uint8_t b);
    PacketScript& data(std::uint8_t b);
    PacketScript& data16(int v); // low byte first
    PacketScript& direct(std::uint8_t b);
    PacketScript& wait(int ms);
    PacketScript& append(const PacketScript& other);

    const std::vector<TxItem>& items() const { return items_; }
    bool empty() const { return items_.empty(); }

    // Every byte in sending order.
    std::vector<std::uint8_t> bytes() const;
    // Bytes grouped by command (the command byte and its data bytes).
    std::vector<std::vector<std::uint8_t>> commands() const;
    std::vector<std::string> logLines() const;
    // One command per line, each byte as two upper-case hex digits separated by single blanks.
    std::string hexText() const;
    // Log lines, commands and pauses interleaved, as a service listing.
    std::string listing() const;
    // Time the transmit queue needs for the script, in ms.
    long long durationMs() const;

private:
    std::vector<TxItem> items_;
};

} // namespace kestro
