#include "SimPty.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace kestro::sim {

SimPty::SimPty(SimulatorHost* host, QObject* parent) : QObject(parent), host_(host) {
    poll_.setTimerType(Qt::PreciseTimer);
    poll_.setInterval(2);
    connect(&poll_, &QTimer::timeout, this, &SimPty::poll);
    connect(host_, &SimulatorHost::output, this, &SimPty::write);
    connect(host_, &SimulatorHost::closeRequested, this, &SimPty::closeForPeer);
}

SimPty::~SimPty() {
    if (master_ >= 0) ::close(master_);
}

int OpenRawPseudoTerminal(QString& slavePath, QString& error) {
    int master = -1, slave = -1;
    char name[256] = {};
    if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) {
        error = QString("openpty: ") + std::strerror(errno);
        return -1;
    }
    termios t{};
    ::tcgetattr(slave, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(slave, TCSANOW, &t);
    // Closed at once: the master then reports a hang-up until the workstation opens the slave.
    ::close(slave);
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    slavePath = QString::fromLocal8Bit(name);
    return master;
}

bool SimPty::open() {
    master_ = OpenRawPseudoTerminal(path_, error_);
    if (master_ < 0) return false;
    poll_.start();
    return true;
}

void SimPty::poll() {
    pollfd p{master_, POLLIN, 0};
    if (::poll(&p, 1, 0) < 0) return;
    const bool hup = (p.revents & POLLHUP) != 0;
    if (!connected_ && !hup) {
        connected_ = true;
        write(host_->clockAnnouncement());
        host_->peerConnected();
    }
    if (p.revents & POLLIN) {
        char buf[4096];
        ssize_t n = ::read(master_, buf, sizeof buf);
        if (n > 0) host_->receive(QByteArray(buf, static_cast<qsizetype>(n)));
    }
    if (connected_ && hup && !(p.revents & POLLIN)) {
        connected_ = false;
        pending_.clear();
        host_->peerDisconnected();
    }
    if (connected_ && !pending_.isEmpty()) write({});
}

void SimPty::write(const QByteArray& bytes) {
    pending_ += bytes;
    if (!connected_) {
        pending_.clear();
        return;
    }
    while (!pending_.isEmpty()) {
        ssize_t n = ::write(master_, pending_.constData(), static_cast<std::size_t>(pending_.size()));
        if (n <= 0) return; // full: the rest goes on the next poll
        pending_.remove(0, static_cast<qsizetype>(n));
    }
}

void SimPty::closeForPeer() {
    // A pseudo-terminal cannot be hung up from this side while the slave stays open; the
    // instrument falls silent instead, as a dropped radio link would.
    host_->peerDisconnected();
    pending_.clear();
}

} // namespace kestro::sim
