#include "TcpLink.h"

namespace kestro {

TcpLink::TcpLink(QString host, quint16 port, QObject* parent)
    : Link(parent), host_(std::move(host)), port_(port) {
    connect(&socket_, &QTcpSocket::connected, this, [this] {
        // Each packet of the dialogue is a few bytes that must go at once, not wait for the last
        // one's acknowledgement. Set on the connected socket: before it there is none to set.
        socket_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        gate_.connectionOpened();
        emit opened();
    });
    connect(&socket_, &QTcpSocket::disconnected, this, [this] {
        gate_.connectionClosed();
        emit closed();
    });
    connect(&socket_, &QTcpSocket::readyRead, this, [this] { gate_.take(socket_.readAll()); });
    connect(&gate_, &SimulatorClockGate::passed, this, &Link::received);
    connect(&socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
        if (e == QAbstractSocket::RemoteHostClosedError) return; // reported as closed()
        emit errorOccurred(description() + ": " + socket_.errorString());
    });
}

void TcpLink::open() {
    if (socket_.state() != QAbstractSocket::UnconnectedState) return;
    socket_.connectToHost(host_, port_);
}

void TcpLink::close() {
    if (socket_.state() == QAbstractSocket::UnconnectedState) return;
    socket_.disconnectFromHost();
    if (socket_.state() != QAbstractSocket::UnconnectedState) socket_.abort();
}

Link::State TcpLink::state() const {
    switch (socket_.state()) {
    case QAbstractSocket::ConnectedState:
        return State::Open;
    case QAbstractSocket::UnconnectedState:
        return State::Closed;
    default:
        return State::Opening;
    }
}

bool TcpLink::write(const QByteArray& bytes) {
    if (state() != State::Open) return false;
    return socket_.write(bytes) == bytes.size();
}

} // namespace kestro
