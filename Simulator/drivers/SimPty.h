#pragma once
// The simulator behind a pseudo-terminal: the workstation opens the slave path like a serial
// port. A connection is the slave being opened; the greeting follows it.
#include "SimulatorHost.h"

#include <QString>
#include <QTimer>

namespace kestro::sim {

// A raw, non-blocking pseudo-terminal whose slave is closed until the workstation opens it by
// `slavePath`: its master, or -1 with `error` set.
int OpenRawPseudoTerminal(QString& slavePath, QString& error);

class SimPty : public QObject {
    Q_OBJECT
public:
    explicit SimPty(SimulatorHost* host, QObject* parent = nullptr);
    ~SimPty() override;
    // Creates the pseudo-terminal; false (with errorString()) when the system has none to give.
    bool open();
    QString slavePath() const { return path_; }
    QString errorString() const { return error_; }

private:
    void poll();
    void write(const QByteArray& bytes);
    void closeForPeer();

    SimulatorHost* host_;
    int master_ = -1;
    QString path_;
    QString error_;
    QTimer poll_;
    bool connected_ = false;
    QByteArray pending_;
};

} // namespace kestro::sim
