/*
 * Serves one TCP client at a time to the host. Each new connection first receives the clock line,
 * then becomes the peer whose bytes feed the host, and it replaces any earlier client. client_ is
 * the only shared state; being a QPointer, it reads null once its socket is destroyed.
 */
#include "SimTcpServer.h"

namespace kestro::sim {

SimTcpServer::SimTcpServer(SimulatorHost* host, QObject* parent) : QObject(parent), host_(host) {
    connect(&server_, &QTcpServer::newConnection, this, &SimTcpServer::onNewConnection);
    connect(host_, &SimulatorHost::output, this, [this](const QByteArray& b) {
        if (client_) client_->write(b);
    });
    connect(host_, &SimulatorHost::closeRequested, this, [this] {
        if (client_) client_->disconnectFromHost();
    });
}

SimTcpServer::~SimTcpServer() {
    // A socket deleted with the server would report its disconnection to us half destroyed.
    if (client_) {
        client_->disconnect();
        client_->abort();
        delete client_;
    }
}

bool SimTcpServer::listen(quint16 port, const QHostAddress& address) {
    return server_.listen(address, port);
}

void SimTcpServer::onNewConnection() {
    while (QTcpSocket* s = server_.nextPendingConnection()) {
        if (client_) {
            // Dropping only this object's connections keeps the old socket's disconnected handler
            // from reporting a lost peer while the new peer is being installed.
            client_->disconnect(this);
            client_->abort();
            client_->deleteLater();
        }
        client_ = s;
        s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        s->write(host_->clockAnnouncement());
        connect(s, &QTcpSocket::readyRead, this, [this, s] { host_->receive(s->readAll()); });
        connect(s, &QTcpSocket::disconnected, this, [this, s] {
            // A replaced socket's late disconnect leaves the current peer alone and only schedules
            // its own deletion.
            if (client_ == s) {
                host_->peerDisconnected();
                client_ = nullptr;
            }
            s->deleteLater();
        });
        host_->peerConnected();
    }
}

} // namespace kestro::sim
