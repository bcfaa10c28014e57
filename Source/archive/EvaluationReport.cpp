/*
 * Turns a loaded experiment into reports: a plain-text peak listing, JSON, and CSV files of curve
 * points. The text listing and the JSON walk the data in the same order: channels 1..3, then
 * kinds, then slots (slot 0 is the mean curve and 1 onward are repetitions), then active peak
 * slots. Curves with no points are left out. JsonWriter builds the JSON once for both layouts:
 * br() emits a line break and indent only when laid out, so the one-line form is the same text
 * with the line breaks and their indents removed.
 */
#include "EvaluationReport.h"
#include "common/FileIO.h"
#include "common/Json.h"
#include "method/MethodConstants.h"

#include <charconv>
#include <sstream>

namespace kestro {

namespace fs = std::filesystem;

namespace {

// Indexed by the kind's value, so the order must match the kinds: kind 2 gives "sample".
const char* kKindFileNames[4] = {"blank", "standard", "sample", "addition"};

// c runs 1..3, so channel 1 takes the first entry of ChannelLetters.
std::string ChannelName(int c) {
    return std::string("Канал ") + std::string(ChannelLetters[c - 1]);
}

// Values are joined by commas with no blanks, and all kPeakSlots entries are always written, used
// or not.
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
    // ArchiveFormat 1 marks the older layout of the last data stream read.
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
                // Slot 0 is labelled "mean" and the others "#r", so repetition 3 prints as "#3".
                o << "  " << KindNames[k] << " " << (r == 0 ? std::string("mean") : "#" + std::to_string(r))
                  << " (" << cv.Count() << " points" << (cv.Grayed() ? ", excluded" : "") << ")\n";
                for (int i = 0; i < kPeakSlots; ++i) {
                    const auto& pk = cv.Peaks[i];
                    // Only named (active) peak slots are listed; empty slots between them leave no
                    // line.
                    if (!pk.active()) continue;
                    o << "    " << pk.Name.str() << "  E=" << Num(pk.E) << "  I=" << Num(pk.I)
                      << "  Q=" << Num(pk.Q) << "  LCrop=" << Num(pk.LCrop) << "  RCrop=" << Num(pk.RCrop)
                      << "\n";
                }
            }
    }
    return o.str();
}

namespace {

// The JSON of an experiment, laid out over lines and indented, or as one line: the same text
// without the line breaks and the blanks that follow them.
class JsonWriter {
public:
    // 64 KiB are reserved up front to limit regrowth while a large experiment is appended.
    explicit JsonWriter(bool laidOut) : laidOut_(laidOut) { out_.reserve(1 << 16); }

    JsonWriter& text(std::string_view s) {
        out_ += s;
        return *this;
    }
    // A line break followed by `indent` blanks; nothing on one line.
    JsonWriter& br(int indent) {
        if (laidOut_) {
            out_ += '\n';
            out_.append(static_cast<std::size_t>(indent), ' ');
        }
        return *this;
    }
    JsonWriter& str(std::string_view s) {
        AppendJsonString(out_, s);
        return *this;
    }
    JsonWriter& num(double v) {
        AppendJsonNumber(out_, v);
        return *this;
    }
    // Written with to_chars into 24 bytes; the widest long long, "-9223372036854775808", takes 20.
    JsonWriter& integer(long long v) {
        char buf[24];
        out_.append(buf, static_cast<std::size_t>(std::to_chars(buf, buf + sizeof buf, v).ptr - buf));
        return *this;
    }
    JsonWriter& array(const std::array<double, kPeakSlots>& v) {
        out_ += '[';
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (i) out_ += ',';
            AppendJsonNumber(out_, v[i]);
        }
        out_ += ']';
        return *this;
    }
    // Moves the buffer out, so the writer holds nothing after this call.
    std::string take() { return std::move(out_); }

private:
    bool laidOut_;
    std::string out_;
};

