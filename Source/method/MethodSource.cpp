/*
 * Translates between the method record with its extra settings and an INI-style method source, and
 * also writes both as JSON. MethodFromSource reads [Method], then [Element1].., [Stage1].. and
 * [Sweep1].. in order up to the first missing section, range-checking each value through Reader,
 * which throws MethodSourceError naming the section and key. TimeScale, WashVibr and the
 * ManualFile text are derived after the slots. MethodToSource writes the keys back with potentials
 * as the shortest round-tripping text, and MethodToJson dumps every slot, empty ones included.
 */
#include "MethodSource.h"

#include "MethodHelpers.h"
#include "MethodRanges.h"
#include "common/AsciiCase.h"
#include "common/Json.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kestro {
namespace {

// The index in this array is the Technique value, and TechniqueCode and Reader::technique both
// rely on that order.
constexpr const char* kCodes[] = {"DCT", "TAST", "DPP", "SQW", "LV"};

// Reads the keys of one section and checks each value, defaults included, against its range. Any
// bad value throws MethodSourceError as "[section] key reason".
class Reader {
public:
    Reader(const IniFile& ini, std::string section) : ini_(ini), sec_(std::move(section)) {}

    bool has(const char* key) const { return ini_.hasKey(sec_, key); }

    long integer(const char* key, long def, IntRange r) const { return integer(key, def, r.lo, r.hi); }
    long integer(const char* key, long def, long lo, long hi) const {
        auto v = ini_.value(sec_, key);
        // A missing key takes the default, which goes through the same range check.
        if (!v) return check(key, def, lo, hi);
        auto i = IniFile::parseInteger(*v);
        if (!i) fail(key, "is not an integer: \"" + *v + "\"");
        return check(key, *i, lo, hi);
    }
    double real(const char* key, double def, double lo, double hi) const {
        auto v = ini_.value(sec_, key);
        if (!v) return checkReal(key, def, lo, hi);
        auto d = IniFile::parseFloat(*v);
        if (!d) fail(key, "is not a number: \"" + *v + "\"");
        return checkReal(key, *d, lo, hi);
    }
    // A stage potential: a number, or "нет"/"none"/empty for none.
    float potential(const char* key) const {
        auto v = ini_.value(sec_, key);
        // A missing or empty value, "нет" or "none" all mean no potential: the same kNoPotential
        // that MethodToSource writes as "нет".
        if (!v || v->empty() || *v == "нет" || *v == "none") return kNoPotential;
        auto d = IniFile::parseFloat(*v);
        if (!d) fail(key, "is not a potential: \"" + *v + "\"");
        // Any value at or below -1000 also means none, before the ±3 V check, matching
        // StageHasPotential.
        if (*d <= -1000) return kNoPotential;
        return static_cast<float>(checkReal(key, *d, -ranges::kPotentialLimit, ranges::kPotentialLimit));
    }
    std::string text(const char* key, std::size_t maxChars) const {
        std::string v = ini_.readString(sec_, key, "");
        // The length is counted in CP1251 bytes, one per Cyrillic letter, so a 10-letter Cyrillic
        // name passes even though it is 20 UTF-8 bytes.
        if (Utf8ToCp1251(v).size() > maxChars)
            fail(key, "is longer than " + std::to_string(maxChars) + " characters: \"" + v + "\"");
        return v;
    }
    int technique(const char* key) const {
        // A missing technique key reads as DCT.
        std::string v = ini_.readString(sec_, key, "DCT");
        for (int i = 0; i < 5; ++i)
            if (v == kCodes[i]) return i;
        // Besides the codes, a number 0..4 is accepted, so "4" and "LV" give the same result.
        if (auto i = IniFile::parseInteger(v); i && *i >= 0 && *i <= 4) return *i;
        fail(key, "is not a technique (DCT, TAST, DPP, SQW, LV): \"" + v + "\"");
    }
    [[noreturn]] void fail(const char* key, const std::string& why) const {
        throw MethodSourceError("[" + sec_ + "] " + key + " " + why);
    }

private:
    long check(const char* key, long v, long lo, long hi) const {
        if (v < lo || v > hi)
            fail(key, "must be within " + std::to_string(lo) + ".." + std::to_string(hi) + ", not " +
                          std::to_string(v));
        return v;
    }
    double checkReal(const char* key, double v, double lo, double hi) const {
        if (v < lo || v > hi) {
            char buf[128];
            std::snprintf(buf, sizeof buf, "must be within %g..%g, not %g", lo, hi, v);
            fail(key, buf);
        }
        return v;
    }
    const IniFile& ini_;
    std::string sec_;
};

// The shortest text that reads back to the same float.
std::string Num(float v) {
    char buf[32];
    // The precision rises from 6 to 9 until strtof gives back v. Nine significant digits always
    // round-trip a float, so buf ends with the shortest of these. Example: 0.05f already reads
    // back from "0.05" at precision 6.
    for (int prec = 6; prec <= 9; ++prec) {
        std::snprintf(buf, sizeof buf, "%.*g", prec, static_cast<double>(v));
        if (std::strtof(buf, nullptr) == v) break;
    }
    return buf;
}

} // namespace

