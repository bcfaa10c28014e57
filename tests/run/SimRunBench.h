#pragma once
// A short Zn, Cd, Pb, Cu method and a measurement run wired to the simulator over an in-process
// link, shared by the end-to-end run tests.
#include "Simulator/drivers/SimInProcess.h"
#include "Simulator/drivers/SimulatorHost.h"
#include "calc/HeadlessResults.h"
#include "instrument/InProcessLink.h"
#include "run/MeasurementRun.h"
#include "support/TempDir.h"
#include "support/TestMethods.h"

#include <QSignalSpy>
#include <QTest>
#include <array>
#include <cmath>
#include <memory>

namespace kestro::test {

struct Bench {
    test::TempDir dir;
    ProgramFolder folder{dir.path()};
    sim::SimulatorHost host{7};
    InProcessLink link;
    sim::SimInProcess sim{&host, &link};
    MethodState method;
    Experiment experiment{method};
    Transmitter tx{&link};
    Receiver rx{nullptr};
    MeasurementRun run{experiment, tx, rx, folder};

    // exact: the simulator without noise; otherwise with its default noise.
    explicit Bench(int rep, bool exact = true) {
        folder.createWorkingFolders();
        method.takeLoaded(ShortMethod(rep));
        host.setSpeed(15);
        if (exact) host.control().execute("noise 0");
        rx.setLink(&link);
        link.open();
        QTest::qWait(50); // the greeting
        for (int n = 1; n <= 3; ++n) {
            ChannelSet& ch = experiment.channel(n);
            ch.filter.SetFilterSize(0);
            ch.UpdateScale(); // as after loading a method: scales, then the markers from the method
            ch.ResetMarkers();
            ch.UpdateMarkers();
        }
    }
    bool measure(Kind kind) {
        host.control().applyKind(kind);
        QSignalSpy finished(&run, &MeasurementRun::runFinished);
        if (!run.start(kind)) return false;
        return finished.wait(120000);
    }
};

inline const char* const kElements[] = {"Zn", "Cd", "Pb", "Cu"};

// The result table by addition, heights, blank subtracted, mean curves, with the scenario's sample
// and addition data.
inline std::unique_ptr<HeadlessResults> ResultTable(Bench& b) {
    const auto& sc = b.host.control().scenario();
    for (int n = 1; n <= 3; ++n) {
        ChannelCalcData& d = b.experiment.channel(n).data;
        d.Valc = sc.Valc;
        d.Vmnt = sc.Vmnt;
        d.Mas = sc.Mas;
        d.Dim.set("мг/л");
        for (std::size_t j = 0; j < 4; ++j) {
            d.Vadd[j] = sc.vadd(kElements[j]);
            d.Cadd[j] = sc.cadd(kElements[j]);
        }
    }
    ResultsOptions opt;
    opt.by = 1;
    std::array<ChannelSet*, 3> sets{&b.experiment.channel(1), &b.experiment.channel(2),
                                    &b.experiment.channel(3)};
    return std::make_unique<HeadlessResults>(b.method.CurMethod, sets, MethodsDbLoad{}, opt);
}

// The concentrations of the four elements in each channel, from that table. [channel 1..3][element]
inline std::array<std::array<double, 4>, 4> ResultsByAddition(Bench& b) {
    const auto results = ResultTable(b);
    std::array<std::array<double, 4>, 4> out{};
    for (std::size_t c = 1; c <= 3; ++c)
        for (std::size_t j = 0; j < 4; ++j)
            out[c][j] = results->model().ResC[c][j];
    return out;
}

// Every channel's result within the given relative tolerance of the simulator's truth.
inline void ExpectTruth(Bench& b, double tolerance) {
    const auto got = ResultsByAddition(b);
    const auto& truth = b.host.control().scenario().truth;
    for (std::size_t j = 0; j < 4; ++j)
        for (std::size_t c = 1; c <= 3; ++c) {
            const double t = truth.at(kElements[j]);
            QVERIFY2(std::abs(got[c][j] - t) <= tolerance * t,
                     qPrintable(
                         QString("%1 channel %2: %3 vs %4").arg(kElements[j]).arg(c).arg(got[c][j]).arg(t)));
        }
}

} // namespace kestro::test
