#pragma once
// The simulator's own control interface (never reached through the instrument protocol): one
// text command per line, as typed on the command line or sent to the control socket.
//
//   kind 0..3 | blank | standard | sample | addition   fill the cells for that measurement kind
//   truth Zn=0.05,Cd=0.005       concentrations in the original sample (mg/l or mg/kg)
//   sample VALC,VMNT,MAS         aliquot ml, mineralisate ml, sample ml or g
//   vadd Zn=0.05,...  cadd Zn=10,...  vstd 0.05  cstd Zn=10,...  contamination 0.005
//   cell A|B|C Zn=0.5,...        element masses (µg) in one cell
//   element NAME POTENTIAL [SENSITIVITY]
//   noise SIGMA  (µA, 0 = exact)   seed N
//   fault silent N | dropbb on|off | drop P | corrupt P | close N | clear
//   verify 1|2|3 | off           the solutions of a verification point (off: the default analysis)
//   faulty A|B|C | off           a faulty channel: its electrode loses sensitivity before the addition
//   status
#include "Scenario.h"
#include "SimInstrument.h"

#include <array>
#include <string>
#include <string_view>

namespace kestro::sim {

class SimControl {
public:
    explicit SimControl(SimInstrument& inst);

    Scenario& scenario() { return scenario_; }
    Kind kind() const { return kind_; }
    // Fills the three cells with what the preparation of that kind puts there.
    void applyKind(Kind kind);

    // Runs one command; the answer starts with "ok" or "error:".
    std::string execute(std::string_view line);
    std::string status() const;

    // The verification point whose solutions the cells hold; 0 for an ordinary analysis.
    int verificationPoint() const { return verificationPoint_; }
    // The faulty channel 0..2, or -1.
    int faultyCell() const { return faultyCell_; }
    // What the faulty channel's electrode keeps of its sensitivity for the addition.
    static constexpr double kFaultyAdditionResponse = 0.6;

private:
    void setVerification(int point);

    SimInstrument& inst_;
    Scenario scenario_ = Scenario::Default();
    Kind kind_ = kSample;
    int verificationPoint_ = 0;
    int faultyCell_ = -1;
    std::array<double, Chemistry::kCells> cellSensitivity_{};
    ElementInfo cadmium_{};
};

} // namespace kestro::sim
