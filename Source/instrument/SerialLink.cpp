#include "SerialLink.h"

namespace kestro {

SerialLink::SerialLink(QString portName, qint32 baudRate, QObject* parent)
    : Link(parent), baud_(baudRate), name_(portName) {
    port_.setPortName(portName);
    connect(&port_, &QSerialPort::readyRead, this, [this] { gate_.take(port_.readAll()); });
    connect(&gate_, &SimulatorClockGate::passed, this, &Link::received);
    connect(&port_, &QSerialPort::errorOccurred, this, &SerialLink::onError);
}

void SerialLink::open() {
    if (port_.isOpen()) return;
    if (!port_.open(QIODevice::ReadWrite)) {
        emit errorOccurred(name_ + ": " + port_.errorString());
        return;
    }
    // Modem-line and some termios calls are not supported on a pseudo-terminal: not an error.
    port_.setBaudRate(baud_);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    port_.clearError();
    gate_.connectionOpened();
    emit opened();
}

void SerialLink::close() {
    if (!port_.isOpen()) return;
    gate_.connectionClosed();
    port_.close();
    emit closed();
}

bool SerialLink::write(const QByteArray& bytes) {
    if (!port_.isOpen()) return false;
    return port_.write(bytes) == bytes.size();
}

void SerialLink::onError(QSerialPort::SerialPortError e) {
    // Errors of a failed open are reported by open() itself.
    if (e == QSerialPort::NoError || e == QSerialPort::UnsupportedOperationError || !port_.isOpen()) return;
    const QString msg = name_ + ": " + port_.errorString();
    port_.clearError();
    if ((e == QSerialPort::ResourceError || e == QSerialPort::ReadError) && port_.isOpen()) {
        // The device went away (adapter unplugged, peer closed; a pseudo-terminal whose other
        // end closed fails its reads).
        gate_.connectionClosed();
        port_.close();
        emit errorOccurred(msg);
        emit closed();
        return;
    }
    emit errorOccurred(msg);
}

} // namespace kestro
