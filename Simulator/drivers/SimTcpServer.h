#pragma once
// The simulator on a TCP port: one workstation at a time; a new connection replaces the old one.
#include "SimulatorHost.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

namespace kestro::sim {

class SimTcpServer : public QObject {
    Q_OBJECT
public:
    SimTcpServer(SimulatorHost* host, QObject* parent = nullptr);
    ~SimTcpServer() override;
    // Port 0 picks a free port. False (with errorString()) when the port cannot be bound.
    bool listen(quint16 port, const QHostAddress& address = QHostAddress::LocalHost);
    quint16 port() const { return server_.serverPort(); }
    QString errorString() const { return server_.errorString(); }

private:
    void onNewConnection();
    SimulatorHost* host_;
    QTcpServer server_;
    QPointer<QTcpSocket> client_;
};

} // namespace kestro::sim
