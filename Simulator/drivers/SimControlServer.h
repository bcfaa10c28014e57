#pragma once
// The simulator's control socket: one command per line (see SimControl), one answer line each.
// Bound to the loopback address only.
#include "SimulatorHost.h"

#include <QTcpServer>

namespace kestro::sim {

class SimControlServer : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype kMaxLine = 4096;

    SimControlServer(SimulatorHost* host, QObject* parent = nullptr);
    ~SimControlServer() override;
    bool listen(quint16 port);
    quint16 port() const { return server_.serverPort(); }
    QString errorString() const { return server_.errorString(); }

private:
    SimulatorHost* host_;
    QTcpServer server_;
};

} // namespace kestro::sim
