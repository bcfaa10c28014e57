/*
 * Interprets one-line text commands that reconfigure the simulated instrument: scenario,
 * measurement kind, cell contents, elements, noise, faults and verification point. Scenario
 * changes end in applyKind, which rebuilds all three cells from the scenario and resets their
 * sensitivities from a baseline captured at construction. As a result, a direct "cell" edit lasts
 * only until the next such command. Failures are thrown as ScenarioError inside execute and
 * returned as a single "error: ..." line; success answers "ok" or the status line.
 */
#include "SimControl.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <vector>

namespace kestro::sim {
namespace {

double Number(const std::string& s, const std::string& what) {
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // Leading whitespace is accepted by strtod, but any trailing character rejects the text; "nan"
    // and "inf" parse yet fail the finiteness test.
    if (s.empty() || *end != '\0' || !std::isfinite(v))
        throw ScenarioError(what + " is not a number: \"" + s + "\"");
    return v;
}

double NonNegative(const std::string& s, const std::string& what) {
    double v = Number(s, what);
    if (v < 0) throw ScenarioError(what + " must not be negative");
    return v;
}

} // namespace

SimControl::SimControl(SimInstrument& inst) : inst_(inst) {
    // Capturing the baseline once keeps the faulty-cell scaling from compounding across repeated
    // applyKind calls.
    for (int n = 0; n < Chemistry::kCells; ++n)
        cellSensitivity_[static_cast<std::size_t>(n)] = inst_.chemistry().cellSensitivity(n);
    // The table's own cadmium entry is saved here so that "verify off" can restore it after a
    // verification point replaced it.
    inst_.chemistry().element("Cd", cadmium_);
    applyKind(kind_);
}

void SimControl::applyKind(Kind kind) {
    kind_ = kind;
    Chemistry& chem = inst_.chemistry();
    chem.setAllCells(scenario_.cellSolution(kind));
    for (int n = 0; n < Chemistry::kCells; ++n) {
        double s = cellSensitivity_[static_cast<std::size_t>(n)];
        // A faulty cell misbehaves only while addition cells are loaded; every other kind sees its
        // baseline sensitivity.
        if (n == faultyCell_ && kind == kAddition) s *= kFaultyAdditionResponse;
        chem.setCellSensitivity(n, s);
    }
}

void SimControl::setVerification(int point) {
    verificationPoint_ = point;
    // Switching the point replaces the whole scenario, so earlier truth, sample, standard and
    // addition edits are discarded.
    scenario_ = point == 0 ? Scenario::Default() : Scenario::Verification(point);
    inst_.chemistry().setElement("Cd", point == 0 ? cadmium_ : VerificationCadmium(point));
    applyKind(kind_);
}

std::string SimControl::status() const {
    std::ostringstream o;
    o << "ok kind " << kind_ << " noise " << inst_.noise();
    if (verificationPoint_ > 0) o << " verify " << verificationPoint_;
    // faultyCell_ is 0..2 whenever it is non-negative, which selects the letter A, B or C.
    if (faultyCell_ >= 0) o << " faulty " << "ABC"[faultyCell_];
    o << " truth";
    for (const auto& [e, c] : scenario_.truth)
        o << " " << e << "=" << c;
    o << " sample " << scenario_.Valc << "," << scenario_.Vmnt << "," << scenario_.Mas;
    for (int n = 0; n < Chemistry::kCells; ++n) {
        o << " | cell "
          << "ABC"[n];
        for (const auto& [e, m] : inst_.chemistry().solution(n))
            o << " " << e << "=" << m;
    }
    return o.str();
}

std::string SimControl::execute(std::string_view line) {
    std::istringstream in{std::string(line)};
    std::vector<std::string> w;
    // The line is split on whitespace; words beyond those a command reads are ignored.
    for (std::string s; in >> s;)
        w.push_back(s);
    if (w.empty()) return "ok";
    try {
        const std::string& cmd = w[0];
        auto arg = [&](std::size_t i) -> const std::string& {
            if (i >= w.size()) throw ScenarioError(cmd + ": missing value");
            return w[i];
        };
        if (cmd == "status") return status();
        if (cmd == "kind") {
            const std::string& k = arg(1);
            std::optional<Kind> kind = k == "blank"      ? kBlank
                                       : k == "standard" ? kStandard
                                       : k == "sample"   ? kSample
                                       : k == "addition" ? kAddition
                                                         : std::optional<Kind>{};
            // A word that is not a kind name must be numeric. For example, "kind 2" is passed to
            // KindFromNumber(2), and "kind 2.7" truncates to 2.
            if (!kind) {
                const double n = Number(k, "kind");
                // Clamping to -1..4 before the cast keeps a huge value such as 1e9 within int
                // range.
                kind = KindFromNumber(static_cast<int>(std::clamp(n, -1.0, 4.0)));
            }
            if (!kind) throw ScenarioError("kind must be 0..3");
            applyKind(*kind);
        } else if (cmd == "truth") {
            scenario_.truth = ParseAmounts(arg(1));
            applyKind(kind_);
        } else if (cmd == "sample") {
            std::istringstream v(arg(1));
            std::string a, b, c;
            // Exactly three comma-separated fields are expected. The third takes the rest of the
            // text, so "1,2,3,4" leaves "3,4", which Number then rejects.
            if (!std::getline(v, a, ',') || !std::getline(v, b, ',') || !std::getline(v, c))
                throw ScenarioError("sample needs VALC,VMNT,MAS");
            scenario_.Valc = NonNegative(a, "Valc");
            scenario_.Vmnt = NonNegative(b, "Vmnt");
            scenario_.Mas = NonNegative(c, "Mas");
            applyKind(kind_);
        } else if (cmd == "vadd" || cmd == "cadd" || cmd == "cstd") {
            auto amounts = ParseAmounts(arg(1));
            auto& target = cmd == "vadd" ? scenario_.Vadd : cmd == "cadd" ? scenario_.Cadd : scenario_.Cstd;
            // Merges into the existing map: only the named elements change, and the others keep
            // their values.
            for (const auto& [e, v] : amounts)
                target[e] = v;
            applyKind(kind_);
        } else if (cmd == "vstd") {
            scenario_.Vstd = NonNegative(arg(1), "Vstd");
            applyKind(kind_);
        } else if (cmd == "contamination") {
            scenario_.contamination = NonNegative(arg(1), "contamination");
            applyKind(kind_);
        } else if (cmd == "cell") {
            const std::string& c = arg(1);
            int n = (c == "A" || c == "a") ? 0 : (c == "B" || c == "b") ? 1 : (c == "C" || c == "c") ? 2 : -1;
            if (n < 0) throw ScenarioError("cell must be A, B or C");
            Solution s;
            for (const auto& [e, m] : ParseAmounts(arg(2)))
                s[e] = m;
            // Writes one cell directly, bypassing the scenario; the next applyKind overwrites it.
            inst_.chemistry().setSolution(n, s);
        } else if (cmd == "element") {
            ElementInfo info;
            info.potential = Number(arg(2), "potential");
            if (info.potential < -3 || info.potential > 3)
                throw ScenarioError("potential must lie within -3..3 V");
            // Sensitivity is optional and defaults to 1. The name is upper-cased by setElement, so
            // "cd" and "Cd" update the same entry.
            info.sensitivity = w.size() > 3 ? NonNegative(w[3], "sensitivity") : 1.0;
            inst_.chemistry().setElement(arg(1), info);
        } else if (cmd == "noise") {
            inst_.setNoise(NonNegative(arg(1), "noise"));
        } else if (cmd == "seed") {
            // The non-negative value is truncated to an integer seed.
            inst_.reseed(static_cast<std::uint64_t>(NonNegative(arg(1), "seed")));
        } else if (cmd == "fault") {
            const std::string& f = arg(1);
            Faults& faults = inst_.faults();
            if (f == "clear") {
                faults = Faults{};
            } else if (f == "silent") {
                // Counts are relative to frames already sent. For example, "fault silent 3" after
                // 10 frames sets the limit to 13.
                faults.silentAfterFrames =
                    inst_.framesSent() + static_cast<long long>(NonNegative(arg(2), "N"));
            } else if (f == "close") {
                faults.closeAfterFrames =
                    inst_.framesSent() + static_cast<long long>(NonNegative(arg(2), "N"));
            } else if (f == "dropbb") {
                // Any word other than "off" turns the end-frame drop on.
                faults.dropEndFrame = arg(2) != "off";
            } else if (f == "drop" || f == "corrupt") {
                double p = NonNegative(arg(2), "probability");
                if (p > 1) throw ScenarioError("probability must lie within 0..1");
                (f == "drop" ? faults.dropByteRate : faults.corruptByteRate) = p;
            } else {
                throw ScenarioError("unknown fault \"" + f + "\"");
            }
        } else if (cmd == "verify") {
            const std::string& p = arg(1);
            const int point = p == "off" ? 0 : p == "1" ? 1 : p == "2" ? 2 : p == "3" ? 3 : -1;
            if (point < 0) throw ScenarioError("verify takes a point 1, 2, 3 or off");
            setVerification(point);
        } else if (cmd == "faulty") {
            const std::string& c = arg(1);
            // -2 marks an unknown word, because -1 already means "off".
            const int n = (c == "A" || c == "a") ? 0 : (c == "B" || c == "b") ? 1 : (c == "C" || c == "c") ? 2 : c == "off" ? -1 : -2;
            if (n == -2) throw ScenarioError("faulty takes a channel A, B, C or off");
            faultyCell_ = n;
            applyKind(kind_);
        } else {
            throw ScenarioError("unknown command \"" + cmd + "\"");
        }
        return "ok";
    } catch (const ScenarioError& e) {
        // Only ScenarioError is turned into an answer; other exceptions leave execute.
        return std::string("error: ") + e.what();
    }
}

} // namespace kestro::sim
