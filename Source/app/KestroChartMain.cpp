// kestro-chart: draws a control chart of the results journal into a PNG or PDF file. "kestro chart"
// checks the user's command line and runs this helper beside it with a fixed argument list, so the
// command-line tool itself never loads Qt Widgets:
//   kestro-chart JOURNAL ELEMENT OBJECT OUTPUT WIDTH HEIGHT
#include "quality/ControlChartData.h"
#include "quality/ResultsJournal.h"
#include "quality/ui/ControlChartPlot.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <iostream>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen"); // a file is drawn; nothing is shown
    // Qt's notes about the desktop it does not use are not the user's business.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& msg) {
        if (type == QtCriticalMsg || type == QtFatalMsg) std::cerr << msg.toStdString() << "\n";
    });
    QApplication app(argc, argv);
    const QStringList a = QCoreApplication::arguments();
    if (a.size() != 7) {
        std::cerr << "kestro-chart: usage: kestro-chart JOURNAL ELEMENT OBJECT OUTPUT WIDTH HEIGHT\n";
        return 2;
    }
    try {
        const auto rows = kestro::ReadJournal(std::filesystem::path(a[1].toStdString()));
        kestro::ControlChartPlot plot;
        plot.setChart(kestro::BuildControlChart(rows, a[2].toStdString(), a[3].toStdString()));
        std::string why;
        bool written = false;
        {
            // libpng writes its own line about a failed write straight to standard error; ours,
            // naming the file, is the one the user gets.
            std::fflush(stderr);
            const int saved = ::dup(STDERR_FILENO);
            const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
            if (saved >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
            written = plot.exportTo(a[4], a[5].toInt(), a[6].toInt(), &why);
            std::fflush(stderr);
            if (saved >= 0) {
                ::dup2(saved, STDERR_FILENO);
                ::close(saved);
            }
            if (null >= 0) ::close(null);
        }
        if (!written) {
            std::cerr << "kestro chart: " << why << "\n";
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << "kestro chart: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
