/*
 * The agent is exported on the bus once, then registered with BlueZ's AgentManager and made the
 * default agent. Every request method first checks ours(), which accepts only the device path
 * given to arm(). Any other device gets an org.bluez.Error.Rejected reply. disarm() clears that
 * path, so later requests are rejected even before the unregistering is done.
 */
#include "PairingAgent.h"

#include <QDBusMessage>

namespace kestro {

namespace {
constexpr const char* kBluez = "org.bluez";
constexpr const char* kAgentManager = "org.bluez.AgentManager1";
constexpr int kCallMs = 5000;

QDBusMessage CallManager(QDBusConnection& bus, const char* method, const QVariantList& args) {
    QDBusMessage m = QDBusMessage::createMethodCall(kBluez, "/org/bluez", kAgentManager, method);
    m.setArguments(args);
    // The call blocks for up to 5000 ms for BlueZ's answer.
    return bus.call(m, QDBus::Block, kCallMs);
}
} // namespace

PairingAgent::PairingAgent(QDBusConnection bus, QObject* parent) : QObject(parent), bus_(std::move(bus)) {}

PairingAgent::~PairingAgent() {
    disarm();
    if (exported_) bus_.unregisterObject(kPath);
}

bool PairingAgent::arm(const QString& devicePath, const QString& passkey, QString* error) {
    // The device and passkey are stored before registering, so a request that arrives as soon as
    // the agent is default already finds them.
    device_ = devicePath;
    passkey_ = passkey;
    if (!exported_) {
        exported_ = bus_.registerObject(kPath, "org.bluez.Agent1", this, QDBusConnection::ExportAllSlots);
        if (!exported_) {
            if (error) *error = bus_.lastError().message();
            return false;
        }
    }
    if (!registered_) {
        QDBusMessage r = CallManager(
            bus_, "RegisterAgent", {QVariant::fromValue(QDBusObjectPath(kPath)), QString("KeyboardDisplay")});
        // AlreadyExists means BlueZ already holds this agent path, so it counts as registered.
        if (r.type() == QDBusMessage::ErrorMessage && r.errorName() != "org.bluez.Error.AlreadyExists") {
            if (error) *error = r.errorMessage();
            return false;
        }
        registered_ = true;
    }
    // The agent is made default on every arm, even when it is already registered.
    QDBusMessage r = CallManager(bus_, "RequestDefaultAgent", {QVariant::fromValue(QDBusObjectPath(kPath))});
    if (r.type() == QDBusMessage::ErrorMessage) {
        if (error) *error = r.errorMessage();
        return false;
    }
    return true;
}

void PairingAgent::disarm() {
    device_.clear();
    passkey_.clear();
    if (registered_) {
        // The reply is not checked: registered_ is cleared either way.
        CallManager(bus_, "UnregisterAgent", {QVariant::fromValue(QDBusObjectPath(kPath))});
        registered_ = false;
    }
}

bool PairingAgent::ours(const QDBusObjectPath& device) {
    // Every request is counted, including rejected ones.
    ++requests_;
    if (!device_.isEmpty() && device.path() == device_) return true;
    reject("Kestro pairs only the analyser being added");
    return false;
}

void PairingAgent::reject(const QString& why) {
    // An error reply is only possible for a call that came over D-Bus. A direct call just returns
    // the method's own value.
    if (calledFromDBus()) sendErrorReply("org.bluez.Error.Rejected", why);
}

void PairingAgent::Release() {
    // BlueZ has dropped the agent, so the next arm() registers it again.
    registered_ = false;
}

QString PairingAgent::RequestPinCode(const QDBusObjectPath& device) {
    if (!ours(device)) return {};
    return passkey_;
}

void PairingAgent::DisplayPinCode(const QDBusObjectPath& device, const QString&) {
    ours(device);
}

uint PairingAgent::RequestPasskey(const QDBusObjectPath& device) {
    if (!ours(device)) return 0;
    // A numeric passkey holds at most six digits; a shown number with other characters is a PIN.
    bool ok = false;
    // For example, "0123" gives 123. "52-0123" does not parse, and "1234567" has too many digits;
    // both are rejected.
    uint v = passkey_.toUInt(&ok);
    if (!ok || passkey_.size() > 6) {
        reject("the analyser's number is not a numeric passkey");
        return 0;
    }
    return v;
}

void PairingAgent::DisplayPasskey(const QDBusObjectPath&, uint, ushort) {}

void PairingAgent::RequestConfirmation(const QDBusObjectPath& device, uint passkey) {
    if (!ours(device)) return;
    bool ok = false;
    // If no error is sent, the empty reply tells BlueZ the pairing is confirmed.
    if (passkey_.toUInt(&ok) != passkey || !ok) reject("passkey differs from the analyser's number");
}

void PairingAgent::RequestAuthorization(const QDBusObjectPath& device) {
    // Authorization is granted by sending no error, and only for the device being added.
    ours(device);
}

void PairingAgent::AuthorizeService(const QDBusObjectPath& device, const QString&) {
    ours(device);
}

void PairingAgent::Cancel() {}

} // namespace kestro
