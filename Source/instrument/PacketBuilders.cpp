/*
 * Builds PacketScripts (log lines, command and data bytes, pauses) for each instrument operation.
 * Larger scripts are composed from ControlPackets and ShakerPackets with append. 16-bit values go
 * out through data16, logged with HexLoHi. The stage, sweep and wash control bytes come from
 * ControlByte, with the gas mode and expGas of the ProtocolContext.
 */
#include "PacketBuilders.h"

#include "common/GeneralFormat.h"

namespace kestro {
namespace {

// Any command other than the three named falls back to the SQW log text.
std::string SweepSuffix(std::uint8_t cmd) {
    switch (cmd) {
    case cmANALdo:
        return "(8 байт): cmANALdo[$90]";
    case cmDCTdo:
        return "(8 байт): cmDCTdo[$87]";
    case cmDPNdo:
        return "(10 байт): cmDPNdo[$88]";
    default:
        return "(10 байт): cmSQWdo[$89]";
    }
}

} // namespace

PacketScript ControlPackets(std::uint8_t controlByte) {
    PacketScript s;
    s.log("Пакет ячейки (1 байт): cmControl[$81]");
    s.log("  Данные ячейки (1 байт): $" + Hex2(controlByte));
    // The control byte follows cmControl directly in the same chain.
    s.command(cmControl).data(controlByte);
    return s;
}

PacketScript ShakerPackets(int level) {
    PacketScript s;
    // The log shows the byte ShakerByte maps the level to, not the level itself.
    std::uint8_t b = ShakerByte(level);
    s.log("Пакет значения вибрации (1 байт): cmSetPWM[$97]");
    s.command(cmSetPWM);
    s.log("  Данные пакета: $" + Hex2(b));
    s.data(b);
    return s;
}

PacketScript StagePackets(const ProtocolContext& c, int k) {
    const TEtapRec& e = c.m.Etaps[k];
    // Script order: control byte from the stage's flags, shaker, potential command, then its data.
    PacketScript s = ControlPackets(ControlByte(StageControlFlags(c.m, k), c.extra.GasMode, c.expGas));
    s.append(ShakerPackets(e.VibrLevel));
    const int e1 = getE(e.E1);
    // E2 above kNoPotential selects the two-potential command. Its code follows the first
    // potential, and the duration T goes out unconverted while potentials pass through getE.
    const bool two = e.E2 > kNoPotential;
    if (two)
        s.log("Пакет 2-х потенциалов (4 байта[2xLo,Hi]): cmV2Tdo[$86]");
    else
        s.log("Пакет 1-го потенциала (2 байта[Lo,Hi]): cmVTdo[$85]");
    s.command(two ? cmV2Tdo : cmVTdo);
    s.log("Данные потенциала 1: $" + HexLoHi(e1));
    s.data16(e1);
    if (two) {
        const int e2 = getE(e.E2);
        s.log("Данные потенциала 2: $" + HexLoHi(e2));
        s.data16(e2);
    }
    s.log("Данные длительности: $" + HexLoHi(e.T));
    s.data16(e.T);
    return s;
}

PacketScript SweepPackets(const ProtocolContext& c, int slot, bool reversePass, SweepParams* out) {
    // When out is given, it receives the same parameters the packets are built from.
    const SweepParams p = ComputeSweepParams(c.m, slot, reversePass);
    if (out) *out = p;
    PacketScript s;
    s.log("-->Пакеты развёртки");
    s.wait(500);
    // Chronoamperometry (LV) sends no integration time; the other techniques send TiByte and then
    // pause 100 ms.
    if (p.technique != Technique::LV) {
        s.log("Пакет времени интегрирования (1 байт): cmSetTi[$84]");
        s.command(cmSetTi);
        s.log("  Данные времени интегрирования (1 байт): $" + Hex2(p.TiByte));
        s.data(p.TiByte);
        s.wait(100);
    }
    if (c.extra.SweepVibrOn) s.append(ShakerPackets(c.extra.SweepVibrLevel));
    // Sweep flags come from the extra settings and the method, not from a stage: vibration, three
    // electrodes when Aux is non-zero, and the high range from MeasScale. No gas request is set.
    ControlFlags f;
    f.vibration = c.extra.SweepVibrOn;
    f.threeElectrodes = c.m.Aux != 0;
    f.highRange = c.m.MeasScale;
    s.append(ControlPackets(ControlByte(f, c.extra.GasMode, c.expGas)));

    // LV ends after cmVConst with only the start code; no step, timing or point count is sent.
    if (p.technique == Technique::LV) {
        s.log("Пакет развертки (2 байта): cmVConst[$95]");
        s.command(cmVConst);
        s.log("  Данные развёртки: (" + FormatGeneral(c.m.Sweeps[slot].Es, 4) + "), $" +
              HexLoHi(p.StartCode));
        s.data16(p.StartCode);
        return s;
    }
    s.log("Пакет развёртки " + SweepSuffix(p.command));
    s.command(p.command);
    s.log("  Данные развёртки: $" + HexLoHi(p.StartCode));
    s.data16(p.StartCode);
    s.log("Данные шага dE: $" + HexLoHi(p.StepCode));
    s.data16(p.StepCode);
    // Tx and Dly are cut to one byte each, and NPoints goes out as a 16-bit word.
    s.log("Данные Tx: $" + Hex2(static_cast<unsigned>(p.Tx)));
    s.data(static_cast<std::uint8_t>(p.Tx));
    s.log("Данные Dly: $" + Hex2(static_cast<unsigned>(p.Dly)));
    s.data(static_cast<std::uint8_t>(p.Dly));
    s.log("Данные NPoints: $" + HexLoHi(p.NPoints));
    s.data16(p.NPoints);
    // When hasPulse() holds, EpCode follows NPoints without a value in its log line.
    if (p.hasPulse()) {
        s.log("Дополнительные данные развёртки");
        s.data16(p.EpCode);
    }
    return s;
}

PacketScript HoldPackets(const TMethodRec& m, const SweepParams& p, int points) {
    // The hold's control byte is built here: idle, plus 0x10 with Aux and 0x08 with MeasScale. It
    // has no vibration or gas bits.
    std::uint8_t control = kControlIdle;
    if (m.Aux != 0) control |= 0x10;
    if (m.MeasScale != 0) control |= 0x08;
    PacketScript s;
    s.log("Останов потенциала");
    s.command(cmControl).data(control);
    // Reuses the sweep command, with cmANALdo replaced by cmDCTdo. It starts at EndCode, and two
    // zero bytes sit where SweepPackets puts the step.
    s.command(p.command == cmANALdo ? static_cast<std::uint8_t>(cmDCTdo) : p.command);
    s.data16(p.EndCode).data(0).data(0);
    s.data(static_cast<std::uint8_t>(p.Tx)).data(static_cast<std::uint8_t>(p.Dly));
    s.data16(points);
    if (p.hasPulse()) s.data16(p.EpCode);
    return s;
}

PacketScript WashPackets(const ProtocolContext& c) {
    PacketScript s;
    // The shaker packet goes out only for a positive WashVibr level.
    if (c.extra.WashVibr > 0) {
        s.log("-- ВКЛЮЧЕНИЕ ВИБРАЦИИ --");
        s.append(ShakerPackets(c.extra.WashVibr));
    }
    ControlFlags f;
    f.vibration = c.extra.WashVibr != 0;
    // A gas request is set for any gas mode other than kGasNone.
    f.gasRequest = c.extra.GasMode != kGasNone;
    s.append(ControlPackets(ControlByte(f, c.extra.GasMode, c.expGas)));
    const int e = getE(c.m.WashE);
    const int t = c.extra.WashTime;
    s.log("Пакет отмывки (4 байта): cmCleaner[94]");
    // The potential (through getE) and WashTime (raw) follow cmCleaner as two 16-bit words, logged
    // after the bytes.
    s.command(cmCleaner).data16(e).data16(t);
    s.log("  Данные пакета ($): " + HexLoHi(e) + ", " + HexLoHi(t));
    return s;
}

PacketScript WashEndPackets(const ProtocolContext& c) {
    PacketScript s;
    s.log("-- ВЫКЛЮЧЕНИЕ ВИБРАЦИИ --");
    s.log("Сброс прибора: cmReset[80]");
    // The control byte has every flag cleared and is followed by cmReset.
    s.append(ControlPackets(ControlByte(ControlFlags{}, c.extra.GasMode, c.expGas)));
    s.command(cmReset);
    return s;
}

PacketScript PreparePackets(const PrepareSettings& p, int gasMode, bool expGas) {
    ControlFlags f;
    f.vibration = p.stir;
    f.threeElectrodes = p.threeElectrodes;
    PacketScript s = ControlPackets(ControlByte(f, gasMode, expGas));
    s.append(ShakerPackets(p.level));
    // The channel is clamped to 0..2 (5 gives 2, -1 gives 0) and added to cmPrepare to select the
    // command.
    const int ch = p.channel < 0 ? 0 : (p.channel > 2 ? 2 : p.channel);
    s.command(static_cast<std::uint8_t>(cmPrepare + ch));
    // The current goes through PrepareCurrentCode; the seconds are sent raw.
    s.data16(PrepareCurrentCode(p.currentMa));
    s.data16(p.seconds);
    return s;
}

PacketScript PrepareStopPackets() {
    PacketScript s;
    s.command(cmReset);
    return s;
}

PacketScript ReturnPackets() {
    PacketScript s;
    s.log("Возврат в исходное состояние");
    s.command(cmControl).data(kControlIdle);
    return s;
}

PacketScript RunStartPackets() {
    // Same bytes as ReturnPackets, followed by cmReset.
    PacketScript s = ReturnPackets();
    s.command(cmReset);
    return s;
}

PacketScript StopPackets() {
    PacketScript s;
    s.log("Сброс прибора: cmReset[80]");
    s.command(cmControl).data(kControlIdle);
    s.command(cmReset);
    return s;
}

PacketScript InfoPackets() {
    PacketScript s;
    s.log("Запрос сведений о приборе: cmInfo[$93]");
    s.command(cmInfo);
    return s;
}
PacketScript LidUpPacket() {
    PacketScript s;
    // Lid commands use direct() rather than command(), with no log line.
    s.direct(cmLidUp);
    return s;
}
PacketScript LidDownPacket() {
    PacketScript s;
    s.direct(cmLidDown);
    return s;
}

} // namespace kestro
