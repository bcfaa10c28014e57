#pragma once
// The far end of a link that is not the simulator (an instrument as a link sees it): behind TCP or
// a pseudo-terminal, it sends the bytes a test gives it and keeps what it receives.
#include "Simulator/drivers/SimPty.h"
#include "instrument/SerialLink.h"
#include "instrument/TcpLink.h"

#include <QPointer>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>
#include <unistd.h>

namespace kestro::test {

class PlainPeer {
public:
    // "tcp" or "pty".
    explicit PlainPeer(const QString& transport) {
        if (transport == "tcp") {
            if (!server_.listen(QHostAddress::LocalHost, 0)) error_ = server_.errorString();
            QObject::connect(&server_, &QTcpServer::newConnection, [this] {
                client_ = server_.nextPendingConnection();
                QObject::connect(client_, &QTcpSocket::readyRead, [this] { got_ += client_->readAll(); });
                client_->write(pendingSend_);
                pendingSend_.clear();
            });
            return;
        }
        master_ = sim::OpenRawPseudoTerminal(path_, error_);
        if (master_ < 0) return;
        notifier_ = std::make_unique<QSocketNotifier>(master_, QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
            char buf[256];
            const ssize_t n = ::read(master_, buf, sizeof buf);
            if (n > 0) got_.append(buf, static_cast<qsizetype>(n));
        });
    }
    ~PlainPeer() {
        notifier_.reset();
        if (master_ >= 0) ::close(master_);
    }

    bool ready() const { return error_.isEmpty(); }
    QString error() const { return error_; }
    std::unique_ptr<Link> makeLink() const {
        if (master_ >= 0) return std::make_unique<SerialLink>(path_);
        return std::make_unique<TcpLink>("127.0.0.1", server_.serverPort());
    }
    // Sends now, or (TCP) as soon as the link has connected.
    void send(const QByteArray& bytes) {
        if (master_ >= 0) {
            (void)!::write(master_, bytes.constData(), static_cast<std::size_t>(bytes.size()));
        } else if (client_) {
            client_->write(bytes);
        } else {
            pendingSend_ += bytes;
        }
    }
    QByteArray received() const { return got_; }

private:
    QTcpServer server_;
    QPointer<QTcpSocket> client_;
    QByteArray pendingSend_;
    int master_ = -1;
    QString path_;
    std::unique_ptr<QSocketNotifier> notifier_;
    QByteArray got_;
    QString error_;
};

} // namespace kestro::test
