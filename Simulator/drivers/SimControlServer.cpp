/*
 * Serves any number of loopback clients and answers each newline-terminated command with the one
 * line that the host's control returns, in order per socket. Accepted sockets are children of the
 * server, so the destructor finds and tears them down itself.
 */
#include "SimControlServer.h"

#include <QTcpSocket>

namespace kestro::sim {

SimControlServer::SimControlServer(SimulatorHost* host, QObject* parent) : QObject(parent), host_(host) {
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* s = server_.nextPendingConnection()) {
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            // Each complete line is trimmed and executed at once. A partial line stays buffered
            // until its newline arrives, unless it grows past kMaxLine.
            connect(s, &QTcpSocket::readyRead, this, [this, s] {
                while (s->canReadLine()) {
                    const QByteArray line = s->readLine(kMaxLine).trimmed();
                    const std::string answer = host_->control().execute(line.toStdString());
                    s->write(QByteArray::fromStdString(answer + "\n"));
                }
                // A line that never ends is not a command.
                if (s->bytesAvailable() > kMaxLine) {
                    s->write("error: line too long\n");
                    s->disconnectFromHost();
                }
            });
        }
    });
}

SimControlServer::~SimControlServer() {
    for (QTcpSocket* s : server_.findChildren<QTcpSocket*>()) {
        // Cutting the socket's connections first means that abort() cannot queue a deleteLater on
        // a socket that is deleted on the next line.
        s->disconnect();
        s->abort();
        delete s;
    }
}

bool SimControlServer::listen(quint16 port) {
    return server_.listen(QHostAddress::LocalHost, port);
}

} // namespace kestro::sim
