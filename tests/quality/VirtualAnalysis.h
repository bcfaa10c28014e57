/*
 * VirtualAnalysis holds a simulated instrument, its control, a method state and an experiment
 * bound to that state. The constructor loads the method, prepares the three channels and sends the
 * run-start packets. Each measure call then selects a kind and walks the method's run, closing a
 * repetition when the next one begins. The clock moves only in runToIdle, so every feed is
 * followed by it before any output is read.
 */
#pragma once
// A whole analysis on the simulator's virtual clock, without a link or timers: the run's own
// packets go straight into the simulated instrument, its clock is advanced past each step, and
// the frames it answers with become the channels' curves the way a run turns them into curves
// (sweep current, point potential, evaluation after each repetition, mean curve). An analysis
// of three kinds takes milliseconds instead of the minutes of real time it stands for.
#include "Simulator/model/ScenarioData.h"
#include "Simulator/model/SimControl.h"
#include "Simulator/model/SimInstrument.h"
#include "archive/Experiment.h"
#include "instrument/Conversions.h"
#include "instrument/FrameConsumer.h"
#include "instrument/PacketBuilders.h"
#include "instrument/RunWalk.h"
#include "instrument/SweepParams.h"
#include "run/SweepPlan.h"

#include <stdexcept>
#include <string>

namespace kestro::test {

class VirtualAnalysis {
public:
    // The run-start packets are fed without advancing the clock; the clock first moves past them
    // in the runToIdle of the first step.
    VirtualAnalysis(const TMethodRec& m, std::uint64_t seed, double noiseUa) : inst_(seed) {
        method_.takeLoaded(m);
        inst_.setNoise(noiseUa);
        for (int n = 1; n <= 3; ++n) {
            ChannelSet& ch = experiment_.channel(n);
            ch.filter.SetFilterSize(0);
            ch.UpdateScale();
            ch.ResetMarkers();
            ch.UpdateMarkers();
        }
        sim::ApplyScenarioData(control_.scenario(), experiment_);
        feed(RunStartPackets());
    }

    sim::SimControl& control() { return control_; }
    Experiment& experiment() { return experiment_; }
    MethodState& method() { return method_; }

    // Records every repetition of one kind in the three cells.
    void measure(Kind kind) {
        // Slots 1 to 9 of this kind are emptied in each channel; slot 0 is not touched here.
        control_.applyKind(kind);
        const TMethodRec& m = method_.CurMethod;
        for (int n = 1; n <= 3; ++n)
            for (int s = 1; s < 10; ++s)
                experiment_.channel(n).curve(kind, s).Clear();
        // -1 means no step has been seen yet. A repetition is closed when a step of another
        // repetition arrives, and the last one after the loop, so an empty run closes nothing.
        int lastRep = -1;
        for (const RunStep& step : WalkRun(m)) {
            if (lastRep >= 0 && step.rep != lastRep) closeRepetition(kind, lastRep);
            lastRep = step.rep;
            // Repetition r is recorded in curve slot r + 1, and a sweep's index in m.Sweeps is its
            // step number minus kFirstSweepStep.
            if (step.isSweep())
                sweep(kind, step.rep, step.step - kFirstSweepStep);
            else
                stage(step.step);
        }
        if (lastRep >= 0) closeRepetition(kind, lastRep);
    }

private:
    ProtocolContext context() const { return {method_.CurMethod, method_.Extra, false}; }

    void feed(const PacketScript& s) {
        const auto bytes = s.bytes();
        inst_.receive(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }

    // Runs the clock until the instrument has finished what it is doing.
    void runToIdle() {
        // Each pass advances to the next event, or by 0 when that event is not ahead of now; a
        // million passes without reaching Idle throw instead of hanging.
        for (int guard = 0; inst_.activity() != sim::SimInstrument::Activity::Idle; ++guard) {
            if (guard > 1000000) throw std::runtime_error("the simulated instrument never became idle");
            const long long next = inst_.nextEventUs();
            inst_.advance(next > inst_.nowUs() ? next - inst_.nowUs() : 0);
        }
    }

    void stage(int k) {
        feed(StagePackets(context(), k));
        runToIdle();
        // The stage's answer is drained and dropped, so it does not come before the next sweep's
        // frames.
        inst_.takeOutput();
    }

    void sweep(Kind kind, int rep, int slot) {
        const TMethodRec& m = method_.CurMethod;
        const TSweepRec& s = m.Sweeps[static_cast<std::size_t>(slot)];
        SweepParams p;
        feed(SweepPackets(context(), slot, false, &p));
        runToIdle();
        const std::string out = inst_.takeOutput();
        const int total = p.NPoints;
        const SweepPlan plan = PlanSweep(s, total);
        ChannelValues base{};
        int count = 0;
        // Reads a little-endian signed 16-bit word: bytes 0x34 0x12 give 4660, and bytes 0xFF 0xFF
        // give -1.
        auto word = [&](std::size_t at) {
            return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<unsigned char>(out[at]) |
                                                                        (static_cast<unsigned char>(out[at + 1]) << 8)));
        };
        // A lone 0xBE byte is skipped. Any other byte starts a 7-byte frame of three words, one
        // per channel, and frames whose marker is neither 0xAA nor 0x55 are passed over.
        for (std::size_t i = 0; i < out.size();) {
            const auto marker = static_cast<unsigned char>(out[i]);
            if (marker == 0xBE) {
                i += 1;
                continue;
            }
            if (i + 7 > out.size()) throw std::runtime_error("a frame was cut short");
            ChannelValues v{word(i + 1), word(i + 3), word(i + 5)};
            i += 7;
            if (marker == 0xAA) {
                // Points are measured against the latest 0xAA frame, or against zeros before the
                // first one.
                base = v;
            } else if (marker == 0x55) {
                // count also numbers the points the decimation drops, so each potential follows
                // the point's place among all total points.
                ++count;
                if (!PointPlotted(count, plan.Decim)) continue;
                const double x = PointPotential(s, count, total - 1, false);
                for (int n = 1; n <= 3; ++n) {
                    const auto c = static_cast<std::size_t>(n - 1);
                    const double y = SweepCurrent(v[c], base[c], static_cast<Technique>(s.Technique), m.Invert != 0,
                                                  m.MeasScale, m.Ti);
                    experiment_.channel(n).curve(kind, rep + 1).AddPoint(false, "", x, y);
                }
            }
        }
    }

    void closeRepetition(Kind kind, int rep) {
        for (int n = 1; n <= 3; ++n) {
            ChannelSet& ch = experiment_.channel(n);
            TCurve& c = ch.curve(kind, rep + 1);
            // The filter is widened to 3 and reset for each curve, then smooths Y in place without
            // carrying values across channels or repetitions; it stays at 3 afterwards.
            if (method_.CurMethod.doLSM > 0) {
                ch.filter.SetFilterSize(3);
                ch.filter.ResetFilter();
                for (int j = 0; j < c.Count(); ++j)
                    c.SetYValue(j, ch.filter.Filter(c.GetYValue(j)));
            }
            ch.MarkersToPeaks(c.Peaks);
            c.CalcCurve(true);
            ch.Average(kind, true);
        }
    }

    // Declaration order builds inst_ before control_, which is given it, and method_ before
    // experiment_, which is bound to it.
    sim::SimInstrument inst_;
    sim::SimControl control_{inst_};
    MethodState method_;
    Experiment experiment_{method_};
};

} // namespace kestro::test
