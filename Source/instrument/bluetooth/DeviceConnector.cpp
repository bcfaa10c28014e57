/*
 * Connects ConnectionMachine's rules to Qt. It acts as the machine's sink, feeds the owned link's
 * events to the machine, and after each of them re-arms one single-shot timer for the machine's
 * next deadline. It also keeps the instrument list: init() records BlueZ's paired devices and
 * starts a scan, and scanDone() merges them with the found devices and the other links. Pairing
 * and removal go through BluezManager and rebuild the list after a settle delay. generation_ lets
 * init() and clear() cancel such delayed steps.
 */
#include "DeviceConnector.h"

#include "BluetoothLink.h"
#include "instrument/SerialLink.h"
#include "instrument/TcpLink.h"

#include <QCoreApplication>

namespace kestro {

namespace {
QString Q(const std::string& s) {
    return QString::fromStdString(s);
}
} // namespace

DeviceConnector::DeviceConnector(BluezManager* bluez, QObject* parent) : QObject(parent), bluez_(bluez) {
    clock_.start();
    deadline_.setSingleShot(true);
    // Each event reaches the machine with the current time. rearm() follows every call, so the
    // timer tracks whatever deadline the call set or cleared.
    connect(&deadline_, &QTimer::timeout, this, [this] {
        machine_.tick(now());
        rearm();
    });
    connect(&link_, &Link::opened, this, [this] {
        machine_.portOpened(now());
        rearm();
    });
    connect(&link_, &Link::closed, this, [this] {
        machine_.portClosed();
        rearm();
    });
    connect(&link_, &Link::errorOccurred, this, [this](const QString& m) {
        machine_.portError(m.toStdString(), now());
        rearm();
    });
    // The chunk is passed on only after the machine has seen it, so the first data can already
    // have confirmed the connection.
    connect(&link_, &Link::received, this, [this](const QByteArray& chunk) {
        machine_.dataReceived(now());
        rearm();
        emit received(chunk);
    });
    if (bluez_) connect(bluez_, &BluezManager::scanFinished, this, &DeviceConnector::scanDone);
}

DeviceConnector::~DeviceConnector() {
    deadline_.stop();
    // Cuts the link's signals to this object, so nothing the link emits afterwards reaches the
    // machine.
    link_.disconnect(this);
}

void DeviceConnector::rearm() {
    // Deadlines are in clock_ milliseconds, and one already past starts the timer at 0. For
    // example, due 1500 with now 1620 fires at once. Having no deadline stops the timer.
    if (auto due = machine_.nextDeadline())
        deadline_.start(static_cast<int>(std::max<std::int64_t>(0, *due - now())));
    else
        deadline_.stop();
}

void DeviceConnector::afterDelay(int ms, std::function<void()> fn) {
    // The generation is captured at scheduling time. If init() or clear() has bumped it before the
    // timer fires, fn is skipped.
    const int gen = generation_;
    QTimer::singleShot(ms, this, [this, gen, fn = std::move(fn)] {
        if (gen == generation_) fn();
    });
}

const InstrumentEntry* DeviceConnector::entry(const QString& name) const {
    const std::string n = name.toStdString();
    // Searched in order: the current list, the paired devices of the last init(), then the other
    // links. The first match wins, and the pointer stays valid only until that vector changes.
    for (const auto* list : {&entries_, &paired_, &links_})
        for (const auto& e : *list)
            if (e.name == n) return &e;
    return nullptr;
}

void DeviceConnector::init(bool search, bool fullNames) {
    const bool radio = bluez_ && bluez_->hasAdapter();
    machine_.setRadio(radio);
    // Without an adapter, updating_ stays false and no scan starts, so a late scanFinished changes
    // nothing.
    if (!radio) {
        emit searchEnabled(false);
        emit noAdapter();
        // Instruments on other links stay usable without a radio.
        entries_ = BuildInstrumentList({}, {}, links_, filter_.toStdString());
        emit listUpdated();
        return;
    }
    machine_.resetForInit();
    machine_.setOriginalNames(fullNames);
    updating_ = true;
    // Drops any delayed step still pending from pairing or removal.
    ++generation_;
    emit waitPanel(QCoreApplication::translate("Kestro", kWaitListText));
    emit searchEnabled(false);
    entries_.clear();
    paired_.clear();
    for (const BluezDevice& d : bluez_->devices()) {
        if (!d.paired) continue;
        InstrumentEntry e;
        e.name = d.name.toStdString();
        e.address = d.address.toStdString();
        paired_.push_back(std::move(e));
    }
    // The update ends in scanDone() when the scan finishes. Until then the wait panel stays up and
    // search stays disabled.
    bluez_->scan(search ? timing_.searchScanMs : timing_.shortScanMs);
}

void DeviceConnector::scanDone() {
    if (!updating_) return;
    std::vector<InstrumentEntry> found;
    for (const BluezDevice& d : bluez_->devices()) {
        if (d.paired) continue;
        InstrumentEntry e;
        e.name = d.name.toStdString();
        e.address = d.address.toStdString();
        found.push_back(std::move(e));
    }
    entries_ = BuildInstrumentList(paired_, found, links_, filter_.toStdString());
    // The link that is up keeps its state in the new list.
    if (machine_.phase() == ConnectionMachine::Phase::Connected)
        for (auto& e : entries_)
            if (e.name == machine_.activeName()) e.state = EntryState::Connected;
    updating_ = false;
    emit listUpdated();
    emit waitPanel({});
    emit searchEnabled(true);
}

void DeviceConnector::connectTo(const QString& name, bool manual) {
    machine_.connect(name.toStdString(), manual, now());
    rearm();
}

void DeviceConnector::disconnectFrom(const QString& name) {
    machine_.disconnect(name.toStdString());
    rearm();
    // Search is enabled again only if the last init() found a radio.
    emit searchEnabled(machine_.radio());
}

QString DeviceConnector::devicePath(const QString& name, bool paired) {
    if (!bluez_) return {};
    for (const BluezDevice& d : bluez_->devices())
        if (d.name == name && d.paired == paired) return d.path;
    return {};
}

void DeviceConnector::addDevice(const QString& name, const QString& passkey) {
    const QString path = devicePath(name, false);
    if (path.isEmpty()) {
        emit failure(tr("Ошибка"), tr("Устройство не может быть добавлено"));
        return;
    }
    emit waitPanel(QCoreApplication::translate("Kestro", kWaitAddText));
    // The connection is shared with the lambda so it can disconnect itself after the first
    // pairFinished.
    auto conn = std::make_shared<QMetaObject::Connection>();
    *conn = connect(bluez_, &BluezManager::pairFinished, this, [this, name, conn](bool ok, const QString&) {
        disconnect(*conn);
        if (!ok) {
            emit waitPanel({});
            emit failure(tr("Ошибка"), tr("Устройство не может быть добавлено"));
            return;
        }
        // The analyser needs a while after pairing before its serial port answers.
        afterDelay(timing_.pairSettleMs, [this, name] {
            // The list is reloaded with the short scan, then the new device is connected as an
            // automatic attempt.
            init(false, false);
            connectTo(name, false);
        });
    });
    bluez_->pair(path, passkey);
}

void DeviceConnector::deleteDevice(const QString& name) {
    const QString path = devicePath(name, true);
    if (path.isEmpty()) {
        emit failure(tr("Сообщение"), tr("Ошибка удаления устройства"));
        return;
    }
    emit waitPanel(QCoreApplication::translate("Kestro", kWaitDeleteText));
    // Closed before the pairing is removed, so no connection to the device stays open.
    link_.close();
    auto conn = std::make_shared<QMetaObject::Connection>();
    *conn = connect(bluez_, &BluezManager::removeFinished, this, [this, conn](bool ok, const QString&) {
        disconnect(*conn);
        if (!ok) {
            emit waitPanel({});
            emit failure(tr("Сообщение"), tr("Ошибка удаления устройства"));
            return;
        }
        afterDelay(timing_.removeSettleMs, [this] { init(false, false); });
    });
    bluez_->remove(path);
}

void DeviceConnector::clear() {
    ++generation_;
    entries_.clear();
    emit listUpdated();
}

std::unique_ptr<Link> DeviceConnector::makeLink(const InstrumentEntry& e) {
    switch (e.kind) {
    case InstrumentKind::Bluetooth:
        // A Bluetooth factory, when one is set, supplies the link in place of a BluetoothLink.
        if (bluetoothFactory_) return bluetoothFactory_(e);
        return std::make_unique<BluetoothLink>(Q(e.address), Q(e.name));
    case InstrumentKind::Serial:
        return std::make_unique<SerialLink>(Q(e.address));
    case InstrumentKind::Tcp: {
        std::string host;
        unsigned port = 0;
        // An address that does not parse as host and port gives no link, and openLink() then
        // returns false.
        if (!ParseHostPort(e.address, host, port)) return nullptr;
        return std::make_unique<TcpLink>(Q(host), static_cast<quint16>(port));
    }
    case InstrumentKind::Simulator:
        return simulatorFactory_ ? simulatorFactory_(e) : nullptr;
    }
    return nullptr;
}

// ConnectionSink

void DeviceConnector::showWait(const std::string& name) {
    emit waitWindow(QCoreApplication::translate("Kestro", kWaitConnecting) + Q(name));
}

void DeviceConnector::hideWait() {
    emit waitWindow({});
}

void DeviceConnector::setRetryMark(bool shown) {
    emit retryMark(shown);
}

void DeviceConnector::closeLink() {
    link_.close();
}

bool DeviceConnector::openLink(const std::string& name) {
    const InstrumentEntry* e = entry(Q(name));
    // An unknown name, an unpaired entry, or an entry whose link cannot be made returns false. The
    // machine then ends the attempt as not found.
    if (!e || !e->paired) return false;
    std::unique_ptr<Link> l = makeLink(*e);
    if (!l) return false;
    link_.setTarget(std::move(l));
    link_.open();
    return true;
}

void DeviceConnector::entryState(const std::string& name, EntryState state) {
    // Every entry with this name is updated, and the change is signalled even when none matched.
    for (auto& e : entries_)
        if (e.name == name) e.state = state;
    emit entryStateChanged(Q(name), state);
}

void DeviceConnector::connected(const std::string& friendly, const std::string& shown) {
    connectedName_ = Q(shown);
    emit deviceConnected(Q(friendly), Q(shown));
}

void DeviceConnector::disconnected(const std::string& friendly) {
    // connectedName_ goes back to "---" on disconnection and on a connect error alike.
    connectedName_ = "---";
    emit deviceDisconnected(Q(friendly));
}

void DeviceConnector::connectError(const std::string& message) {
    connectedName_ = "---";
    emit deviceConnectError(Q(message));
}

void DeviceConnector::alert(ConnectionAlert which) {
    emit alertRaised(which);
}

bool DeviceConnector::originalName(const std::string& name) const {
    const InstrumentEntry* e = entry(Q(name));
    return e && e->originalName();
}

bool DeviceConnector::needsRadio(const std::string& name) const {
    const InstrumentEntry* e = entry(Q(name));
    // An unknown name counts as needing a radio, so without one a manual connect to it is refused.
    return !e || e->kind == InstrumentKind::Bluetooth;
}

} // namespace kestro
