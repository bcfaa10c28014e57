#pragma once
// Ties the instrument list to the main window: the device panel, "Панель приборов" and
// "Менеджер приборов", the menu "Подключение" with one item per instrument, the wait window and
// the alerts, "О приборе", "DeviceName" in "FormParam.ini" and the reconnection at start.
// The run takes link(): one object for the program's life, whichever instrument it carries.
#include "instrument/bluetooth/DeviceConnector.h"

#include <QAction>
#include <QObject>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <memory>

class QDockWidget;
class QMenu;

namespace kestro {

class FrameParser;
class MainWindowHost;
class Transmitter;
class Prompts;
class TFormWait;
class TFrameDeviceSelect;
class WorkstationSession;

struct ConnectionOptions {
    bool serviceView = false;   // no reconnection at start
    bool demo = false;          // the built-in simulator is listed and connected at start
    QStringList serialPorts;    // extra serial devices ("/dev/rfcomm0")
    QStringList tcpInstruments; // "host:port"
    bool useSystemBus = true;   // false: no Bluetooth at all (tests)
};

class ConnectionController : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kFormSection = "TMainForm";
    static constexpr const char* kDeviceNameKey = "DeviceName";
    static constexpr const char* kPanelVisibleKey = "PanelDeviceList.Visible";
    static constexpr const char* kListSection = "TFrameDeviceSelect";

    ConnectionController(MainWindowHost& host, WorkstationSession& session, Prompts& prompts,
                         ConnectionOptions options = {}, QObject* parent = nullptr);
    ~ConnectionController() override;

    // The first showing: the list is built and, unless in the service view, the last analyser
    // ("DeviceName") connected.
    void start();
    // Program close: "DeviceName" stored, the link closed, the list freed. Runs once.
    void shutdown();

    Link* link() { return connector_->link(); }
    DeviceConnector& connector() { return *connector_; }
    TFrameDeviceSelect* frame() const { return frame_; }
    QDockWidget* panel() const { return dock_; }
    TFormWait* waitWindow() const { return wait_; }
    // "---" when no analyser is connected (the verification wizard prints it).
    QString connectedName() const { return connector_->connectedName(); }

    // The program's transmitter and parser, and the busy flag, for "О приборе".
    void setInstrumentIo(Transmitter* tx, FrameParser* parser) {
        tx_ = tx;
        parser_ = parser;
    }
    void setBusyCheck(std::function<bool()> busy) { busy_ = std::move(busy); }
    // How the built-in simulator is reached.
    void setSimulatorFactory(DeviceConnector::LinkFactory f) {
        connector_->setSimulatorFactory(std::move(f));
    }
    void showAbout();

signals:
    void connectedNameChanged(const QString& name);

private:
    void updateMenu();
    void markMenu(const QString& friendly);
    void hideDeviceList();
    void raiseAlert(ConnectionAlert which);
    std::vector<InstrumentEntry> linkInstruments() const;
    std::filesystem::path formFile() const;

    MainWindowHost& host_;
    WorkstationSession& session_;
    Prompts& prompts_;
    ConnectionOptions options_;
    std::unique_ptr<BluezManager> bluez_;
    std::unique_ptr<DeviceConnector> connector_;
    TFrameDeviceSelect* frame_ = nullptr;
    QDockWidget* dock_ = nullptr;
    TFormWait* wait_ = nullptr;
    QMenu* menu_ = nullptr;
    QList<QAction*> items_;
    Transmitter* tx_ = nullptr;
    FrameParser* parser_ = nullptr;
    std::function<bool()> busy_;
    bool started_ = false;
    bool reconnectPending_ = false;
    QString deviceName_;
    bool shutDown_ = false;
};

} // namespace kestro
