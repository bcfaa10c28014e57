#pragma once
// A serial device: /dev/rfcommN, a USB adapter or a pseudo-terminal.
#include "Link.h"
#include "SimulatorClockGate.h"

#include <QSerialPort>

namespace kestro {

class SerialLink : public Link {
    Q_OBJECT
public:
    explicit SerialLink(QString portName, qint32 baudRate = 115200, QObject* parent = nullptr);
    void open() override;
    void close() override;
    State state() const override { return port_.isOpen() ? State::Open : State::Closed; }
    bool write(const QByteArray& bytes) override;
    QString description() const override { return "serial " + name_; }
    // Real time, unless the peer announced itself as a simulator (SimulatorClock.h).
    double clockRate() const override { return gate_.rate(); }
    bool simulatorClock() const override { return gate_.announced(); }

private:
    void onError(QSerialPort::SerialPortError e);
    // Declared first: it outlives the device, which may still report a disconnection.
    SimulatorClockGate gate_;
    QSerialPort port_;
    qint32 baud_;
    QString name_;
};

} // namespace kestro
