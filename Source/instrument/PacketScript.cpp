/*
 * Records one instrument operation as an ordered list of TxItem entries built by chained calls,
 * then renders that list in several views: the raw bytes, bytes grouped per command, the log lines
 * alone, hex text, an interleaved service listing and the transmit time. Each builder appends one
 * or two items and returns the script, so calls chain. append copies another script's items after
 * this one's. Data items carry no command byte of their own, so commands() and listing() attach
 * each one to the bytes that came before it.
 */
#include "PacketScript.h"

#include "ProtocolCodes.h"

namespace kestro {

PacketScript& PacketScript::log(std::string text) {
    items_.push_back({TxItem::Kind::Log, 0, 0, std::move(text)});
    return *this;
}
PacketScript& PacketScript::command(std::uint8_t b) {
    items_.push_back({TxItem::Kind::Command, b, 0, {}});
    return *this;
}
PacketScript& PacketScript::data(std::uint8_t b) {
    items_.push_back({TxItem::Kind::Data, b, 0, {}});
    return *this;
}
// Splits v into two Data bytes, low byte first: 0x1234 gives 34 then 12. A negative value wraps to
// 16 bits, so -1 gives FF FF.
PacketScript& PacketScript::data16(int v) {
    auto u = static_cast<unsigned>(v) & 0xFFFFu;
    data(static_cast<std::uint8_t>(u & 0xFFu));
    return data(static_cast<std::uint8_t>(u >> 8));
}
PacketScript& PacketScript::direct(std::uint8_t b) {
    items_.push_back({TxItem::Kind::Direct, b, 0, {}});
    return *this;
}
PacketScript& PacketScript::wait(int ms) {
    items_.push_back({TxItem::Kind::Wait, 0, ms, {}});
    return *this;
}
PacketScript& PacketScript::append(const PacketScript& other) {
    items_.insert(items_.end(), other.items_.begin(), other.items_.end());
    return *this;
}

// Log and Wait items carry no byte and are dropped here.
std::vector<std::uint8_t> PacketScript::bytes() const {
    std::vector<std::uint8_t> out;
    for (const auto& it : items_)
        if (it.kind == TxItem::Kind::Command || it.kind == TxItem::Kind::Data ||
            it.kind == TxItem::Kind::Direct)
            out.push_back(it.byte);
    return out;
}

// Command and Direct each open a new group. Data joins the last group, or opens one if nothing
// came before it.
std::vector<std::vector<std::uint8_t>> PacketScript::commands() const {
    std::vector<std::vector<std::uint8_t>> out;
    for (const auto& it : items_) {
        switch (it.kind) {
        case TxItem::Kind::Command:
        case TxItem::Kind::Direct:
            out.push_back({it.byte});
            break;
        case TxItem::Kind::Data:
            if (out.empty()) out.emplace_back();
            out.back().push_back(it.byte);
            break;
        default:
            break;
        }
    }
    return out;
}

std::vector<std::string> PacketScript::logLines() const {
    std::vector<std::string> out;
    for (const auto& it : items_)
        if (it.kind == TxItem::Kind::Log) out.push_back(it.text);
    return out;
}

// Joins the bytes with single blanks: {0x81, 0x05} gives "81 05".
static std::string HexLine(const std::vector<std::uint8_t>& cmd) {
    std::string s;
    for (auto b : cmd) {
        if (!s.empty()) s += ' ';
        s += Hex2(b);
    }
    return s;
}

std::string PacketScript::hexText() const {
    std::string s;
    for (const auto& c : commands())
        s += HexLine(c) + "\n";
    return s;
}

// Data bytes collect in cmd until the next Command, Direct, Log or Wait flushes them, so each
// command prints on one line. A Direct byte prints on its own line, marked as sent at once.
std::string PacketScript::listing() const {
    std::string s;
    std::vector<std::uint8_t> cmd;
    auto flush = [&] {
        if (!cmd.empty()) s += "    > " + HexLine(cmd) + "\n";
        cmd.clear();
    };
    for (const auto& it : items_) {
        switch (it.kind) {
        case TxItem::Kind::Log:
            flush();
            s += it.text + "\n";
            break;
        case TxItem::Kind::Command:
            flush();
            cmd.push_back(it.byte);
            break;
        case TxItem::Kind::Data:
            cmd.push_back(it.byte);
            break;
        case TxItem::Kind::Direct:
            flush();
            s += "    > " + Hex2(it.byte) + " (at once)\n";
            break;
        case TxItem::Kind::Wait:
            flush();
            s += "    ~ " + std::to_string(it.ms) + " ms\n";
            break;
        }
    }
    // Writes a command still open at the end of the script.
    flush();
    return s;
}

// Each Command and Data byte costs kBytePauseMs and each Wait its own length; Direct and Log add
// nothing. Example: command, data16 and wait(200) give 3*50 + 200 = 350 ms.
long long PacketScript::durationMs() const {
    long long ms = 0;
    for (const auto& it : items_) {
        if (it.kind == TxItem::Kind::Command || it.kind == TxItem::Kind::Data) ms += kBytePauseMs;
        if (it.kind == TxItem::Kind::Wait) ms += it.ms;
    }
    return ms;
}

} // namespace kestro
