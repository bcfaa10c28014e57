/*
 * Talks to the BlueZ service over the given D-Bus connection. Adapter and device queries read the
 * whole object tree with a blocking call each time. Discovery, pairing and removal run
 * asynchronously and report through scanFinished, pairFinished and removeFinished. A failure
 * detected before any call is sent is still signalled, through a zero-delay timer, so it arrives
 * after the caller's call returns. Pairing arms the agent with the passkey first and disarms it
 * when the Pair call ends.
 */
#include "BluezManager.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>

namespace kestro {

namespace {
constexpr const char* kBluez = "org.bluez";
constexpr const char* kAdapterIface = "org.bluez.Adapter1";
constexpr const char* kDeviceIface = "org.bluez.Device1";
constexpr int kQueryMs = 3000;
constexpr int kPairMs = 90000; // the analyst may take a while on the analyser's side

using Interfaces = QMap<QString, QVariantMap>;
using ObjectTree = QList<QPair<QString, Interfaces>>;

// Gives an empty tree when there is no reply, the reply has no argument, or the signature is not
// the expected object-path → interface → property-map dictionary. Otherwise it walks the nested
// maps and records each object path together with its interfaces and their properties.
ObjectTree ManagedObjects(QDBusConnection& bus) {
    ObjectTree out;
    QDBusMessage m = QDBusMessage::createMethodCall(kBluez, "/", "org.freedesktop.DBus.ObjectManager",
                                                    "GetManagedObjects");
    QDBusMessage r = bus.call(m, QDBus::Block, kQueryMs);
    if (r.type() != QDBusMessage::ReplyMessage || r.arguments().isEmpty()) return out;
    const QDBusArgument arg = r.arguments().at(0).value<QDBusArgument>();
    if (arg.currentSignature() != "a{oa{sa{sv}}}") return out;
    arg.beginMap();
    while (!arg.atEnd()) {
        QDBusObjectPath path;
        Interfaces ifaces;
        arg.beginMapEntry();
        arg >> path;
        arg.beginMap();
        while (!arg.atEnd()) {
            QString name;
            QVariantMap props;
            arg.beginMapEntry();
            arg >> name >> props;
            arg.endMapEntry();
            ifaces.insert(name, props);
        }
        arg.endMap();
        arg.endMapEntry();
        out.append({path.path(), ifaces});
    }
    arg.endMap();
    return out;
}

QDBusMessage Call(const QString& path, const char* iface, const char* method, const QVariantList& args = {}) {
    QDBusMessage m = QDBusMessage::createMethodCall(kBluez, path, iface, method);
    m.setArguments(args);
    return m;
}
} // namespace

BluezManager::BluezManager(QDBusConnection bus, QObject* parent)
    : QObject(parent), bus_(bus), agent_(bus, this) {
    scanTimer_.setSingleShot(true);
    connect(&scanTimer_, &QTimer::timeout, this, &BluezManager::stopScan);
}

QString BluezManager::adapterPath() {
    if (!bus_.isConnected()) return {};
    QString first;
    for (const auto& [path, ifaces] : ManagedObjects(bus_))
        if (ifaces.contains(kAdapterIface) && (first.isEmpty() || path < first)) first = path;
    return first;
}

QList<BluezDevice> BluezManager::devices() {
    QList<BluezDevice> out;
    if (!bus_.isConnected()) return out;
    for (const auto& [path, ifaces] : ManagedObjects(bus_)) {
        auto it = ifaces.find(kDeviceIface);
        if (it == ifaces.end()) continue;
        const QVariantMap& p = it.value();
        BluezDevice d;
        d.path = path;
        d.address = p.value("Address").toString();
        d.name = p.contains("Name") ? p.value("Name").toString() : QString();
        d.paired = p.value("Paired").toBool();
        if (d.name.isEmpty()) continue; // a device without a name cannot pass the model filter
        out.append(d);
    }
    return out;
}

void BluezManager::scan(int ms) {
    scanAdapter_ = adapterPath();
    // With no adapter, or a zero or negative time, no discovery starts, yet scanFinished still
    // arrives from the event loop.
    if (scanAdapter_.isEmpty() || ms <= 0) {
        QTimer::singleShot(0, this, &BluezManager::scanFinished);
        return;
    }
    // Classic devices only: the analyser offers a serial port, not a low-energy service.
    QVariantMap filter{{"Transport", QString("bredr")}};
    // Neither reply is awaited; only the timer decides when the search stops.
    bus_.asyncCall(Call(scanAdapter_, kAdapterIface, "SetDiscoveryFilter", {filter}), kQueryMs);
    bus_.asyncCall(Call(scanAdapter_, kAdapterIface, "StartDiscovery"), kQueryMs);
    scanTimer_.start(ms);
}

void BluezManager::stopScan() {
    // Stops discovery on the adapter that scan() remembered, waiting at most kQueryMs, then
    // reports the end whatever the reply was.
    bus_.call(Call(scanAdapter_, kAdapterIface, "StopDiscovery"), QDBus::Block, kQueryMs);
    emit scanFinished();
}

void BluezManager::pair(const QString& devicePath, const QString& passkey) {
    QString error;
    // If the agent cannot be armed, no Pair call is sent and the agent's message is reported as
    // the failure.
    if (!agent_.arm(devicePath, passkey, &error)) {
        QTimer::singleShot(0, this, [this, error] { emit pairFinished(false, error); });
        return;
    }
    auto* w =
        new QDBusPendingCallWatcher(bus_.asyncCall(Call(devicePath, kDeviceIface, "Pair"), kPairMs), this);
    // The watcher is deleted later. The agent is disarmed after both success and failure, before
    // the result is emitted.
    connect(w, &QDBusPendingCallWatcher::finished, this, [this, w, devicePath] {
        w->deleteLater();
        agent_.disarm();
        if (w->isError()) {
            emit pairFinished(false, w->error().message());
            return;
        }
        // Trusted: the serial connection later needs no further authorisation.
        QDBusMessage set =
            QDBusMessage::createMethodCall(kBluez, devicePath, "org.freedesktop.DBus.Properties", "Set");
        set.setArguments(
            {QString(kDeviceIface), QString("Trusted"), QVariant::fromValue(QDBusVariant(true))});
        // The reply to setting Trusted is not checked, so success is reported even if it failed.
        bus_.call(set, QDBus::Block, kQueryMs);
        emit pairFinished(true, {});
    });
}

void BluezManager::remove(const QString& devicePath) {
    // The adapter is the device path minus its last segment. For example, /org/bluez/hci0/dev_X
    // gives /org/bluez/hci0. Paths outside /org/bluez/ are refused.
    const QString adapter = devicePath.section('/', 0, -2);
    if (adapter.isEmpty() || !devicePath.startsWith("/org/bluez/")) {
        QTimer::singleShot(0, this, [this] { emit removeFinished(false, "unknown device"); });
        return;
    }
    auto* w =
        new QDBusPendingCallWatcher(bus_.asyncCall(Call(adapter, kAdapterIface, "RemoveDevice",
                                                        {QVariant::fromValue(QDBusObjectPath(devicePath))}),
                                                   kQueryMs),
                                    this);
    // An error from RemoveDevice, a timeout included, becomes removeFinished(false) with the D-Bus
    // error message.
    connect(w, &QDBusPendingCallWatcher::finished, this, [this, w] {
        w->deleteLater();
        emit removeFinished(!w->isError(), w->isError() ? w->error().message() : QString());
    });
}

} // namespace kestro
