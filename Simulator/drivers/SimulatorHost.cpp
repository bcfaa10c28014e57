#include "SimulatorHost.h"

#include "instrument/SimulatorClock.h"

namespace kestro::sim {

SimulatorHost::SimulatorHost(std::uint64_t seed, QObject* parent) : QObject(parent), inst_(seed) {
    inst_.setNoise(kDefaultNoiseUa);
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(5);
    connect(&timer_, &QTimer::timeout, this, [this] {
        catchUp();
        flush();
    });
    clock_.start();
    timer_.start();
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
}

void SimulatorHost::peerDisconnected() {
    peer_ = false;
}

void SimulatorHost::receive(const QByteArray& bytes) {
    catchUp();
    inst_.receive(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    flush();
}

} // namespace kestro::sim
