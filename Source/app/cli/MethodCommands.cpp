// kestro method show|build
#include "CliCommand.h"
#include "common/FileIO.h"
#include "common/Json.h"
#include "instrument/SweepParams.h"
#include "method/MethodFile.h"
#include "method/MethodHelpers.h"
#include "method/MethodSource.h"
#include "method/SweepLimits.h"

#include <filesystem>
#include <optional>
#include <ostream>

namespace kestro::cli {
namespace {

// A method file as the command line reads it: exactly 672 bytes.
MethodState ReadMethodArgument(const std::string& file) {
    const auto path = PathFromUtf8(file);
    std::string bytes = ReadFileBytes(path, TMethodRec::kSize + 1);
    if (bytes.size() != TMethodRec::kSize)
        throw FileError("\"" + file + "\" is not a method file: " + std::to_string(bytes.size()) +
                        (bytes.size() > TMethodRec::kSize ? "+" : "") + " bytes instead of 672");
    MethodState st;
    st.takeLoaded(TMethodRec::fromBytes(bytes));
    CheckMethodRecord(st.CurMethod, path);
    return st;
}

// One sweep slot in use, judged by the instrument's limits and by the packet it would be sent as.
struct SlotReport {
    SlotVerdict limits;
    std::optional<SweepParams> packet; // none for a refused packet
    std::string packetProblem;
    bool passed() const { return limits.verdict.passed() && packetProblem.empty(); }
    std::string problem() const {
        return limits.verdict.passed() ? packetProblem : SweepRuleLine(limits.verdict, limits.input);
    }
};

std::vector<SlotReport> CheckSlots(const TMethodRec& m) {
    std::vector<SlotReport> out;
    for (const SlotVerdict& v : CheckMethodSweeps(m)) {
        SlotReport r{v, std::nullopt, {}};
        if (v.verdict.passed()) {
            try {
                r.packet = ComputeSweepParams(m, v.slot, false);
            } catch (const SweepRefused& e) {
                r.packetProblem = std::string("the instrument cannot be sent this sweep: ") + e.what();
            }
        }
        out.push_back(r);
    }
    return out;
}

std::string SlotName(const SlotReport& r) {
    return "[Sweep" + std::to_string(r.limits.slot + 1) + "] " + TechniqueCode(r.limits.input.technique);
}

int MethodShow(Args args, std::ostream& out) {
    bool json = TakeFlag(args, "--json");
    RejectUnknownOptions(args);
    if (args.size() != 1) throw UsageError("method show needs one method file");
    MethodState st = ReadMethodArgument(args[0]);
    if (json)
        out << MethodToJson(st.CurMethod, st.Extra);
    else
        out << MethodToSource(st.CurMethod, st.Extra).text();
    return 0;
}

int MethodBuild(Args args, std::ostream& out) {
    std::string output = TakeOption(args, "-o");
    RejectUnknownOptions(args);
    if (args.size() != 1 || output.empty()) throw UsageError("method build needs SOURCE and -o FILE");
    std::string text = ReadTextFile(PathFromUtf8(args[0]), IniFile::kMaxFileSize);
    MethodWithSettings built;
    try {
        built = MethodFromSource(IniFile::parse(text));
    } catch (const MethodSourceError& e) {
        throw MethodSourceError("\"" + args[0] + "\": " + e.what());
    }
    // A method the instrument cannot run is not made: the first slot that fails is named.
    for (const SlotReport& r : CheckSlots(built.method))
        if (!r.passed()) throw MethodSourceError("\"" + args[0] + "\": " + SlotName(r) + ": " + r.problem());
    MethodState st;
    st.CurMethod = built.method;
    st.Extra = built.extra;
    SaveMethod(st, PathFromUtf8(output));
    out << "written " << output << " (" << TMethodRec::kSize << " bytes, method \""
        << st.CurMethod.MethodName.str() << "\")\n";
    return 0;
}

std::string AllowedText(const SweepVerdict& v, int technique) {
    // A square wave's scan rate is not limited; a check that failed earlier computed no range.
    if (!v.rateChecked)
        return technique == static_cast<int>(Technique::SQW) && v.passed() ? "not limited" : "allowed -";
    return "allowed " + std::to_string(v.wMin) + ".." + std::to_string(v.wMax) + " mV/s";
}

int MethodCheck(Args args, std::ostream& out) {
    bool json = TakeFlag(args, "--json");
    RejectUnknownOptions(args);
    if (args.size() != 1) throw UsageError("method check needs one method file");
    MethodState st = ReadMethodArgument(args[0]);
    const TMethodRec& m = st.CurMethod;
    std::vector<SlotReport> slots = CheckSlots(m);
    int failed = 0;
    for (const SlotReport& r : slots)
        failed += r.passed() ? 0 : 1;
    if (json) {
        out << "{\n  \"file\": " << JsonString(args[0])
            << ",\n  \"method\": " << JsonString(m.MethodName.str()) << ",\n  \"Ti\": " << m.Ti
            << ",\n  \"ok\": " << (failed ? "false" : "true") << ",\n  \"sweeps\": [";
        for (std::size_t i = 0; i < slots.size(); ++i) {
            const SlotReport& r = slots[i];
            const SweepVerdict& v = r.limits.verdict;
            const bool lv = r.limits.input.technique == static_cast<int>(Technique::LV);
            out << (i ? ",\n" : "\n") << "    {\"slot\": " << r.limits.slot + 1
                << ", \"technique\": " << JsonString(TechniqueCode(r.limits.input.technique))
                << ", \"points\": " << (v.rateChecked ? std::to_string(v.points) : "null")
                << ", \"packetPoints\": " << (r.packet && !lv ? std::to_string(r.packet->NPoints) : "null")
                << ", \"W\": " << r.limits.input.W << ", \"allowed\": "
                << (v.rateChecked
                        ? "{\"min\": " + std::to_string(v.wMin) + ", \"max\": " + std::to_string(v.wMax) + "}"
                        : "null")
                << ", \"verdict\": " << (r.passed() ? "\"ok\"" : "\"fails\"")
                << ", \"rule\": " << JsonString(v.passed() && !r.passed() ? "Packet" : SweepRuleName(v.rule))
                << ", \"problem\": " << (r.passed() ? "null" : JsonString(r.problem())) << ", \"message\": "
                << (v.passed() ? "null" : JsonString(SweepMessage(v, r.limits.input.technique))) << "}";
        }
        out << (slots.empty() ? "]\n}\n" : "\n  ]\n}\n");
        return failed ? 1 : 0;
    }
    out << args[0] << ": method \"" << m.MethodName.str() << "\", Ti " << m.Ti << " ms\n";
    for (const SlotReport& r : slots) {
        const SweepVerdict& v = r.limits.verdict;
        out << "  " << SlotName(r) << "  ";
        if (r.limits.input.technique == static_cast<int>(Technique::LV)) {
            out << "chronoamperometry, " << r.limits.input.W << " s";
        } else {
            out << (v.rateChecked ? std::to_string(v.points) : std::string("-")) << " points";
            if (r.packet) out << " (sent as " << r.packet->NPoints << ")";
            out << ", W " << r.limits.input.W << " mV/s, " << AllowedText(v, r.limits.input.technique);
        }
        out << "  " << (r.passed() ? "ok" : "FAILS: " + r.problem()) << "\n";
    }
    if (slots.empty())
        out << "no sweep slot in use\n";
    else if (failed)
        out << failed << " of " << slots.size() << " sweep slots in use cannot be run\n";
    else
        out << "every sweep slot in use can be run\n";
    return failed ? 1 : 0;
}

CliRegistrar reg{
    {"method",
     "  method show FILE [--json]       every field of a method file and its five extra settings\n"
     "  method build SOURCE -o FILE     a method file from its readable INI source (refused when the\n"
     "                                  instrument cannot run one of its sweeps)\n"
     "  method check FILE [--json]      each sweep slot in use against the instrument's limits: points,\n"
     "                                  allowed scan rate, verdict (exit code 1 when one fails)",
     [](const Args& a, std::ostream& out) {
         if (a.empty()) throw UsageError("method needs show, build or check");
         Args rest(a.begin() + 1, a.end());
         if (a[0] == "show") return MethodShow(rest, out);
         if (a[0] == "build") return MethodBuild(rest, out);
         if (a[0] == "check") return MethodCheck(rest, out);
         throw UsageError("unknown method command \"" + a[0] + "\"");
     }}};

} // namespace
} // namespace kestro::cli
