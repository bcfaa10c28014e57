#pragma once
// BlueZ over D-Bus: the adapter, the known devices, discovery, pairing through our own agent and
// removal. Calls that wait for the analyst's device (pairing) or the radio (discovery) are
// asynchronous; the short queries of the object tree are answered at once.
#include "PairingAgent.h"

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QTimer>

namespace kestro {

struct BluezDevice {
    QString path;
    QString address;
    QString name;
    bool paired = false;
};

class BluezManager : public QObject {
    Q_OBJECT
public:
    explicit BluezManager(QDBusConnection bus, QObject* parent = nullptr);

    // The first adapter's object path, empty when the computer has no Bluetooth radio.
    QString adapterPath();
    bool hasAdapter() { return !adapterPath().isEmpty(); }
    // Every device BlueZ knows (paired, or seen by a recent search).
    QList<BluezDevice> devices();

    // Searches for `ms` milliseconds, then emits scanFinished.
    void scan(int ms);
    bool scanning() const { return scanTimer_.isActive(); }

    // Pairs the device with `passkey`; emits pairFinished.
    void pair(const QString& devicePath, const QString& passkey);
    // Removes the pairing; emits removeFinished.
    void remove(const QString& devicePath);

    PairingAgent& agent() { return agent_; }

signals:
    void scanFinished();
    void pairFinished(bool ok, const QString& message);
    void removeFinished(bool ok, const QString& message);

private:
    void stopScan();

    QDBusConnection bus_;
    PairingAgent agent_;
    QTimer scanTimer_;
    QString scanAdapter_;
};

} // namespace kestro
