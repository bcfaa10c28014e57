#pragma once
// What the instrument can sweep: the potential range, the scan-rate window that the integration
// time and the point count allow, the pulse width and the square-wave frequency. One function
// decides for the method editor, `kestro method build` and `kestro method check`; it says which
// rule failed, the allowed range and the corrected scan rate, and the exact message to show.
#include "MethodRec.h"

#include <string>
#include <vector>

// Marks a text for translation in the core, which knows nothing of Qt; the windows translate
// it with the context given (lupdate -tr-function-alias QT_TRANSLATE_NOOP+=KESTRO_TR_NOOP).
#define KESTRO_TR_NOOP(context, text) text

namespace kestro {

// The parameters of one sweep slot as numbers, before they are stored in the record.
struct SweepInput {
    int technique = 0;
    int Ti = 20;         // integration time, ms
    double Es = 0;       // V (chronoamperometry: the potential)
    double Ee = 0;       // V
    long long W = 0;     // mV/s (chronoamperometry: the duration, s)
    long long step = 2;  // TAST, DPP: step dE, mV; SQW: pulse amplitude Ep, mV (0 counts as 1)
    long long delay = 0; // TAST: measuring delay, ms; DPP: pulse width Tp, ms
    long long pulse = 0; // DPP: pulse amplitude Ep, mV
    double F = 0;        // SQW: frequency, Hz
};

enum class SweepRule {
    Passed,
    PotentialRange,   // |Es| or |Ee| above 3 V
    SameEnds,         // Es = Ee: nothing to sweep
    ValueRange,       // a value outside what its field or the packet can carry
    ScanRate,         // W outside the window of the integration time and the point count
    PulseWidth,       // DPP: Tp below Ti
    SquareWaveWidth,  // SQW: round(500 / F) below Ti
    SquareWaveWhole,  // SQW: F not a whole number of Hz above 0
    SquareWaveMaxFreq // SQW: F above 75 Hz
};

// Rows of the editor's sweep grid.
enum SweepRow { kRowEs = 0, kRowEe = 1, kRowW = 2, kRowStep = 3, kRowTime = 4, kRowPulse = 5 };

struct SweepVerdict {
    SweepRule rule = SweepRule::Passed;
    int row = -1; // the grid row to go to
    bool rateChecked = false;
    int points = 0;     // N of the scan-rate window (techniques 0..2)
    long long wMin = 0; // the allowed scan rate, mV/s
    long long wMax = 0;
    long long W = 0; // the scan rate, set to the nearer limit when ScanRate failed
    int stepAmp = 0; // StepAmp as stored (0 counted as 1)
    // ValueRange: the caption of the row, the record field, the value and the allowed range
    std::string field;
    std::string key;
    long long value = 0;
    long long lo = 0, hi = 0;

    bool passed() const { return rule == SweepRule::Passed; }
};

SweepVerdict CheckSweep(const SweepInput& in);

// The sweep of a record's slot, with TimeFreq, StepAmp and PulseAmp read for its technique.
SweepInput SweepInputOf(const TSweepRec& s, int Ti);

struct SlotVerdict {
    int slot = 0; // 0..3
    SweepInput input;
    SweepVerdict verdict;
};
// Every slot of the record in use (Active = 1), checked with the record's integration time.
std::vector<SlotVerdict> CheckMethodSweeps(const TMethodRec& m);

// The message shown for a failed rule: a translatable template ("%1", "%2", ... for the numbers
// of SweepMessageArgs) in the context "SweepLimits", and the filled text.
const char* SweepMessageTemplate(SweepRule rule, int technique);
std::vector<std::string> SweepMessageArgs(const SweepVerdict& v);
std::string SweepMessage(const SweepVerdict& v, int technique);
// One line for the command line: the rule with the values and the allowed range.
std::string SweepRuleLine(const SweepVerdict& v, const SweepInput& in);

// The rule's name in the command line's JSON ("ScanRate", ...).
const char* SweepRuleName(SweepRule rule);

// The captions of the sweep grid rows for a technique (3, 5, 6, 5 and 2 rows).
std::vector<const char*> SweepRowCaptions(int technique);
// The editor captions of the techniques ("Постоянно-токовая" ...).
const char* TechniqueCaption(int technique);

// Fills "%1".."%9" of a template with the arguments in order.
std::string FillTemplate(std::string text, const std::vector<std::string>& args);

} // namespace kestro
