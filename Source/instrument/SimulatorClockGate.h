#pragma once
// The receiving end of a link that may lead to a simulator (TCP, a serial line or pseudo-terminal):
// takes the simulator's clock line at the start of a connection (see SimulatorClock.h) and passes
// every other byte on. Bytes that might still be the start of the line are held for at most
// kHoldMs of real time, or until the link closes, then passed on.
#include "SimulatorClock.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

namespace kestro {

class SimulatorClockGate : public QObject {
    Q_OBJECT
public:
    static constexpr int kHoldMs = 300;

    explicit SimulatorClockGate(QObject* parent = nullptr);
    // A new connection: real time until the peer announces otherwise.
    void connectionOpened();
    // The connection ends: held bytes are passed on.
    void connectionClosed();
    void take(const QByteArray& chunk);
    // Instrument seconds per real second (Link::clockRate).
    double rate() const { return listener_.rate(); }
    bool announced() const { return listener_.announced(); }

signals:
    // Received bytes for the frame parser.
    void passed(const QByteArray& bytes);

private:
    void pass(const std::string& bytes);
    SimulatorClockListener listener_;
    QTimer hold_;
};

} // namespace kestro
