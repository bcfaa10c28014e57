#pragma once
// A start measured by the start-up benchmark: with KESTRO_STARTUP_PROBE=MS in the environment, the
// program writes "first-paint" to its standard output once the first frame of its window has been
// painted and handed to the window system, runs on for MS milliseconds (0 when empty) and ends
// there: nothing is saved and nothing is started at the end, so that the benchmark sees the start
// alone (its time, and its peak memory while it settles). KESTRO_STARTUP_PROBE=quit ends it as
// closing the window does instead (what a session leaves behind is saved), which readies a
// program folder for the measured starts. The workstation and the benchmark's bare reference
// window share it.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <unistd.h>

#include <algorithm>

namespace kestro {

class StartupProbe : public QObject {
public:
    explicit StartupProbe(QObject* parent) : QObject(parent) {}

    static bool active() { return qEnvironmentVariableIsSet("KESTRO_STARTUP_PROBE"); }

    // Watches the window when a probe is asked for.
    static void watch(QWidget& window) {
        if (active()) window.installEventFilter(new StartupProbe(&window));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Paint && !fired_) {
            fired_ = true;
            // The window and its children are painted and flushed within this one event; the
            // zero-time timer runs once that is done.
            QTimer::singleShot(0, this, [window = qobject_cast<QWidget*>(watched)] {
                static const char line[] = "first-paint\n";
                [[maybe_unused]] const auto n = ::write(STDOUT_FILENO, line, sizeof line - 1);
                if (qEnvironmentVariable("KESTRO_STARTUP_PROBE") == QLatin1String("quit")) {
                    if (window) window->close();
                    return;
                }
                const int settle = qEnvironmentVariableIntValue("KESTRO_STARTUP_PROBE");
                QTimer::singleShot(std::max(0, settle), [] { ::_exit(0); });
            });
        }
        return false;
    }

private:
    bool fired_ = false;
};

} // namespace kestro
