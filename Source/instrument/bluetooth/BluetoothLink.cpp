/*
 * Presents an RFCOMM socket to one address's serial-port service as a Link. open() makes a fresh
 * socket for each attempt and starts a connect timeout. The socket's events become opened(),
 * closed(), received() or a call to fail().
 */
#include "BluetoothLink.h"

#include <QBluetoothAddress>
#include <QBluetoothUuid>

namespace kestro {

BluetoothLink::BluetoothLink(QString address, QString name, QObject* parent)
    : Link(parent), address_(std::move(address)), name_(std::move(name)) {
    connectTimer_.setSingleShot(true);
    connect(&connectTimer_, &QTimer::timeout, this, [this] { fail(description() + ": no answer"); });
}

// With no socket yet, the link counts as closed. Every state between unconnected and connected
// counts as opening.
Link::State BluetoothLink::state() const {
    if (!socket_) return State::Closed;
    switch (socket_->state()) {
    case QBluetoothSocket::SocketState::ConnectedState:
        return State::Open;
    case QBluetoothSocket::SocketState::UnconnectedState:
        return State::Closed;
    default:
        return State::Opening;
    }
}

void BluetoothLink::open() {
    if (state() != State::Closed) return;
    const QBluetoothAddress address(address_);
    if (address.isNull()) {
        emit errorOccurred(description() + ": invalid address");
        return;
    }
    // The old socket is left for the event loop to delete.
    if (socket_) socket_->deleteLater();
    socket_ = new QBluetoothSocket(QBluetoothServiceInfo::RfcommProtocol, this);
    connect(socket_, &QBluetoothSocket::connected, this, [this] {
        connectTimer_.stop();
        emit opened();
    });
    connect(socket_, &QBluetoothSocket::disconnected, this, [this] {
        connectTimer_.stop();
        emit closed();
    });
    connect(socket_, &QBluetoothSocket::readyRead, this, [this] { emit received(socket_->readAll()); });
    connect(socket_, &QBluetoothSocket::errorOccurred, this, [this](QBluetoothSocket::SocketError e) {
        if (e == QBluetoothSocket::SocketError::NoSocketError) return;
        fail(description() + ": " + socket_->errorString());
    });
    connectTimer_.start(kConnectTimeoutMs);
    socket_->connectToService(address, QBluetoothUuid(QBluetoothUuid::ServiceClassUuid::SerialPort));
}

void BluetoothLink::fail(const QString& message) {
    connectTimer_.stop();
    // This is read before abort() changes the state, so closed() follows only when an open link
    // fails. A failed attempt reports just the error.
    const bool wasOpen = state() == State::Open;
    if (socket_) socket_->abort();
    emit errorOccurred(message);
    if (wasOpen) emit closed();
}

void BluetoothLink::close() {
    connectTimer_.stop();
    if (!socket_ || socket_->state() == QBluetoothSocket::SocketState::UnconnectedState) return;
    const bool wasOpen = state() == State::Open;
    // Signals are blocked so abort() raises nothing through the handlers above. closed() is
    // emitted here only if the link was open.
    socket_->blockSignals(true);
    socket_->abort();
    socket_->blockSignals(false);
    if (wasOpen) emit closed();
}

bool BluetoothLink::write(const QByteArray& bytes) {
    if (state() != State::Open) return false;
    return socket_->write(bytes) == bytes.size();
}

} // namespace kestro
