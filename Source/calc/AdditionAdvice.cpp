/*
 * Proposes the volume and concentration of a standard addition for each channel from the mean
 * signals and the method. Element names are uppercased through Windows-1251 and matched against
 * kElementClasses, which picks the class's coefficients and candidate concentrations. The
 * accumulation time comes from the first stage whose name contains "НАКОПЛЕНИЕ". Chrono methods
 * instead search a table of concentration and volume products, offered only when the first element
 * is iron. adviseFromCurves fills each channel's means before advise reads Imean from them.
 */
#include "AdditionAdvice.h"

#include "SignalMeans.h"
#include "common/Cp1251.h"
#include "common/Rounding.h"
#include "method/MethodHelpers.h"

#include <cmath>

namespace kestro {
namespace {

// Latin a..z and bytes 0xE0..0xFF shift down by 32, and 0xB8 maps to 0xA8. Every other byte is
// returned unchanged.
char UpperCp1251(char ch) {
    auto c = static_cast<unsigned char>(ch);
    if (c >= 'a' && c <= 'z') return static_cast<char>(c - 32);
    if (c >= 0xE0) return static_cast<char>(c - 32); // а..я
    if (c == 0xB8) return static_cast<char>(0xA8);   // ё
    return ch;
}

// Candidate concentrations, tried from first to last. The element class's rangeSet chooses the
// row.
constexpr double kRanges[2][5] = {{100, 100, 10, 1, 0.1}, {100, 10, 5, 1, 0.1}};
constexpr double kMinVolume = 0.02; // ml, the smallest dose of the pipette

} // namespace

std::string UpperCaseRu(std::string_view utf8) {
    std::string bytes = Utf8ToCp1251(utf8);
    for (char& c : bytes)
        c = UpperCp1251(c);
    return Cp1251ToUtf8(bytes);
}

int ClassifyElement(std::string_view name) {
    const std::string upper = UpperCaseRu(name);
    // Classes are scanned from the last down to row 1, so a later class wins when several keys
    // occur in the name. Row 0 is the fallback when none matches.
    for (int row = static_cast<int>(kElementClasses.size()) - 1; row >= 1; --row)
        if (upper.find(kElementClasses[row].key) != std::string::npos) return row;
    return 0;
}

int AccumulationTimeOf(const TMethodRec& m) {
    for (int i = 0; i < kEtapSlots; ++i)
        if (UpperCaseRu(m.Etaps[i].Name.str()).find("НАКОПЛЕНИЕ") != std::string::npos) return m.Etaps[i].T;
    // Returns 10 when no stage name contains the word.
    return 10;
}

AdditionProposal AdviseAddition(double x, int accumulationTime, std::string_view elementName) {
    const ElementClass& cls = kElementClasses[static_cast<std::size_t>(ClassifyElement(elementName))];
    const double* candidates = kRanges[cls.rangeSet];
    // No signal (or a negative one) gives no advice: volume 0 at the last candidate, as for zero.
    if (!(x > 0)) return {0, candidates[4]};
    // A stage with a zero or negative duration would give no or a negative amount.
    const int t = accumulationTime > 0 ? accumulationTime : 10;
    // For example, x = 500, t = 10 and k1·k2 = 1 give a target of 50. The first candidate, 100,
    // already gives r = 0.5, which rounds to 25 doses, or 0.5 ml. That exceeds 0.1, so it becomes
    // 0.05 ml at 1000.
    const double target = x / t * cls.k1 * cls.k2;
    double C = candidates[0], r = 0;
    // The first candidate needing at least one minimum dose is taken. If none does, the last
    // candidate and its small r remain.
    for (int k = 0; k < 5; ++k) {
        C = candidates[k];
        r = target / C;
        if (r >= kMinVolume) break;
    }
    double V = RoundHalfEvenToDouble(r / kMinVolume) * kMinVolume;
    if (V > 0 && V < kMinVolume) V = kMinVolume;
    // A positive r under half a dose rounds to 0 and is raised to one dose.
    if (V == 0) V = kMinVolume; // x > 0 here
    if (V > 0.1) {
        // A large volume would dilute the sample: a tenth of it at ten times the concentration.
        V = RoundHalfEvenToDouble(V * 10) / 100;
        C *= 10;
    }
    return {V, C};
}

std::optional<ChronoAdvice> AdviseChronoAddition(const ChannelCalcData& d, bool firstElementIsIron) {
    if (!firstElementIsIron) return std::nullopt;
    static constexpr double P[4] = {0.1, 1, 10, 100};
    static constexpr double Q[5] = {1e-5, 2e-5, 3e-5, 4e-5, 5e-5};
    ChronoAdvice a;
    // The difference between Imean rows 2 and 0 in the first column. Its sign is dropped when e is
    // computed.
    a.d = d.Imean[2][0] - d.Imean[0][0];
    const double e = 0.01 * (std::fabs(a.d) * 333 * 0.001);
    // A zero e would divide by zero in the table, so no advice is given. A non-finite e is refused
    // likewise.
    if (e == 0 || !std::isfinite(e)) return std::nullopt;
    int bestRow = 0, bestCol = 0;
    double bestValue = 0;
    for (int p = 0; p < 4; ++p) {
        int rowCol = 0;
        for (int q = 0; q < 5; ++q) {
            // Each cell is |1 − P·Q/e| rounded to two decimals, the relative distance of the
            // product P·Q from e.
            a.table[p][q] = RoundHalfEvenToDouble(std::fabs(1 - P[p] * Q[q] / e) * 100) / 100;
            if (a.table[p][q] < a.table[p][rowCol]) rowCol = q; // the first of equal values stays
        }
        const double rowMin = a.table[p][rowCol];
        // Within a row the first minimum is kept. Across rows, <= lets a later row with an equal
        // minimum replace an earlier one.
        if (p == 0 || rowMin <= bestValue) { // the last of equal rows wins
            bestValue = rowMin;
            bestRow = p;
            bestCol = rowCol;
        }
    }
    // The chosen Q times 1000 becomes the volume and P the concentration. For example, Q = 2e-5
    // and P = 10 give {0.02, 10}.
    a.proposal = {Q[bestCol] * 1000, P[bestRow]};
    return a;
}

std::array<AdvicePerChannel, 3> AdditionAdvisor::advise(const TMethodRec& m,
                                                        const std::array<const ChannelCalcData*, 3>& ch,
                                                        const std::array<int, 3>& markers) {
    std::array<AdvicePerChannel, 3> out;
    if (IsChronoMethod(m)) {
        const bool iron = FirstElementIs(m, "fe");
        for (int c = 0; c < 3; ++c) {
            // Only the first slot of a channel receives a chrono proposal.
            if (auto a = AdviseChronoAddition(*ch[c], iron)) out[c].slots[0] = a->proposal;
        }
        return out;
    }
    AccumulationTime = AccumulationTimeOf(m);
    if (AccumulationTime <= 0) AccumulationTime = 10;
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < markers[c] && i < kPeakSlots; ++i)
            out[c].slots[i] = AdviseAddition(ch[c]->Imean[2][i], AccumulationTime, m.Elements[i].Name.str());
    return out;
}

std::array<AdvicePerChannel, 3>
AdditionAdvisor::adviseFromCurves(const TMethodRec& m, const std::array<ChannelCalcData*, 3>& ch,
                                  const std::array<const ChannelPeaks*, 3>& peaks,
                                  const std::array<int, 3>& markers, bool useMeanCurve) {
    for (std::size_t c = 0; c < 3; ++c) {
        // Means are computed for all three channels before any advice is given, using the chrono
        // variant for chrono methods.
        if (IsChronoMethod(m))
            CalcMeansChrono(*ch[c], *peaks[c]);
        else
            CalcMeans(*ch[c], *peaks[c], markers[c], useMeanCurve);
    }
    return advise(m, {ch[0], ch[1], ch[2]}, markers);
}

} // namespace kestro
