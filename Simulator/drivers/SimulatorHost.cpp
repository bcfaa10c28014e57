#include "SimulatorHost.h"

#include "instrument/SimulatorClock.h"

#include <algorithm>
#include <cmath>

namespace kestro::sim {

SimulatorHost::SimulatorHost(std::uint64_t seed, QObject* parent) : QObject(parent), inst_(seed) {
    inst_.setNoise(kDefaultNoiseUa);
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] {
        catchUp();
        flush();
        schedule();
    });
    clock_.start();
    schedule();
}

void SimulatorHost::schedule() {
    // The next frame, or the end of what the instrument does, is sent when it falls due on the
    // virtual clock: a hand-over to the next stage does not wait for a fixed tick. Frames due
    // closer together than the shortest wake-up leave together; with nothing to do the clock is
    // still looked at now and then.
    const long long next = inst_.nextEventUs();
    int waitMs = kIdleWakeMs;
    if (next >= 0) {
        const double realUs =
            static_cast<double>(std::max(0LL, next - inst_.nowUs())) / speed_ - carryUs_ / speed_;
        waitMs = std::clamp(static_cast<int>(std::ceil(realUs / 1000.0)), kShortestWakeMs, kIdleWakeMs);
    }
    timer_.start(waitMs);
}

void SimulatorHost::catchUp() {
    const qint64 ns = clock_.nsecsElapsed();
    carryUs_ += static_cast<double>(ns - lastNs_) / 1000.0 * speed_;
    lastNs_ = ns;
    const auto whole = static_cast<long long>(carryUs_);
    carryUs_ -= static_cast<double>(whole);
    inst_.advance(whole);
}

void SimulatorHost::flush() {
    std::string out = inst_.takeOutput();
    // With nobody connected the instrument talks to no one.
    if (!out.empty() && peer_) emit output(QByteArray(out.data(), static_cast<qsizetype>(out.size())));
    if (inst_.closeRequested()) {
        inst_.clearCloseRequest();
        inst_.faults().closeAfterFrames = -1;
        emit closeRequested();
    }
}

QByteArray SimulatorHost::clockAnnouncement() const {
    const std::string line = SimulatorClockLine(speed_);
    return QByteArray(line.data(), static_cast<qsizetype>(line.size()));
}

void SimulatorHost::peerConnected() {
    catchUp();
    inst_.takeOutput();
    peer_ = true;
    inst_.connect();
    flush();
    schedule();
}

void SimulatorHost::peerDisconnected() {
    peer_ = false;
}

void SimulatorHost::receive(const QByteArray& bytes) {
    catchUp();
    inst_.receive(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    flush();
    schedule(); // a command may have started something
}

} // namespace kestro::sim
