#pragma once
// Drives the simulator model with our packet builders and cuts its answer with our parser, as
// the workstation does, on the virtual clock.
#include "Simulator/model/SimInstrument.h"
#include "instrument/Conversions.h"
#include "instrument/FrameParser.h"
#include "instrument/PacketBuilders.h"
#include "support/TestMethods.h"

#include <vector>

namespace kestro::test {

struct SweepPoint {
    double E;
    double I[3];
};

class SimHarness : public FrameConsumer {
public:
    sim::SimInstrument sim{7};
    FrameParser parser{this};
    std::vector<StageRecord> stages;
    std::vector<SweepPoint> points;
    std::vector<std::pair<int, int>> prepares;
    int bbCount = 0;
    std::string info;

    TMethodRec m = TMethodRec::zeroed();
    ExtraSettings extra;
    SweepParams current;
    int slot = 0;
    bool reverse = false;

    SimHarness() { parser.acceptInput(); }

    void send(const PacketScript& s) {
        for (auto b : s.bytes())
            sim.receive(std::string(1, static_cast<char>(b)));
    }
    // Lets `us` of virtual time pass, feeding what the instrument says to the parser in chunks.
    void run(long long us, long long chunkUs = 100000) {
        for (long long t = 0; t < us; t += chunkUs) {
            sim.advance(std::min(chunkUs, us - t));
            std::string out = sim.takeOutput();
            if (!out.empty()) parser.feed(out);
        }
    }
    void stage(int k) {
        send(StagePackets({m, extra, false}, k));
        parser.beginStage();
        run((m.Etaps[k].T + 1) * sim::SimInstrument::kSecondUs);
    }
    // Runs sweep slot s to its end (or until the instrument falls silent).
    void sweep(int s, bool rev = false) {
        slot = s;
        reverse = rev;
        send(SweepPackets({m, extra, false}, s, rev, &current));
        parser.beginSweep(static_cast<std::int16_t>(current.NPoints), true);
        const long long period = sim.nextEventUs() - sim.nowUs();
        run((current.NPoints + 2) * period + 1000000);
        parser.endSweep();
    }

    bool sweepPoint(const ChannelValues& cur, const ChannelValues& base) override {
        const TSweepRec& sw = m.Sweeps[slot];
        const double c = parser.pointCount(), d = parser.pointsLeft() + c - 1;
        const double es = reverse ? sw.Ee : sw.Es, ee = reverse ? sw.Es : sw.Ee;
        SweepPoint p;
        p.E = d > 0 ? es + (c - 1) * (ee - es) / d : es;
        for (int n = 0; n < 3; ++n)
            p.I[n] = SweepCurrent(cur[static_cast<std::size_t>(n)], base[static_cast<std::size_t>(n)],
                                  static_cast<Technique>(sw.Technique), m.Invert != 0, m.MeasScale, m.Ti);
        points.push_back(p);
        return parser.pointsLeft() == 0 && sw.Technique != static_cast<int>(Technique::DCT);
    }
    void stageFrame(const StageRecord& r) override { stages.push_back(r); }
    void sweepEndMarker() override { ++bbCount; }
    void prepareFrame(std::int16_t i, std::int16_t t) override { prepares.push_back({i, t}); }
    void infoText(const std::string& t) override { info += t; }

    // The current of channel n at the point nearest E.
    double currentAt(double E, int n) const {
        const SweepPoint* best = nullptr;
        for (const auto& p : points)
            if (!best || std::abs(p.E - E) < std::abs(best->E - E)) best = &p;
        return best ? best->I[n] : 0.0;
    }
};

// Zn, Cd, Pb, Cu by differential pulse after 60 s at -1.4 V.
inline TMethodRec DppMethod() {
    TMethodRec m = BaseMethod();
    m.Aux = 1;
    SetStage(m, 0, "Накопление", -1.4f, 60, 5);
    SetDppSweep(m, 0, -1.35f, 0.15f, 40, 40);
    return m;
}

} // namespace kestro::test
