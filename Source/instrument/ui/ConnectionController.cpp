/*
 * Builds the instrument connection interface around one DeviceConnector and keeps the menu, the
 * device dock, the wait window and the alerts in step with it. The constructor creates the
 * connector, the dock and the wait window, and it wires the connector's signals to them. A
 * Bluetooth manager on the D-Bus system bus is created only when enabled. start() runs once. It
 * gives the connector the serial, TCP and simulator entries, restores the saved device name and
 * panel visibility, and arms a reconnection that fires on the next list update. shutdown() runs at
 * most once, from application quit or the destructor. It writes the name and panel state back,
 * closes the link and clears the connector.
 */
#include "ConnectionController.h"

#include "FormAbout2.h"
#include "FormWait.h"
#include "FrameDeviceSelect.h"
#include "common/Prompts.h"
#include "host/ui/MainWindowHost.h"
#include "instrument/bluetooth/DeviceNames.h"
#include "settings/FormStorage.h"
#include "settings/ProgramFolder.h"
#include "settings/WorkstationSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QMenu>
#include <QTimer>

namespace kestro {

namespace {
// The same string names the simulator entry and, in demo mode, is the device name that start()
// reconnects to.
constexpr const char* kSimulatorName = "Симулятор";
// A dynamic property on each menu action that holds the entry's name. It is read back when the
// item is triggered and when items are checked by markMenu.
constexpr const char* kItemProperty = "kestroDevice";
} // namespace

ConnectionController::ConnectionController(MainWindowHost& host, WorkstationSession& session,
                                           Prompts& prompts, ConnectionOptions options, QObject* parent)
    : QObject(parent), host_(host), session_(session), prompts_(prompts), options_(std::move(options)) {
    // Without the system bus no manager exists, bluez_ stays null and the connector receives a
    // null pointer.
    if (options_.useSystemBus) bluez_ = std::make_unique<BluezManager>(QDBusConnection::systemBus());
    // connector_ is declared after bluez_, so it is destroyed first, while the manager it points
    // to still exists.
    connector_ = std::make_unique<DeviceConnector>(bluez_.get());

    // Created without a parent; setWidget below reparents it into the dock.
    frame_ = new TFrameDeviceSelect(*connector_, prompts_);
    dock_ = new QDockWidget(tr("Приборы"), host_.window());
    dock_->setObjectName("PanelDeviceList");
    dock_->setFeatures(QDockWidget::DockWidgetClosable);
    dock_->setWidget(frame_);
    // Added to the main window and hidden at once; start() shows it again if it was left open.
    host_.addPanel(dock_, Qt::RightDockWidgetArea);
    dock_->hide();
    // The frame's close button is shown because the frame lives in a closable dock.
    frame_->setHideVisible(true);
    wait_ = new TFormWait(host_.window());

    QAction* panelAction = host_.action(ActionId::OptionsDevice);
    // The dock follows the action's checked state, then the channel windows are rearranged around
    // it.
    connect(panelAction, &QAction::triggered, this, [this](bool on) {
        dock_->setVisible(on);
        host_.channels().arrange();
    });
    // The action is the context: the main window's actions go before its docks are hidden at
    // its destruction.
    connect(dock_, &QDockWidget::visibilityChanged, panelAction,
            [dock = dock_, panelAction](bool) { panelAction->setChecked(dock->isVisible()); });
    connect(host_.action(ActionId::HelpDevice), &QAction::triggered, this, &ConnectionController::showAbout);
    // May be null; updateMenu() then does nothing.
    menu_ = host_.connectMenu();

    connect(frame_, &TFrameDeviceSelect::hideRequested, this, &ConnectionController::hideDeviceList);
    // The reconnection is consumed by the first list update. It is cleared before the lookup, so a
    // name that is not found is not retried on later updates.
    connect(connector_.get(), &DeviceConnector::listUpdated, this, [this] {
        updateMenu();
        if (reconnectPending_) {
            reconnectPending_ = false;
            // Connects only if a paired entry matching the stored name exists; otherwise nothing
            // happens.
            if (auto name = FirstPairedNameIn(connector_->entries(), deviceName_.toStdString()))
                connector_->connectTo(QString::fromStdString(*name), true);
        }
    });
    // An empty text hides the wait window; any other text shows it centred with that text.
    connect(connector_.get(), &DeviceConnector::waitWindow, this, [this](const QString& text) {
        if (text.isEmpty())
            wait_->hide();
        else
            wait_->showText(text);
    });
    connect(connector_.get(), &DeviceConnector::retryMark, wait_, &TFormWait::setMark);
    connect(connector_.get(), &DeviceConnector::alertRaised, this, &ConnectionController::raiseAlert);
    // The same translated text serves as both the heading and the body of the alert.
    connect(connector_.get(), &DeviceConnector::noAdapter, this, [this] {
        const QString t = QCoreApplication::translate("Kestro", kNoAdapterText);
        host_.alert(t, t);
    });
    // On connection the matching menu item is checked, the device panel is hidden with its action
    // unchecked, and the shown name is emitted.
    connect(connector_.get(), &DeviceConnector::deviceConnected, this,
            [this](const QString& friendly, const QString& shown) {
                markMenu(friendly);
                dock_->hide();
                host_.action(ActionId::OptionsDevice)->setChecked(false);
                emit connectedNameChanged(shown);
            });
    // Passing an empty name unchecks every menu item.
    connect(connector_.get(), &DeviceConnector::deviceDisconnected, this, [this] {
        markMenu({});
        emit connectedNameChanged("---");
    });
    // A connection error resets the shown name but leaves the menu checks as they are.
    connect(connector_.get(), &DeviceConnector::deviceConnectError, this,
            [this] { emit connectedNameChanged("---"); });
    // Saves while the application is still running; the destructor's later call then returns at
    // once on shutDown_.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &ConnectionController::shutdown);
}

ConnectionController::~ConnectionController() {
    // Covers destruction without a preceding aboutToQuit.
    shutdown();
}

std::filesystem::path ConnectionController::formFile() const {
    return session_.folder() / files::kFormParam;
}

// Collects the entries that are not Bluetooth. It takes the option lists first, then the lists
// from the form file, then the rfcomm nodes found in /dev. A simulator entry is added last in demo
// mode.
std::vector<InstrumentEntry> ConnectionController::linkInstruments() const {
    std::vector<InstrumentEntry> out;
    QStringList serial = options_.serialPorts;
    QStringList tcp = options_.tcpInstruments;
    // Configured in "FormParam.ini": Serial=/dev/rfcomm0;/dev/ttyUSB0 and Tcp=host:port;...
    try {
        FormStorage store(formFile());
        // SkipEmptyParts makes "a;;b" yield two entries and an empty value add none.
        serial += QString::fromStdString(store.readString(kListSection, "Serial", ""))
                      .split(';', Qt::SkipEmptyParts);
        tcp +=
            QString::fromStdString(store.readString(kListSection, "Tcp", "")).split(';', Qt::SkipEmptyParts);
    } catch (const std::exception&) {
        // an unreadable settings file lists no extra instruments
    }
    // Bound RFCOMM devices (rfcomm bind) are analysers too.
    for (const QString& f : QDir("/dev").entryList({"rfcomm*"}, QDir::System))
        serial << "/dev/" + f;
    // Only exact-string duplicates are dropped, keeping the first occurrence. A port given in the
    // options, the file and /dev therefore appears once.
    serial.removeDuplicates();
    tcp.removeDuplicates();
    // Each serial entry is named "Порт " plus the trimmed path and uses that path as its address.
    for (const QString& s : serial) {
        InstrumentEntry e;
        e.kind = InstrumentKind::Serial;
        e.name = ("Порт " + s.trimmed()).toStdString();
        e.address = s.trimmed().toStdString();
        out.push_back(e);
    }
    for (const QString& t : tcp) {
        std::string host;
        unsigned port = 0;
        // Text that does not parse as host:port is skipped. The parsed host and port are not kept:
        // the address stored is the trimmed text itself.
        if (!ParseHostPort(t.trimmed().toStdString(), host, port)) continue;
        InstrumentEntry e;
        e.kind = InstrumentKind::Tcp;
        e.name = ("TCP " + t.trimmed()).toStdString();
        e.address = t.trimmed().toStdString();
        out.push_back(e);
    }
    // The simulator entry carries only its kind and name, with no address.
    if (options_.demo) {
        InstrumentEntry e;
        e.kind = InstrumentKind::Simulator;
        e.name = kSimulatorName;
        out.push_back(e);
    }
    return out;
}

void ConnectionController::start() {
    // Repeated calls do nothing. shutdown() saves only after this has run.
    if (started_) return;
    started_ = true;
    // The extra instruments are handed over before init() runs at the end.
    connector_->setLinkInstruments(linkInstruments());
    bool panelShown = false;
    try {
        FormStorage store(formFile());
        deviceName_ = QString::fromStdString(store.readString(kFormSection, kDeviceNameKey, ""));
        panelShown = store.readBool(kFormSection, kPanelVisibleKey, false);
    } catch (const std::exception&) {
        // If the file cannot be read, the name is cleared and the panel stays hidden.
        deviceName_.clear();
    }
    // The device panel as the analyst left it.
    if (panelShown) {
        dock_->show();
        host_.action(ActionId::OptionsDevice)->setChecked(true);
        host_.channels().arrange();
    }
    // Demo mode overrides any stored name, so the simulator is the one reconnected.
    if (options_.demo) deviceName_ = kSimulatorName;
    // An empty name leaves the connector's active name untouched.
    if (!deviceName_.isEmpty()) connector_->setActiveName(deviceName_);
    // The reconnection is armed only outside the service view and only when there is a name; the
    // listUpdated handler consumes it.
    reconnectPending_ = !options_.serviceView && !deviceName_.isEmpty();
    connector_->init(false, false);
}

void ConnectionController::shutdown() {
    if (shutDown_) return;
    // The flag is set before the started_ check, so a shutdown before start() also prevents any
    // later save.
    shutDown_ = true;
    if (!started_) return;
    // Written after the main window has saved its own values, into the file as it is now.
    try {
        FormStorage store(formFile());
        // The connector's active name is saved rather than deviceName_, so a device chosen during
        // the session is the one remembered.
        store.writeString(kFormSection, kDeviceNameKey, connector_->activeName().toStdString());
        // Hidden by the analyst (or by a connection), not merely with the closing main window.
        store.writeBool(kFormSection, kPanelVisibleKey, !dock_->isHidden());
        store.save();
    } catch (const std::exception&) {
        // the name and the panel are only a convenience for the next start
    }
    // The link is closed before the connector's list is cleared.
    connector_->link()->close();
    connector_->clear();
}

void ConnectionController::updateMenu() {
    if (!menu_) return;
    // deleteLater leaves deletion to the event loop, so an action still inside its own triggered
    // handler is not destroyed under it.
    for (QAction* a : items_) {
        menu_->removeAction(a);
        a->deleteLater();
    }
    items_.clear();
    int i = 0;
    for (const InstrumentEntry& e : connector_->entries()) {
        // The caption is the entry's shown number. Object names run DeviceItem0, DeviceItem1 and
        // so on, in list order.
        auto* a = new QAction(QString::fromStdString(e.number()), menu_);
        a->setObjectName(QString("DeviceItem%1").arg(i++));
        a->setProperty(kItemProperty, QString::fromStdString(e.name));
        a->setCheckable(true);
        // An item starts checked only for a connected entry.
        a->setChecked(e.state == EntryState::Connected);
        connect(a, &QAction::triggered, this, [this, a] {
            // The item is unchecked at once. The check comes back only through deviceConnected and
            // markMenu.
            a->setChecked(false);
            const std::string identity = a->property(kItemProperty).toString().toStdString();
            // The name is looked up again at click time, so an entry that has vanished since the
            // menu was built connects nothing.
            if (auto name = FirstPairedNameIn(connector_->entries(), identity))
                connector_->connectTo(QString::fromStdString(*name), true);
        });
        menu_->addAction(a);
        items_ << a;
    }
}

// Checks exactly the items whose stored name equals friendly; an empty name unchecks them all.
void ConnectionController::markMenu(const QString& friendly) {
    for (QAction* a : items_)
        a->setChecked(!friendly.isEmpty() && a->property(kItemProperty).toString() == friendly);
}

// Reached from the frame's close button: the dock is hidden, its action unchecked and the channel
// windows rearranged.
void ConnectionController::hideDeviceList() {
    dock_->hide();
    host_.action(ActionId::OptionsDevice)->setChecked(false);
    host_.channels().arrange();
}

void ConnectionController::raiseAlert(ConnectionAlert which) {
    // NoData selects the no-data text; any other value selects the not-found text. The heading is
    // the same for both.
    const QString text = QCoreApplication::translate("Kestro", which == ConnectionAlert::NoData ? kAlertNoData : kAlertNotFound);
    host_.alert(QCoreApplication::translate("Kestro", kAlertHeading), text);
}

void ConnectionController::showAbout() {
    // An unset busy check counts as not busy. tx_ and parser_ stay null until setInstrumentIo() is
    // called, and exec() blocks until the dialog closes.
    TFormAbout2 dlg(tx_, parser_, busy_ && busy_(), host_.window());
    dlg.exec();
}

} // namespace kestro
