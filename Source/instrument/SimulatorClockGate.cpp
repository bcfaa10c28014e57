/*
 * Sits between a link's raw reads and its received signal, emitting passed for whatever the
 * listener releases. The hold timer limits how long the listener may keep bytes back. It runs
 * while the listener is deciding; when it fires, the listener gives up and the held bytes are
 * released.
 */
#include "SimulatorClockGate.h"

namespace kestro {

SimulatorClockGate::SimulatorClockGate(QObject* parent) : QObject(parent) {
    hold_.setSingleShot(true);
    hold_.setInterval(kHoldMs);
    connect(&hold_, &QTimer::timeout, this, [this] { pass(listener_.giveUp()); });
}

void SimulatorClockGate::connectionOpened() {
    hold_.stop();
    listener_.reset();
}

void SimulatorClockGate::connectionClosed() {
    hold_.stop();
    pass(listener_.giveUp());
}

void SimulatorClockGate::take(const QByteArray& chunk) {
    pass(listener_.feed(std::string_view(chunk.constData(), static_cast<std::size_t>(chunk.size()))));
    // Later chunks do not restart a running timer, so kHoldMs counts from the first held chunk.
    if (!listener_.deciding())
        hold_.stop();
    else if (!hold_.isActive())
        hold_.start();
}

void SimulatorClockGate::pass(const std::string& bytes) {
    if (!bytes.empty()) emit passed(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

} // namespace kestro
