// kestro protocol: a dry run of what the workstation sends to the instrument.
#include "CliCommand.h"
#include "common/FileIO.h"
#include "instrument/PacketBuilders.h"
#include "instrument/RunWalk.h"
#include "method/MethodConstants.h"
#include "method/MethodFile.h"
#include "method/MethodState.h"

#include <ostream>
#include <sstream>

namespace kestro::cli {
namespace {

MethodState LoadForProtocol(const std::string& file) {
    std::string bytes = ReadFileBytes(PathFromUtf8(file), TMethodRec::kSize + 1);
    if (bytes.size() != TMethodRec::kSize)
        throw FileError("\"" + file + "\" is not a method file: " + std::to_string(bytes.size()) +
                        (bytes.size() > TMethodRec::kSize ? "+" : "") + " bytes instead of 672");
    MethodState st;
    st.takeLoaded(TMethodRec::fromBytes(bytes));
    CheckMethodRecord(st.CurMethod, PathFromUtf8(file));
    return st;
}

double ParseNumber(const std::string& text, const std::string& what) {
    std::istringstream in(text);
    double v = 0;
    in >> v;
    if (text.empty() || !in.eof() || in.fail()) throw UsageError(what + " is not a number: \"" + text + "\"");
    return v;
}

int ParseInt(const std::string& text, const std::string& what) {
    double v = ParseNumber(text, what);
    if (v != static_cast<int>(v)) throw UsageError(what + " must be a whole number: \"" + text + "\"");
    return static_cast<int>(v);
}

PrepareSettings ParsePrepare(const std::string& spec) {
    std::vector<std::string> f;
    std::string cur;
    for (char c : spec) {
        if (c == ',') {
            f.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    f.push_back(cur);
    if (f.size() != 6) throw UsageError("--prepare needs CH,MA,S,LEVEL,STIR,3E (six values)");
    PrepareSettings p;
    const std::string& ch = f[0];
    if (ch == "A" || ch == "a")
        p.channel = 0;
    else if (ch == "B" || ch == "b")
        p.channel = 1;
    else if (ch == "C" || ch == "c")
        p.channel = 2;
    else
        throw UsageError("channel must be A, B or C: \"" + ch + "\"");
    p.currentMa = ParseNumber(f[1], "current");
    p.seconds = ParseInt(f[2], "time");
    if (p.seconds < 0 || p.seconds > 65535) throw UsageError("time must lie within 0..65535 s");
    p.level = ParseInt(f[3], "level");
    if (p.level < 0 || p.level > 9) throw UsageError("level must lie within 0..9");
    p.stir = ParseInt(f[4], "STIR") != 0;
    p.threeElectrodes = ParseInt(f[5], "3E") != 0;
    return p;
}

void Print(std::ostream& out, const PacketScript& s, bool hex, const std::string& title) {
    if (hex) {
        out << s.hexText();
        return;
    }
    out << "# " << title << "\n# " << s.commands().size() << " commands, " << s.bytes().size() << " bytes, "
        << s.durationMs() / 1000.0 << " s to send\n";
    out << s.listing();
}

int Run(Args args, std::ostream& out) {
    const bool hex = TakeFlag(args, "--hex");
    const bool expGas = TakeFlag(args, "--exp-gas");
    const bool wash = TakeFlag(args, "--wash");
    const std::string prepare = TakeOption(args, "--prepare");
    const std::string kindText = TakeOption(args, "--kind");
    const std::string gasText = TakeOption(args, "--gas-mode");
    RejectUnknownOptions(args);

    if (!prepare.empty()) {
        if (!args.empty() || wash) throw UsageError("--prepare takes no method file");
        PrepareSettings p = ParsePrepare(prepare);
        int gasMode =
            gasText.empty() ? kGasNone : static_cast<int>(ParseWholeOption(gasText, "--gas-mode", 0, 2));
        PacketScript s = PreparePackets(p, gasMode, expGas);
        s.append(PrepareStopPackets());
        Print(out, s, hex, "electrode preparation, channel " + std::string(ChannelLetters[p.channel]));
        return 0;
    }
    if (args.size() != 1) throw UsageError("protocol needs one method file");
    MethodState st = LoadForProtocol(args[0]);
    if (!gasText.empty()) st.Extra.GasMode = static_cast<int>(ParseWholeOption(gasText, "--gas-mode", 0, 2));
    ProtocolContext c{st.CurMethod, st.Extra, expGas};
    const std::string name = st.CurMethod.MethodName.str();
    if (wash) {
        PacketScript s = WashPackets(c);
        s.append(WashEndPackets(c));
        Print(out, s, hex, "washing, method \"" + name + "\"");
        return 0;
    }
    const Kind kind = kindText.empty()
                          ? kSample
                          : static_cast<Kind>(ParseWholeOption(kindText, "--kind", 0, kKindCount - 1));
    PacketScript s = RunPackets(c);
    Print(out, s, hex, "method \"" + name + "\", kind " + std::string(KindNames[kind]));
    return 0;
}

CliRegistrar reg{
    {"protocol",
     "  protocol METHOD [--kind K] [--hex] [--exp-gas] [--gas-mode N]\n"
     "                                  every byte a run of the method sends, with the log lines\n"
     "  protocol --wash METHOD [--hex]  the washing and its end\n"
     "  protocol --prepare CH,MA,S,LEVEL,STIR,3E [--hex]\n"
     "                                  an electrode preparation (CH A|B|C, current mA, time s)",
     [](const Args& a, std::ostream& out) { return Run(a, out); }}};

} // namespace
} // namespace kestro::cli
