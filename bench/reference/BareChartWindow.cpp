// The yardstick of the start-up benchmark: a bare Qt Widgets window of the workstation's size
// holding three QCustomPlot charts of 40 curves each (the workstation's three channel windows),
// and nothing else. It reports its first painted frame as the workstation does.
#include "app/StartupProbe.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMainWindow>
#include <qcustomplot.h>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    auto* central = new QWidget(&window);
    auto* row = new QHBoxLayout(central);
    for (int chart = 0; chart < 3; ++chart) {
        auto* plot = new QCustomPlot(central);
        plot->setAutoAddPlottableToLegend(false);
        for (int curve = 0; curve < 40; ++curve)
            plot->addGraph();
        plot->xAxis->setRange(-1.2, 0);
        plot->yAxis->setRange(0, 1);
        row->addWidget(plot);
    }
    window.setCentralWidget(central);
    window.resize(1280, 860);
    kestro::StartupProbe::watch(window);
    window.show();
    return QApplication::exec();
}
