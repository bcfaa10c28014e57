#pragma once
// Packet sequences of every instrument operation: bytes and log lines, no timing decisions
// beyond the fixed pauses of the dialogue.
#include "PacketScript.h"
#include "ProtocolCodes.h"
#include "SweepParams.h"
#include "method/ExtraSettings.h"
#include "method/MethodRec.h"

namespace kestro {

// What the packet builders read besides the method record.
struct ProtocolContext {
    const TMethodRec& m;
    const ExtraSettings& extra;
    bool expGas = false;
};

// ControlDevice: the control byte with its two log lines.
PacketScript ControlPackets(std::uint8_t controlByte);
// cmSetPWM with its two log lines.
PacketScript ShakerPackets(int level);

// Preparatory stage k: control byte from the stage, shaker level, one- or two-potential command.
PacketScript StagePackets(const ProtocolContext& c, int k);

// Sweep of slot `slot`: the preamble (500 ms pause, integration time, shaker, control byte) and
// the sweep command (or cmVConst for chronoamperometry). Throws SweepRefused.
PacketScript SweepPackets(const ProtocolContext& c, int slot, bool reversePass, SweepParams* out = nullptr);
// The hold at the end potential after a sweep, `points` frames long.
PacketScript HoldPackets(const TMethodRec& m, const SweepParams& p, int points);

// Washing with WashE and WashTime, and its end.
PacketScript WashPackets(const ProtocolContext& c);
PacketScript WashEndPackets(const ProtocolContext& c);

struct PrepareSettings {
    int channel = 0; // 0 = A, 1 = B, 2 = C
    double currentMa = 0;
    int seconds = 0;
    int level = 1;
    bool stir = false;
    bool threeElectrodes = false;
};
PacketScript PreparePackets(const PrepareSettings& s, int gasMode, bool expGas);
// Ending or interrupting a preparation.
PacketScript PrepareStopPackets();

// "Возврат в исходное состояние": $81 $05.
PacketScript ReturnPackets();
// Start of a measurement: return to the initial state and reset ($81 $05 $80).
PacketScript RunStartPackets();
// Stop: "Сброс прибора: cmReset[80]", $81 $05 $80.
PacketScript StopPackets();

// "О приборе": the request for the instrument's information text.
PacketScript InfoPackets();
// The head commands, written at once without a log line.
PacketScript LidUpPacket();
PacketScript LidDownPacket();

} // namespace kestro
