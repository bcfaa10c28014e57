#pragma once
// Our own BlueZ pairing agent (org.bluez.Agent1): Qt registers none. It answers only for the one
// device being paired, with the passkey given for it; every other request is rejected, so nothing
// pairs with this computer behind the analyst's back.
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QObject>

namespace kestro {

class PairingAgent : public QObject, protected QDBusContext {
    Q_OBJECT
public:
    static constexpr const char* kPath = "/org/kestro/PairingAgent";

    explicit PairingAgent(QDBusConnection bus, QObject* parent = nullptr);
    ~PairingAgent() override;

    // Exports the agent and makes it BlueZ's default for `devicePath` with `passkey`.
    bool arm(const QString& devicePath, const QString& passkey, QString* error);
    // Withdraws it (after the pairing).
    void disarm();

    int requests() const { return requests_; }

public slots:
    // org.bluez.Agent1
    void Release();
    QString RequestPinCode(const QDBusObjectPath& device);
    void DisplayPinCode(const QDBusObjectPath& device, const QString& pincode);
    uint RequestPasskey(const QDBusObjectPath& device);
    void DisplayPasskey(const QDBusObjectPath& device, uint passkey, ushort entered);
    void RequestConfirmation(const QDBusObjectPath& device, uint passkey);
    void RequestAuthorization(const QDBusObjectPath& device);
    void AuthorizeService(const QDBusObjectPath& device, const QString& uuid);
    void Cancel();

private:
    bool ours(const QDBusObjectPath& device);
    void reject(const QString& why);

    QDBusConnection bus_;
    QString device_;
    QString passkey_;
    bool exported_ = false;
    bool registered_ = false;
    int requests_ = 0;
};

} // namespace kestro
