#pragma once
// An instrument reached over TCP (the simulator, a network-to-serial bridge).
#include "Link.h"
#include "SimulatorClockGate.h"

#include <QTcpSocket>

namespace kestro {

class TcpLink : public Link {
    Q_OBJECT
public:
    TcpLink(QString host, quint16 port, QObject* parent = nullptr);
    void open() override;
    void close() override;
    State state() const override;
    bool write(const QByteArray& bytes) override;
    QString description() const override { return "tcp " + host_ + ":" + QString::number(port_); }
    // Real time, unless the peer announced itself as a simulator (SimulatorClock.h).
    double clockRate() const override { return gate_.rate(); }
    bool simulatorClock() const override { return gate_.announced(); }
    // True while the connection sends each write at once instead of gathering small ones.
    bool sendsAtOnce() { return socket_.socketOption(QAbstractSocket::LowDelayOption).toInt() == 1; }

private:
    // Declared first: it outlives the device, which may still report a disconnection.
    SimulatorClockGate gate_;
    QTcpSocket socket_;
    QString host_;
    quint16 port_;
};

} // namespace kestro