const char* TechniqueCode(int technique) {
    // Any value outside 0..4 shows as "?", which Reader::technique refuses.
    return technique >= 0 && technique < 5 ? kCodes[technique] : "?";
}

MethodWithSettings MethodFromSource(const IniFile& src) {
    // Text without one section of a method (UTF-16, random bytes, another INI file) would give an
    // empty method that looks built.
    bool recognised = false;
    // Section names are compared ignoring ASCII case, and one matching section of any of these
    // names is enough.
    for (const std::string& sec : src.sections())
        for (const auto& [prefix, count] : {std::pair{"Method", 0},
                                            {"Element", kElementSlots},
                                            {"Stage", kEtapSlots},
                                            {"Sweep", kSweepSlots}})
            for (int i = count ? 1 : 0; i <= count; ++i)
                recognised =
                    recognised || EqualsIgnoringAsciiCase(sec, prefix + (i ? std::to_string(i) : ""));
    if (!recognised)
        throw MethodSourceError(
            "no section of a method ([Method], [Element1]..[Element6], [Stage1]..[Stage8], "
            "[Sweep1]..[Sweep4])");
    MethodWithSettings r;
    TMethodRec& m = r.method;
    Reader g(src, "Method");
    m.MethodName.set(g.text("Name", 50));
    m.Rep = static_cast<std::int32_t>(g.integer("Rep", 3, ranges::Rep));
    m.Aux = static_cast<std::uint8_t>(g.integer("Aux", 1, 0, 1));
    m.Ti = static_cast<std::int32_t>(g.integer("Ti", 20, ranges::Ti));
    m.MeasScale = static_cast<std::int32_t>(g.integer("MeasScale", 0, ranges::MeasScale));
    m.Cyclic = static_cast<std::uint8_t>(g.integer("Cyclic", 0, 0, 1));
    m.WashE = static_cast<float>(g.real("WashE", 0.05, -ranges::kPotentialLimit, ranges::kPotentialLimit));
    m.FilterOrder = static_cast<std::int32_t>(g.integer("FilterOrder", 0, ranges::FilterOrder));
    m.Derivative = static_cast<std::int32_t>(g.integer("Derivative", 0, 0, 1));
    m.Invert = static_cast<std::int32_t>(g.integer("Invert", 0, 0, 1));
    m.doLSM = static_cast<std::int32_t>(g.integer("doLSM", 0, 0, 1));

    for (int i = 0; i < kElementSlots; ++i) {
        std::string sec = "Element" + std::to_string(i + 1);
        // Element slots stop at the first missing section: [Element3] without [Element2] is
        // ignored and no later slot is written.
        if (!src.hasSection(sec)) break;
        Reader e(src, sec);
        std::string name = e.text("Name", 10);
        // A present section must name its element, since an empty name ends the list in
        // elementCount and MethodToSource.
        if (name.empty()) e.fail("Name", "is empty");
        m.Elements[i].Name.set(name);
        m.Elements[i].E =
            static_cast<float>(e.real("E", 0, -ranges::kPotentialLimit, ranges::kPotentialLimit));
    }
    for (int i = 0; i < kEtapSlots; ++i) {
        std::string sec = "Stage" + std::to_string(i + 1);
        if (!src.hasSection(sec)) break;
        Reader s(src, sec);
        TEtapRec& st = m.Etaps[i];
        std::string name = s.text("Name", 15);
        if (name.empty()) s.fail("Name", "is empty");
        st.Name.set(name);
        // Mode defaults to 1 (every repetition) and VibrLevel to 1, the lowest shaker level.
        st.Mode = static_cast<std::uint8_t>(s.integer("Mode", 1, ranges::StageMode));
        st.E1 = s.potential("E1");
        st.E2 = s.potential("E2");
        // The range check keeps T within the 16-bit field before the cast.
        st.T = static_cast<std::int16_t>(s.integer("T", 0, ranges::StageTime));
        st.UV = static_cast<std::uint8_t>(s.integer("UV", 0, 0, 1));
        st.Vibr = static_cast<std::uint8_t>(s.integer("Vibr", 0, 0, 1));
        st.Gas = static_cast<std::uint8_t>(s.integer("Gas", 0, 0, 1));
        st.VibrLevel = static_cast<std::int16_t>(s.integer("VibrLevel", 1, ranges::VibrLevel));
    }
    // Starts true so that slot 1 may be active; after each slot it holds whether that slot was
    // active.
    bool previousActive = true;
    for (int i = 0; i < kSweepSlots; ++i) {
        std::string sec = "Sweep" + std::to_string(i + 1);
        if (!src.hasSection(sec)) break;
        Reader w(src, sec);
        TSweepRec& sw = m.Sweeps[i];
        // Active defaults to 1, so a bare [SweepN] section is an active slot.
        sw.Active = static_cast<std::uint8_t>(w.integer("Active", 1, 0, 1));
        // Active slots must form an unbroken run from slot 1, so Active=1 in [Sweep3] after
        // Active=0 in [Sweep2] is refused.
        if (sw.Active && !previousActive) w.fail("Active", "needs every sweep slot before it active");
        previousActive = sw.Active != 0;
        sw.Technique = static_cast<std::uint8_t>(w.technique("Technique"));
        sw.Es = static_cast<float>(w.real("Es", 0, -ranges::kPotentialLimit, ranges::kPotentialLimit));
        // For chronoamperometry (LV), Ee is not read and is stored as 0. W is then the duration in
        // seconds, with a default of 10 instead of 100 mV/s.
        bool chrono = sw.Technique == static_cast<int>(Technique::LV);
        sw.Ee = chrono
                    ? 0.0f
                    : static_cast<float>(w.real("Ee", 0, -ranges::kPotentialLimit, ranges::kPotentialLimit));
        sw.W = static_cast<std::int16_t>(
            w.integer("W", chrono ? 10 : 100, sw.Active ? ranges::ScanRate.lo : 0, ranges::ScanRate.hi));
        sw.Pause = static_cast<std::int16_t>(w.integer("Pause", 0, ranges::Pause));
        sw.TimeFreq = static_cast<std::uint8_t>(w.integer("TimeFreq", 0, ranges::TimeFreq));
        // TimeFreq is the frequency only for SQW, where it must be 1..75 Hz; other techniques
        // accept the full byte.
        if (sw.Technique == static_cast<int>(Technique::SQW) && !ranges::SqwFrequency.contains(sw.TimeFreq))
            w.fail("TimeFreq", "(the frequency) must be within 1..75 Hz");
        // The amplitudes are checked against the int16 field range.
        sw.StepAmp = static_cast<std::int16_t>(w.integer("StepAmp", 0, -32768, 32767));
        sw.PulseAmp = static_cast<std::int16_t>(w.integer("PulseAmp", 0, -32768, 32767));
        // An active potential sweep needs distinct start and end potentials.
        if (!chrono && sw.Active && sw.Es == sw.Ee) w.fail("Ee", "must differ from Es");
    }
    // This key is read after the slots so that its default can come from DeriveTimeScale: 1 when
    // an active slot has a pause.
    m.TimeScale = static_cast<std::uint8_t>(g.integer("TimeScale", DeriveTimeScale(m) ? 1 : 0, 0, 1));

    int lastEtap = ComputeLastEtap(m);
    ExtraSettings& x = r.extra;
    x.GasMode = static_cast<int>(g.integer("GasMode", kGasNone, ranges::GasMode));
    x.WashTime = static_cast<int>(g.integer("WashTime", 120, ranges::WashTime));
    // ComputeLastEtap returns at least 2, so lastEtap - 2 is a valid index. The default WashVibr
    // is the shaker level of the stage two slots before the last named one; for example, stage 3
    // when stage 5 is the last.
    x.WashVibr = static_cast<int>(g.integer("WashVibr", m.Etaps[lastEtap - 2].VibrLevel, ranges::WashVibr));
    x.SweepVibrOn = g.integer("SweepVibrOn", 0, 0, 1) != 0;
    x.SweepVibrLevel = static_cast<int>(g.integer("SweepVibrLevel", 0, ranges::SweepVibrLevel));
    // ManualFile is rebuilt from these extra settings, and a ManualFile key in [Method] is not
    // read.
    m.ManualFile.set(ExtraSettingsText(x));
    return r;
}

