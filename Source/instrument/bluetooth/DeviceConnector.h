#pragma once
// The instrument list and its working link without windows (the logic of TFrameDeviceSelect):
// builds the list from BlueZ and from the other links, connects with the confirmation and retry
// rules of ConnectionMachine, pairs and removes analysers. Windows show what it signals.
#include "BluezManager.h"
#include "ConnectionMachine.h"
#include "DeviceNames.h"
#include "InstrumentEntry.h"
#include "SwitchableLink.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>
#include <vector>

namespace kestro {

inline constexpr const char* kWaitListText = QT_TRANSLATE_NOOP("Kestro", "Идёт обновления списка устройств\n\rВремя обновления - 1 мин.");
inline constexpr const char* kWaitAddText = QT_TRANSLATE_NOOP("Kestro", "Идёт добавление устройства");
inline constexpr const char* kWaitDeleteText = QT_TRANSLATE_NOOP("Kestro", "Идёт удаление устройства");
inline constexpr const char* kNoAdapterText = QT_TRANSLATE_NOOP("Kestro", "Bluetooth адаптер не найден");

struct ConnectorTiming {
    int shortScanMs = 1280;   // the list at start and after adding or removing
    int searchScanMs = 60000; // "Поиск устройств"
    int pairSettleMs = 10000; // after a pairing, before the list is rebuilt
    int removeSettleMs = 500; // after a removal
};

class DeviceConnector : public QObject, private ConnectionSink {
    Q_OBJECT
public:
    using LinkFactory = std::function<std::unique_ptr<Link>(const InstrumentEntry&)>;

    DeviceConnector(BluezManager* bluez, QObject* parent = nullptr);
    ~DeviceConnector() override;

    void setTiming(const ConnectorTiming& t) { timing_ = t; }
    void setFilter(const QString& f) { filter_ = f; }
    const QString& filter() const { return filter_; }
    // Instruments on other links (serial devices, TCP bridges, the simulator).
    void setLinkInstruments(std::vector<InstrumentEntry> links) { links_ = std::move(links); }
    // How the built-in simulator is reached (set in demo mode and tests).
    void setSimulatorFactory(LinkFactory f) { simulatorFactory_ = std::move(f); }
    // Replaces the link of Bluetooth analysers (tests without a radio).
    void setBluetoothFactory(LinkFactory f) { bluetoothFactory_ = std::move(f); }

    // Init (search, fullNames).
    void init(bool search, bool fullNames);
    // Connect (name, manual); an empty name means the active name.
    void connectTo(const QString& name, bool manual);
    void disconnectFrom(const QString& name);
    // AddDevice (name, passkey); the passkey of an entry is its shown number.
    void addDevice(const QString& name, const QString& passkey);
    void deleteDevice(const QString& name);
    void clear();

    bool radio() const { return machine_.radio(); }
    bool updating() const { return updating_; }
    const std::vector<InstrumentEntry>& entries() const { return entries_; }
    const InstrumentEntry* entry(const QString& name) const;
    QString activeName() const { return QString::fromStdString(machine_.activeName()); }
    void setActiveName(const QString& n) { machine_.setActiveName(n.toStdString()); }
    const ConnectionMachine& machine() const { return machine_; }
    QString connectedName() const { return connectedName_; }
    // The link for the run and the information window; the same object for the program's life.
    SwitchableLink* link() { return &link_; }

signals:
    void listUpdated();
    void noAdapter();
    void searchEnabled(bool enabled);
    void waitPanel(const QString& text);  // empty: the panel goes
    void waitWindow(const QString& text); // empty: the window goes
    void retryMark(bool shown);
    void entryStateChanged(const QString& name, kestro::EntryState state);
    void deviceConnected(const QString& friendly, const QString& shown);
    void deviceDisconnected(const QString& friendly);
    void deviceConnectError(const QString& message);
    void alertRaised(kestro::ConnectionAlert which);
    void failure(const QString& title, const QString& text); // pairing and removal
    void received(const QByteArray& chunk);

private:
    // ConnectionSink
    void showWait(const std::string& name) override;
    void hideWait() override;
    void setRetryMark(bool shown) override;
    void closeLink() override;
    bool openLink(const std::string& name) override;
    void entryState(const std::string& name, EntryState state) override;
    void connected(const std::string& friendly, const std::string& shown) override;
    void disconnected(const std::string& friendly) override;
    void connectError(const std::string& message) override;
    void alert(ConnectionAlert which) override;
    bool originalName(const std::string& name) const override;
    bool needsRadio(const std::string& name) const override;

    void scanDone();
    void rearm();
    std::int64_t now() const { return clock_.elapsed(); }
    std::unique_ptr<Link> makeLink(const InstrumentEntry& e);
    QString devicePath(const QString& name, bool paired);
    void afterDelay(int ms, std::function<void()> fn);

    BluezManager* bluez_;
    ConnectionMachine machine_{*this};
    SwitchableLink link_;
    QTimer deadline_;
    QElapsedTimer clock_;
    ConnectorTiming timing_;
    QString filter_ =
        QString::fromLatin1(kAnalyserModelFilter.data(), static_cast<qsizetype>(kAnalyserModelFilter.size()));
    std::vector<InstrumentEntry> links_;
    std::vector<InstrumentEntry> entries_;
    std::vector<InstrumentEntry> paired_;
    LinkFactory simulatorFactory_;
    LinkFactory bluetoothFactory_;
    QString connectedName_ = "---";
    bool updating_ = false;
    int generation_ = 0; // delayed steps of a cleared list do nothing
};

} // namespace kestro
