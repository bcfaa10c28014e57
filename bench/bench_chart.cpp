// Redrawing the three channel windows full of curves, and the re-evaluation after a marker drag.
// Both must stay well inside one frame at 60 Hz (16.7 ms).
#include "curves/TestExperiment.h"
#include "curves/ui/ChartForm.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <qcustomplot.h>

using namespace kestro;

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "bench_chart";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

// Three channels, each with 40 curves of 399 points: 9 repetitions and the mean of four kinds,
// every curve shown with its background line.
struct Workstation {
    MethodState ms;
    std::vector<std::unique_ptr<ChannelSet>> sets;
    std::vector<std::unique_ptr<TChartForm>> forms;
    Workstation() {
        App();
        ms.CurMethod = test::FourElementMethod(9);
        for (int ch = 1; ch <= 3; ++ch) {
            auto set = std::make_unique<ChannelSet>(ch, ms);
            set->UpdateScale();
            set->UpdateMarkers();
            test::FillChannel(*set, 4, 9, 399);
            for (Kind k : kKinds) {
                set->Average(k, true);
                for (int r = 0; r < kRepSlots; ++r) {
                    set->curve(k, r).SetVisible(true);
                    set->curve(k, r).SetShowFone(true);
                }
            }
            set->ShiftCurves(true);
            auto form = std::make_unique<TChartForm>(*set);
            form->resize(620, 760);
            form->show();
            form->refresh();
            form->plot()->replot(QCustomPlot::rpImmediateRefresh);
            sets.push_back(std::move(set));
            forms.push_back(std::move(form));
        }
    }
};

void BM_RedrawThreeChannelWindows(benchmark::State& state) {
    Workstation w;
    for (auto _ : state) {
        // redrawCurves() mirrors the model and replots into the chart's buffer at once; the
        // widget only blits that buffer on its next paint.
        for (auto& f : w.forms)
            f->redrawCurves();
    }
    state.SetLabel("3 windows x 40 curves x 399 points");
}
BENCHMARK(BM_RedrawThreeChannelWindows)->Unit(benchmark::kMillisecond);

// Marking mode: one curve selected, the others faded (translucent lines take other paths).
void BM_RedrawThreeChannelWindowsWhileMarking(benchmark::State& state) {
    Workstation w;
    for (auto& s : w.sets)
        s->clickCurve(kSample * 256 + 2, true);
    for (auto _ : state)
        for (auto& f : w.forms)
            f->redrawCurves();
    state.SetLabel("3 windows x 40 curves x 399 points, one selected");
}
BENCHMARK(BM_RedrawThreeChannelWindowsWhileMarking)->Unit(benchmark::kMillisecond);

// What the release of a drag does: the Cd marker moves 20 mV one way or back, every shown curve
// is evaluated again.
class MarkerDrag {
public:
    explicit MarkerDrag(ChannelSet& set)
        : set_(set), m_(set.markers()[1]), l_(m_.LeftCrop()), r_(m_.RightCrop()) {}
    void release() {
        const double d = flip_ ? 0.0 : 0.02;
        flip_ = !flip_;
        m_.SetCrops(l_ + d, r_ + d);
        set_.CropChanged();
    }

private:
    ChannelSet& set_;
    TMarker& m_;
    double l_, r_;
    bool flip_ = false;
};

void BM_ReEvaluationAfterMarkerDrag(benchmark::State& state) {
    Workstation w;
    ChannelSet& set = *w.sets[0];
    MarkerDrag drag(set);
    for (auto _ : state) {
        drag.release();
        benchmark::DoNotOptimize(set.curve(kSample, 0).Peaks[1].I);
    }
}
BENCHMARK(BM_ReEvaluationAfterMarkerDrag)->Unit(benchmark::kMillisecond);

void BM_ReEvaluationAndRedrawAfterMarkerDrag(benchmark::State& state) {
    Workstation w;
    MarkerDrag drag(*w.sets[0]);
    for (auto _ : state) {
        drag.release();
        w.forms[0]->redrawCurves();
    }
}
BENCHMARK(BM_ReEvaluationAndRedrawAfterMarkerDrag)->Unit(benchmark::kMillisecond);

} // namespace