IniFile MethodToSource(const TMethodRec& m, const ExtraSettings& x) {
    IniFile ini;
    const char* g = "Method";
    // The extra settings go into [Method] too, under the keys MethodFromSource reads them from.
    ini.writeString(g, "Name", m.MethodName.str());
    ini.writeString(g, "ManualFile", m.ManualFile.str());
    ini.writeInteger(g, "Rep", m.Rep);
    ini.writeInteger(g, "Aux", m.Aux);
    ini.writeInteger(g, "Ti", m.Ti);
    ini.writeInteger(g, "MeasScale", m.MeasScale);
    ini.writeInteger(g, "Cyclic", m.Cyclic);
    ini.writeInteger(g, "TimeScale", m.TimeScale);
    // Potentials are written as the shortest text that reads back to the same float, so a write
    // followed by a read keeps the record's values.
    ini.writeString(g, "WashE", Num(m.WashE));
    ini.writeInteger(g, "FilterOrder", m.FilterOrder);
    ini.writeInteger(g, "Derivative", m.Derivative);
    ini.writeInteger(g, "Invert", m.Invert);
    ini.writeInteger(g, "doLSM", m.doLSM);
    ini.writeInteger(g, "GasMode", x.GasMode);
    ini.writeInteger(g, "WashTime", x.WashTime);
    ini.writeInteger(g, "WashVibr", x.WashVibr);
    ini.writeInteger(g, "SweepVibrOn", x.SweepVibrOn ? 1 : 0);
    ini.writeInteger(g, "SweepVibrLevel", x.SweepVibrLevel);
    // Element and stage sections stop at the first empty name, matching the reader, which stops at
    // the first missing section.
    for (int i = 0; i < kElementSlots && !m.Elements[i].Name.empty(); ++i) {
        std::string sec = "Element" + std::to_string(i + 1);
        ini.writeString(sec, "Name", m.Elements[i].Name.str());
        ini.writeString(sec, "E", Num(m.Elements[i].E));
    }
    for (int i = 0; i < kEtapSlots && !m.Etaps[i].Name.empty(); ++i) {
        const TEtapRec& s = m.Etaps[i];
        std::string sec = "Stage" + std::to_string(i + 1);
        ini.writeString(sec, "Name", s.Name.str());
        ini.writeInteger(sec, "Mode", s.Mode);
        // No potential is written as "нет", which Reader::potential reads back as kNoPotential.
        ini.writeString(sec, "E1", StageHasPotential(s.E1) ? Num(s.E1) : "нет");
        ini.writeString(sec, "E2", StageHasPotential(s.E2) ? Num(s.E2) : "нет");
        ini.writeInteger(sec, "T", s.T);
        ini.writeInteger(sec, "UV", s.UV);
        ini.writeInteger(sec, "Vibr", s.Vibr);
        ini.writeInteger(sec, "Gas", s.Gas);
        ini.writeInteger(sec, "VibrLevel", s.VibrLevel);
    }
    // All four sweep slots are written, inactive ones with Active 0, so the reader's unbroken-run
    // rule sees them in order.
    for (int i = 0; i < kSweepSlots; ++i) {
        const TSweepRec& s = m.Sweeps[i];
        std::string sec = "Sweep" + std::to_string(i + 1);
        ini.writeInteger(sec, "Active", s.Active);
        ini.writeString(sec, "Technique", TechniqueCode(s.Technique));
        ini.writeString(sec, "Es", Num(s.Es));
        ini.writeString(sec, "Ee", Num(s.Ee));
        ini.writeInteger(sec, "W", s.W);
        ini.writeInteger(sec, "Pause", s.Pause);
        ini.writeInteger(sec, "TimeFreq", s.TimeFreq);
        ini.writeInteger(sec, "StepAmp", s.StepAmp);
        ini.writeInteger(sec, "PulseAmp", s.PulseAmp);
    }
    return ini;
}