std::string Json(const Experiment& e, const ReportInfo& info, bool laidOut) {
    JsonWriter o(laidOut);
    const TMethodRec& m = e.method().CurMethod;
    // Each separator comma is written before an element, never after the last one. Top-level keys
    // sit at indent 2, channel objects at 4, their fields at 6 and curves at 8.
    o.text("{").br(2).text("\"archive\": ").str(info.archive).text(",").br(2);
    o.text("\"format\": ").text(e.ArchiveFormat == 1 ? "\"older\"" : "\"current\"").text(",").br(2);
    o.text("\"tuned\": ").text(info.tuned ? "true" : "false").text(",").br(2);
    o.text("\"method\": ").str(m.MethodName.str()).text(",").br(2);
    o.text("\"comment\": ").str(e.Comment()).text(",").br(2);
    // The conditions object stays on one line in both layouts.
    o.text("\"conditions\": {\"temperature\": ").integer(e.conditions.Temperature);
    o.text(", \"pressure\": ").integer(e.conditions.Pressure);
    o.text(", \"humidity\": ").integer(e.conditions.Humidity).text("},").br(2);
    o.text("\"channels\": [");
    for (int c = 1; c <= 3; ++c) {
        const ChannelSet& ch = e.channel(c);
        const auto& d = ch.data;
        o.text(c > 1 ? "," : "").br(4).text("{").br(6).text("\"channel\": ").integer(c).text(",").br(6);
        o.text("\"name\": ").str(ChannelName(c)).text(",").br(6);
        o.text("\"parameters\": {\"Valc\": ").num(d.Valc).text(", \"Vmnt\": ").num(d.Vmnt);
        o.text(", \"Mas\": ").num(d.Mas).text(", \"Dim\": ").str(d.Dim.str());
        o.text(", \"Vstd\": ").num(d.Vstd).text(", \"Cstd\": ").array(d.Cstd);
        o.text(", \"Vadd\": ").array(d.Vadd).text(", \"Cadd\": ").array(d.Cadd).text("},").br(6);
        o.text("\"curves\": [");
        bool firstCurve = true;
        for (Kind k : kKinds)
            for (int r = 0; r < kRepSlots; ++r) {
                const TCurve& cv = ch.curve(k, r);
                if (cv.Count() == 0) continue;
                o.text(firstCurve ? "" : ",").br(8).text("{\"kind\": ").integer(k);
                o.text(", \"kindName\": ").str(KindNames[k]).text(", \"slot\": ").integer(r);
                o.text(", \"points\": ").integer(cv.Count());
                // Each curve's peaks are written inline on the curve's own line.
                o.text(", \"excluded\": ").text(cv.Grayed() ? "true" : "false").text(", \"peaks\": [");
                firstCurve = false;
                bool firstPeak = true;
                for (int i = 0; i < kPeakSlots; ++i) {
                    const auto& pk = cv.Peaks[i];
                    if (!pk.active()) continue;
                    o.text(firstPeak ? "" : ", ").text("{\"slot\": ").integer(i);
                    o.text(", \"name\": ").str(pk.Name.str()).text(", \"E\": ").num(pk.E);
                    o.text(", \"I\": ").num(pk.I).text(", \"Q\": ").num(pk.Q);
                    o.text(", \"LCrop\": ").num(pk.LCrop).text(", \"RCrop\": ").num(pk.RCrop).text("}");
                    firstPeak = false;
                }
                o.text("]}");
            }
        // With no curves the array closes as "[]"; otherwise "]" goes on its own line.
        if (!firstCurve) o.br(6);
        o.text("]").br(4).text("}");
    }
    // Both layouts end in a line break, so each EvaluationJsonLine call yields exactly one JSON
    // Lines record.
    o.br(2).text("]").br(0).text("}\n");
    return o.take();
}

} // namespace

std::string EvaluationJson(const Experiment& e, const ReportInfo& info) {
    return Json(e, info, true);
}

std::string EvaluationJsonLine(const Experiment& e, const ReportInfo& info) {
    return Json(e, info, false);
}

std::vector<fs::path> ExportCurvesCsv(const Experiment& e, const fs::path& dir) {
    std::vector<fs::path> written;
    fs::create_directories(dir);
    // Decided once for every file: the time axis is used if the method's TimeScale is set or
    // channel 1's bottom axis carries the time title.
    const bool timeAxis = e.method().CurMethod.TimeScale != 0 || e.channel(1).bottomAxis.title == "Время [с]";
    for (int c = 1; c <= 3; ++c)
        for (Kind k : kKinds) {
            const ChannelSet& ch = e.channel(c);
            std::ostringstream o;
            o << "slot," << (timeAxis ? "time_s" : "potential_V") << ",current_uA\n";
            bool any = false;
            // All slots of one channel and kind share a file, mean curve rows first, told apart by
            // the slot column.
            for (int r = 0; r < kRepSlots; ++r) {
                const TCurve& cv = ch.curve(k, r);
                for (int i = 0; i < cv.Count(); ++i) {
                    o << r << "," << Num(cv.GetXValue(i)) << "," << Num(cv.GetYValue(i)) << "\n";
                    any = true;
                }
            }
            // A kind with no points in any slot writes no file, so fewer than 12 paths can be
            // returned.
            if (!any) continue;
            // For example, channel 2 with kind 1 gives "channel" plus the second letter plus
            // "_standard.csv".
            fs::path p = dir / (std::string("channel") + std::string(ChannelLetters[c - 1]) + "_" +
                                kKindFileNames[k] + ".csv");
            WriteFileAtomically(p, o.str());
            written.push_back(p);
        }
    return written;
}

} // namespace kestro
