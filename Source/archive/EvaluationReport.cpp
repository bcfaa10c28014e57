#include "EvaluationReport.h"
#include "common/FileIO.h"
#include "common/Json.h"
#include "method/MethodConstants.h"

#include <sstream>

namespace kestro {

namespace fs = std::filesystem;

namespace {

const char* kKindFileNames[4] = {"blank", "standard", "sample", "addition"};

std::string ChannelName(int c) {
    return std::string("Канал ") + std::string(ChannelLetters[c - 1]);
}

std::string JsonArray(const std::array<double, kPeakSlots>& v) {
    std::string s = "[";
    for (std::size_t i = 0; i < v.size(); ++i)
        s += (i ? "," : "") + JsonNumber(v[i]);
    return s + "]";
}

std::string Num(double v) {
    return JsonNumber(v);
}

} // namespace

std::string EvaluationText(const Experiment& e, const ReportInfo& info) {
    std::ostringstream o;
    const TMethodRec& m = e.method().CurMethod;
    o << "Archive: " << info.archive << (e.ArchiveFormat == 1 ? " (older format)" : "") << "\n";
    o << "Method: " << m.MethodName.str() << "\n";
    o << "Comment: " << e.Comment() << "\n";
    o << "Conditions: temperature " << e.conditions.Temperature << ", pressure " << e.conditions.Pressure
      << ", humidity " << e.conditions.Humidity << "\n";
    o << "Evaluation: " << (info.tuned ? "as after loading (windows tuned)" : "stored windows, no tuning")
      << "\n";
    for (int c = 1; c <= 3; ++c) {
        const ChannelSet& ch = e.channel(c);
        const auto& d = ch.data;
        o << "\n" << ChannelName(c) << "\n";
        o << "  Valc=" << Num(d.Valc) << " Vmnt=" << Num(d.Vmnt) << " Mas=" << Num(d.Mas)
          << " Dim=" << d.Dim.str() << " Vstd=" << Num(d.Vstd) << "\n";
        o << "  Cstd=" << JsonArray(d.Cstd) << " Vadd=" << JsonArray(d.Vadd) << " Cadd=" << JsonArray(d.Cadd)
          << "\n";
        for (Kind k : kKinds)
            for (int r = 0; r < kRepSlots; ++r) {
                const TCurve& cv = ch.curve(k, r);
                if (cv.Count() == 0) continue;
                o << "  " << KindNames[k] << " " << (r == 0 ? std::string("mean") : "#" + std::to_string(r))
                  << " (" << cv.Count() << " points" << (cv.Grayed() ? ", excluded" : "") << ")\n";
                for (int i = 0; i < kPeakSlots; ++i) {
                    const auto& pk = cv.Peaks[i];
                    if (!pk.active()) continue;
                    o << "    " << pk.Name.str() << "  E=" << Num(pk.E) << "  I=" << Num(pk.I)
                      << "  Q=" << Num(pk.Q) << "  LCrop=" << Num(pk.LCrop) << "  RCrop=" << Num(pk.RCrop)
                      << "\n";
                }
            }
    }
    return o.str();
}

std::string EvaluationJson(const Experiment& e, const ReportInfo& info) {
    std::ostringstream o;
    const TMethodRec& m = e.method().CurMethod;
    o << "{\n  \"archive\": " << JsonString(info.archive) << ",\n";
    o << "  \"format\": " << (e.ArchiveFormat == 1 ? "\"older\"" : "\"current\"") << ",\n";
    o << "  \"tuned\": " << (info.tuned ? "true" : "false") << ",\n";
    o << "  \"method\": " << JsonString(m.MethodName.str()) << ",\n";
    o << "  \"comment\": " << JsonString(e.Comment()) << ",\n";
    o << "  \"conditions\": {\"temperature\": " << e.conditions.Temperature
      << ", \"pressure\": " << e.conditions.Pressure << ", \"humidity\": " << e.conditions.Humidity << "},\n";
    o << "  \"channels\": [";
    for (int c = 1; c <= 3; ++c) {
        const ChannelSet& ch = e.channel(c);
        const auto& d = ch.data;
        o << (c > 1 ? "," : "") << "\n    {\n      \"channel\": " << c
          << ",\n      \"name\": " << JsonString(ChannelName(c)) << ",\n";
        o << "      \"parameters\": {\"Valc\": " << Num(d.Valc) << ", \"Vmnt\": " << Num(d.Vmnt)
          << ", \"Mas\": " << Num(d.Mas) << ", \"Dim\": " << JsonString(d.Dim.str())
          << ", \"Vstd\": " << Num(d.Vstd) << ", \"Cstd\": " << JsonArray(d.Cstd)
          << ", \"Vadd\": " << JsonArray(d.Vadd) << ", \"Cadd\": " << JsonArray(d.Cadd) << "},\n";
        o << "      \"curves\": [";
        bool firstCurve = true;
        for (Kind k : kKinds)
            for (int r = 0; r < kRepSlots; ++r) {
                const TCurve& cv = ch.curve(k, r);
                if (cv.Count() == 0) continue;
                o << (firstCurve ? "" : ",") << "\n        {\"kind\": " << k
                  << ", \"kindName\": " << JsonString(KindNames[k]) << ", \"slot\": " << r
                  << ", \"points\": " << cv.Count() << ", \"excluded\": " << (cv.Grayed() ? "true" : "false")
                  << ", \"peaks\": [";
                firstCurve = false;
                bool firstPeak = true;
                for (int i = 0; i < kPeakSlots; ++i) {
                    const auto& pk = cv.Peaks[i];
                    if (!pk.active()) continue;
                    o << (firstPeak ? "" : ", ") << "{\"slot\": " << i
                      << ", \"name\": " << JsonString(pk.Name.str()) << ", \"E\": " << Num(pk.E)
                      << ", \"I\": " << Num(pk.I) << ", \"Q\": " << Num(pk.Q)
                      << ", \"LCrop\": " << Num(pk.LCrop) << ", \"RCrop\": " << Num(pk.RCrop) << "}";
                    firstPeak = false;
                }
                o << "]}";
            }
        o << (firstCurve ? "]\n" : "\n      ]\n") << "    }";
    }
    o << "\n  ]\n}\n";
    return o.str();
}

std::string EvaluationJsonLine(const Experiment& e, const ReportInfo& info) {
    // Strings are escaped (no raw line breaks inside them), so every line break of the laid-out
    // text, with the indentation after it, is layout only.
    const std::string laidOut = EvaluationJson(e, info);
    std::string line;
    line.reserve(laidOut.size());
    for (std::size_t i = 0; i < laidOut.size(); ++i) {
        if (laidOut[i] != '\n') {
            line += laidOut[i];
            continue;
        }
        while (i + 1 < laidOut.size() && laidOut[i + 1] == ' ')
            ++i;
    }
    return line + "\n";
}

std::vector<fs::path> ExportCurvesCsv(const Experiment& e, const fs::path& dir) {
    std::vector<fs::path> written;
    fs::create_directories(dir);
    const bool timeAxis = e.method().CurMethod.TimeScale != 0 || e.channel(1).bottomAxis.title == "Время [с]";
    for (int c = 1; c <= 3; ++c)
        for (Kind k : kKinds) {
            const ChannelSet& ch = e.channel(c);
            std::ostringstream o;
            o << "slot," << (timeAxis ? "time_s" : "potential_V") << ",current_uA\n";
            bool any = false;
            for (int r = 0; r < kRepSlots; ++r) {
                const TCurve& cv = ch.curve(k, r);
                for (int i = 0; i < cv.Count(); ++i) {
                    o << r << "," << Num(cv.GetXValue(i)) << "," << Num(cv.GetYValue(i)) << "\n";
                    any = true;
                }
            }
            if (!any) continue;
            fs::path p = dir / (std::string("channel") + std::string(ChannelLetters[c - 1]) + "_" +
                                kKindFileNames[k] + ".csv");
            WriteFileAtomically(p, o.str());
            written.push_back(p);
        }
    return written;
}

} // namespace kestro