std::string MethodToJson(const TMethodRec& m, const ExtraSettings& x) {
    std::string j = "{\n";
    // Adds one "  name: value" line. Only a field passed with last = true omits the trailing
    // comma, so Extra, written last that way, closes the object.
    auto field = [&j](const char* name, const std::string& value, bool last = false) {
        j += std::string("  ") + JsonString(name) + ": " + value + (last ? "\n" : ",\n");
    };
    field("MethodName", JsonString(m.MethodName.str()));
    field("ManualFile", JsonString(m.ManualFile.str()));
    field("Rep", std::to_string(m.Rep));
    field("Aux", std::to_string(m.Aux));
    field("Ti", std::to_string(m.Ti));
    field("MeasScale", std::to_string(m.MeasScale));
    std::string els = "[";
    // Unlike the source, the JSON lists every slot, empty ones included.
    for (int i = 0; i < kElementSlots; ++i) {
        const auto& e = m.Elements[i];
        els += std::string(i ? ", " : "") + "{\"Name\": " + JsonString(e.Name.str()) +
               ", \"E\": " + JsonFloat(e.E) + "}";
    }
    field("Elements", els + "]");
    std::string sts = "[";
    for (int i = 0; i < kEtapSlots; ++i) {
        const auto& s = m.Etaps[i];
        sts += std::string(i ? ",\n    " : "\n    ") + "{\"Mode\": " + std::to_string(s.Mode) +
               ", \"Name\": " + JsonString(s.Name.str()) + ", \"E1\": " + JsonFloat(s.E1) +
               ", \"E2\": " + JsonFloat(s.E2) + ", \"T\": " + std::to_string(s.T) +
               ", \"UV\": " + std::to_string(s.UV) + ", \"Vibr\": " + std::to_string(s.Vibr) +
               ", \"Gas\": " + std::to_string(s.Gas) + ", \"VibrLevel\": " + std::to_string(s.VibrLevel) +
               "}";
    }
    field("Etaps", sts + "]");
    std::string sws = "[";
    for (int i = 0; i < kSweepSlots; ++i) {
        const auto& s = m.Sweeps[i];
        // Each sweep carries both the technique number and its code.
        sws += std::string(i ? ",\n    " : "\n    ") + "{\"Active\": " + std::to_string(s.Active) +
               ", \"Technique\": " + std::to_string(s.Technique) +
               ", \"Code\": " + JsonString(TechniqueCode(s.Technique)) + ", \"Es\": " + JsonFloat(s.Es) +
               ", \"Ee\": " + JsonFloat(s.Ee) + ", \"W\": " + std::to_string(s.W) +
               ", \"Pause\": " + std::to_string(s.Pause) + ", \"TimeFreq\": " + std::to_string(s.TimeFreq) +
               ", \"StepAmp\": " + std::to_string(s.StepAmp) +
               ", \"PulseAmp\": " + std::to_string(s.PulseAmp) + "}";
    }
    field("Sweeps", sws + "]");
    field("Cyclic", std::to_string(m.Cyclic));
    field("TimeScale", std::to_string(m.TimeScale));
    field("WashE", JsonFloat(m.WashE));
    field("FilterOrder", std::to_string(m.FilterOrder));
    field("Derivative", std::to_string(m.Derivative));
    field("Invert", std::to_string(m.Invert));
    field("doLSM", std::to_string(m.doLSM));
    // The extra settings are nested as one object, with SweepVibrOn as a JSON boolean rather than
    // 0/1.
    field("Extra",
          "{\"GasMode\": " + std::to_string(x.GasMode) + ", \"WashTime\": " + std::to_string(x.WashTime) +
              ", \"WashVibr\": " + std::to_string(x.WashVibr) +
              ", \"SweepVibrOn\": " + (x.SweepVibrOn ? "true" : "false") +
              ", \"SweepVibrLevel\": " + std::to_string(x.SweepVibrLevel) + "}",
          true);
    return j + "}\n";
}

} // namespace kestro
