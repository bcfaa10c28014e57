// The instrument list in the main window: the list frame and its entries, the reconnection at
// start from "DeviceName", the demo simulator, the retry alert and "О приборе". Instruments are
// reached over loopback TCP and the in-process simulator; Bluetooth is absent here.
#include "Simulator/drivers/SimInProcess.h"
#include "Simulator/drivers/SimulatorHost.h"
#include "instrument/InProcessLink.h"
#include "instrument/ProtocolCodes.h"
#include "instrument/Receiver.h"
#include "instrument/Transmitter.h"
#include "instrument/ui/ConnectionController.h"
#include "instrument/ui/FormAbout2.h"
#include "instrument/ui/FormWait.h"
#include "instrument/ui/FrameDevice.h"
#include "instrument/ui/FrameDeviceSelect.h"
#include "method/MethodFile.h"
#include "settings/FormStorage.h"
#include "shell/ui/MainForm.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QClipboard>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace kestro;

namespace {

// An analyser behind a network bridge: greets on every connection, or stays silent.
struct LoopbackAnalyser {
    // Listening on port 0 lets the system pick a free port, which address() reads back.
    QTcpServer server;
    bool greets = true;
    int connections = 0;
    LoopbackAnalyser() {
        server.listen(QHostAddress::LocalHost, 0);
        // Every pending socket is counted, and it gets "^" only when greets is set. The sockets
        // stay with the server until it goes away.
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this] {
            while (QTcpSocket* s = server.nextPendingConnection()) {
                ++connections;
                if (greets) s->write("^");
            }
        });
    }
    QString address() const { return QString("127.0.0.1:%1").arg(server.serverPort()); }
    // The tests expect the controller to list a TCP instrument under this name.
    QString name() const { return "TCP " + address(); }
};

// Each Fixture has its own temporary program folder, holding a default method file, a session and
// a shown main form. make() adds the connection controller to it.
struct Fixture {
    test::TempDir dir;
    WorkstationSession session{ProgramFolder(dir.path())};
    ScriptedPrompts prompts;
    std::unique_ptr<MainForm> form;
    std::unique_ptr<ConnectionController> conn;
    QStringList alerts;

    Fixture() {
        // The method file's folder must exist before WriteMethodFile, and the file before
        // session.create().
        std::filesystem::create_directories(session.folder().defaultMethodPath().parent_path());
        TMethodRec m = TMethodRec::zeroed();
        m.MethodName.set("Test");
        WriteMethodFile(session.folder().defaultMethodPath(), m);
        session.create();
        form = std::make_unique<MainForm>(session, prompts, MainFormOptions{});
        form->firstShow();
    }
    ~Fixture() {
        // The controller was built on form->host(), so it is destroyed before the form.
        conn.reset();
        form.reset();
    }
    void make(ConnectionOptions options) {
        // Keeping off the system bus means no Bluetooth adapter is ever found, which the first
        // test relies on.
        options.useSystemBus = false;
        conn = std::make_unique<ConnectionController>(form->host(), session, prompts, options);
        // Alerts are collected in alerts instead of being shown, so tests can compare their texts.
        form->alertSink = [this](const QString&, const QString& text, QWidget*) { alerts << text; };
        // Short connector timing keeps the connect attempts and retries within the test timeouts.
        conn->connector().setTiming({10, 10, 10, 10});
    }
    void writeForm(const std::string& section, const std::string& key, const std::string& value) {
        // Saved at once, so a controller started afterwards reads the value from the form
        // parameter file.
        FormStorage s(session.folder() / files::kFormParam);
        s.writeString(section, key, value);
        s.save();
    }
    std::string readForm(const std::string& section, const std::string& key) {
        return FormStorage(session.folder() / files::kFormParam).readString(section, key, "");
    }
    QMenu* connectMenu() { return form->findChild<QMenu*>("MenuConnect"); }
};

} // namespace

class ConnectionWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void noAdapterPanelAndDisabledSearch() {
        Fixture f;
        f.make({});
        f.conn->start();
        TFrameDeviceSelect* frame = f.conn->frame();
        QVERIFY(!frame->noAdapterPanel()->isHidden());
        QVERIFY(!frame->buttonSearch()->isEnabled());
        // Without an adapter, start() alerts once, shows the no-adapter panel and disables the
        // search.
        QCOMPARE(f.alerts, QStringList{"Bluetooth адаптер не найден"});
        QVERIFY(frame->entries().empty());
        QCOMPARE(f.conn->connectedName(), QString("---"));
    }

    void reconnectsToTheStoredInstrumentAtStart() {
        LoopbackAnalyser analyser;
        Fixture f;
        // The stored Tcp address adds the instrument to the list, and DeviceName makes start()
        // reconnect to it.
        f.writeForm("TFrameDeviceSelect", "Tcp", analyser.address().toStdString());
        f.writeForm("TMainForm", "DeviceName", analyser.name().toStdString());
        f.make({});
        QSignalSpy named(f.conn.get(), &ConnectionController::connectedNameChanged);
        f.conn->start();
        QTRY_COMPARE(f.conn->connectedName(), analyser.name());
        QCOMPARE(named.last().at(0).toString(), analyser.name());
        TFrameDevice* e = f.conn->frame()->entry(analyser.name());
        QVERIFY(e);
        QCOMPARE(e->labelInfo()->text(), QString("Подключено"));
        QCOMPARE(e->buttonConnect()->text(), QString("Разъединиться"));
        // The entry of a TCP instrument has no delete button at all, so the pointer is null.
        QVERIFY(!e->buttonDelete()); // nothing to unpair on a network bridge
        // The menu "Подключение" holds the instrument, marked as connected.
        QAction* item = f.connectMenu()->findChild<QAction*>("DeviceItem0");
        QVERIFY(item);
        QCOMPARE(item->text(), analyser.name());
        QVERIFY(item->isChecked());
        QVERIFY(f.conn->link()->isOpen());
    }

    void serviceViewDoesNotReconnect() {
        LoopbackAnalyser analyser;
        Fixture f;
        f.writeForm("TFrameDeviceSelect", "Tcp", analyser.address().toStdString());
        f.writeForm("TMainForm", "DeviceName", analyser.name().toStdString());
        ConnectionOptions o;
        o.serviceView = true;
        f.make(o);
        f.conn->start();
        // 300 ms is enough for a reconnect to have been tried. In the service view the analyser
        // sees no connection.
        QTest::qWait(300);
        QCOMPARE(analyser.connections, 0);
        QCOMPARE(f.conn->connectedName(), QString("---"));
    }

    void manualConnectIsStoredAtClose() {
        LoopbackAnalyser analyser;
        Fixture f;
        ConnectionOptions o;
        // Listed through the options only, with nothing stored, so the instrument is connected by
        // hand.
        o.tcpInstruments = {analyser.address()};
        f.make(o);
        f.conn->start();
        TFrameDevice* e = f.conn->frame()->entry(analyser.name());
        QVERIFY(e);
        // A click expands the entry; the connect button then connects.
        QCOMPARE(e->height(), 30);
        QTest::mouseClick(e, Qt::LeftButton);
        QVERIFY(e->active());
        QCOMPARE(e->height(), 60);
        QVERIFY(!e->buttonConnect()->isHidden());
        e->buttonConnect()->click();
        QVERIFY(!f.conn->waitWindow()->isHidden());
        // The wait window stays up during the connect and hides once the entry reads "Подключено".
        QCOMPARE(f.conn->waitWindow()->text()->text(), "Идёт подключение к устройству " + analyser.name());
        QTRY_COMPARE(e->labelInfo()->text(), QString("Подключено"));
        QVERIFY(f.conn->waitWindow()->isHidden());
        QVERIFY(f.conn->panel()->isHidden()); // the device panel goes once connected
        // The connect button now disconnects.
        e->buttonConnect()->click();
        QTRY_COMPARE(f.conn->connectedName(), QString("---"));
        QCOMPARE(e->buttonConnect()->text(), QString("Подключиться"));
        f.conn->shutdown();
        // After the disconnect, shutdown() still stores the last connected instrument as
        // DeviceName.
        QCOMPARE(QString::fromStdString(f.readForm("TMainForm", "DeviceName")), analyser.name());
    }

    void theDevicePanelIsShownAgainAsItWasLeft() {
        // Both states are run, each in a fresh folder, and each then restarts on that same folder.
        for (bool shown : {true, false}) {
            Fixture f;
            f.make({});
            f.conn->start();
            QVERIFY(f.conn->panel()->isHidden()); // a first start: hidden
            if (shown) f.form->actions()["a_OptionsDevice"]->trigger();
            QCOMPARE(!f.conn->panel()->isHidden(), shown);
            f.conn->shutdown();
            // The flag is stored as text, and toUpper() lets any letter case pass.
            QCOMPARE(QString::fromStdString(f.readForm("TMainForm", "PanelDeviceList.Visible")).toUpper(),
                     QString(shown ? "TRUE" : "FALSE"));

            // The next start, on the same folder.
            f.conn.reset();
            f.make({});
            f.conn->start();
            QCOMPARE(!f.conn->panel()->isHidden(), shown);
            QCOMPARE(f.form->actions()["a_OptionsDevice"]->isChecked(), shown);
        }
    }

    void silentInstrumentRetriedThenAlert() {
        LoopbackAnalyser analyser;
        analyser.greets = false;
        Fixture f;
        ConnectionOptions o;
        o.tcpInstruments = {analyser.address()};
        f.make(o);
        f.conn->start();
        // The analyser accepts the connection but never greets, so every attempt waits in vain.
        f.conn->connector().connectTo(analyser.name(), true);
        QTRY_VERIFY_WITH_TIMEOUT(!f.conn->waitWindow()->mark()->isHidden(), 3000); // "*": second attempt
        QTRY_VERIFY_WITH_TIMEOUT(f.alerts.contains("К прибору невозможно подключиться.\r\n"), 5000);
        QCOMPARE(f.alerts.count("К прибору невозможно подключиться.\r\n"), 1);
        // Exactly two connections: the first attempt and one retry, then a single alert.
        QCOMPARE(analyser.connections, 2);
        QVERIFY(f.conn->waitWindow()->isHidden());
        QCOMPARE(f.conn->frame()->entry(analyser.name())->labelInfo()->text(), QString("Ошибка"));
    }

    void demoConnectsToTheSimulator() {
        Fixture f;
        sim::SimulatorHost host{1};
        ConnectionOptions o;
        o.demo = true;
        f.make(o);
        // Each call returns a fresh in-process link joined to a SimInProcess on the shared host.
        f.conn->setSimulatorFactory([&host](const InstrumentEntry&) {
            auto link = std::make_unique<InProcessLink>();
            new sim::SimInProcess(&host, link.get(), link.get());
            return link;
        });
        f.conn->start();
        QTRY_COMPARE_WITH_TIMEOUT(f.conn->connectedName(), QString("Симулятор"), 5000);
        // "О приборе" asks the simulator for its information text through the program's
        // transmitter, which logs the request, and reads it with the program's parser.
        Transmitter tx(f.conn->link());
        QStringList txLog;
        tx.setLogSink(
            [&txLog](std::string_view l) { txLog << QString::fromUtf8(l.data(), qsizetype(l.size())); });
        // No consumer is given, because only the receiver's parser is used here.
        Receiver rx(nullptr);
        rx.setLink(f.conn->link());
        rx.parser().acceptInput();
        TFormAbout2 about(&tx, &rx.parser(), false);
        about.show();
        // Showing the window sends cmInfo and puts the parser into informing mode. By the end of
        // the test that mode is off again.
        QVERIFY(rx.parser().informing());
        QTRY_VERIFY_WITH_TIMEOUT(!about.memo()->toPlainText().isEmpty(), 5000);
        QCOMPARE(txLog, QStringList{"Запрос сведений о приборе: cmInfo[$93]"});
        // The instrument's "^" greeting must not appear in the shown information text.
        QVERIFY(!about.memo()->toPlainText().contains('^'));
        about.buttonCopy()->click();
        QCOMPARE(QApplication::clipboard()->text(), about.memo()->toPlainText());
        QVERIFY(!rx.parser().informing());
    }

    void aboutWindowJoinsChunksAndStaysQuietWhileBusy() {
        InProcessLink link;
        QByteArray written;
        connect(&link, &InProcessLink::written, this, [&written](const QByteArray& b) { written += b; });
        link.open();
        QTRY_VERIFY(link.isOpen());
        Transmitter tx(&link);
        Receiver rx(nullptr);
        rx.setLink(&link);
        rx.parser().acceptInput();
        {
            // A busy window shows kBusyText, sends nothing and leaves the parser out of informing
            // mode.
            TFormAbout2 busy(&tx, &rx.parser(), true);
            busy.show();
            QCOMPARE(busy.memo()->toPlainText(), QString(TFormAbout2::kBusyText));
            // Two byte pauses are long enough for a paced request to have gone out, so an empty
            // written proves none was queued.
            QTest::qWait(2 * PacketScript::kBytePauseMs);
            QVERIFY(written.isEmpty());
            QVERIFY(!rx.parser().informing());
        }
        TFormAbout2 about(&tx, &rx.parser(), false);
        about.show();
        // Paced like every command: the request goes out after the byte pause, not at once.
        QVERIFY(written.isEmpty());
        QTRY_COMPARE(written, QByteArray(1, static_cast<char>(cmInfo)));
        // The text arrives in two chunks split inside a word. The "^" is dropped, "QK52-05" and
        // "67" are joined, and "\r\n" becomes "\n".
        link.deliver("^QK52-05");
        link.deliver("67\r\n\xc2\xe5\xf0\xf1\xe8\xff 2.1"); // "Версия" in Windows-1251
        QTRY_COMPARE(about.memo()->toPlainText(), QString("QK52-0567\nВерсия 2.1"));
        about.buttonClose()->click();
        // Closing the window ends informing mode.
        QVERIFY(!rx.parser().informing());
        // Nothing is taken while the program ignores received data.
        rx.parser().ignoreInput();
        about.show();
        link.deliver("late");
        QTest::qWait(50);
        QVERIFY(!about.memo()->toPlainText().contains("late"));
    }
};

QTEST_MAIN(ConnectionWindowsTest)
#include "ConnectionWindowsTest.moc"
