#pragma once
// The simulator in real time: the model's virtual clock follows a monotonic clock (optionally
// faster), bytes come in from whichever transport carries them and frames go out through output().
#include "Simulator/model/SimControl.h"
#include "Simulator/model/SimInstrument.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace kestro::sim {

class SimulatorHost : public QObject {
    Q_OBJECT
public:
    // The reading noise a host starts with (µA): about a tenth of a small sample peak, like a
    // well-kept instrument. "noise 0" makes the readings exact.
    static constexpr double kDefaultNoiseUa = 0.003;

    explicit SimulatorHost(std::uint64_t seed = 1, QObject* parent = nullptr);

    SimInstrument& instrument() { return inst_; }
    SimControl& control() { return control_; }
    // Virtual seconds per real second (1 = real time).
    void setSpeed(double speed) { speed_ = speed > 0 ? speed : 1.0; }
    double speed() const { return speed_; }

    // What a transport sends first on a new connection, before the greeting: the line that tells
    // the workstation it talks to a simulator and how fast its clock runs (instrument/SimulatorClock.h).
    // The in-process link is told the speed directly and gets no such line.
    QByteArray clockAnnouncement() const;
    // A workstation connected: the instrument greets it.
    void peerConnected();
    void peerDisconnected();
    bool hasPeer() const { return peer_; }
    // Command bytes from the workstation.
    void receive(const QByteArray& bytes);

signals:
    void output(const QByteArray& bytes);
    // A fault asks for the link to be closed.
    void closeRequested();

private:
    void catchUp();
    void flush();
    void schedule();

    static constexpr int kShortestWakeMs = 1;
    static constexpr int kIdleWakeMs = 5;

    SimInstrument inst_;
    SimControl control_{inst_};
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 lastNs_ = 0;
    double speed_ = 1.0;
    double carryUs_ = 0;
    bool peer_ = false;
};

} // namespace kestro::sim
