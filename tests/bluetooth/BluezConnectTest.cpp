// The instrument list against BlueZ mocked on a private system bus (run_with_mock_bluez.py).
#include "instrument/InProcessLink.h"
#include "instrument/bluetooth/BluetoothLink.h"
#include "instrument/bluetooth/DeviceConnector.h"
#include "instrument/bluetooth/DeviceNames.h"

#include <QDBusInterface>
#include <QDBusReply>
#include <QSignalSpy>
#include <QTest>

using namespace kestro;

namespace {

// Calls a method on the mock's control interface at the root object and blocks until it answers,
// so each setup step is finished on the bus before the next one runs. The caller checks the reply
// type to tell a normal reply from an error message.
QDBusMessage Mock(const char* method, const QVariantList& args = {}) {
    QDBusInterface mock("org.bluez", "/", "org.bluez.Mock", QDBusConnection::systemBus());
    return mock.callWithArgumentList(QDBus::Block, method, args);
}

// Reads the Device1 Address property of the object at this path. An invalid reply, as when the
// mock holds no such object, counts as "absent", which is how a test sees that deleteDevice really
// removed the device from the bus.
bool DeviceExists(const QString& path) {
    QDBusInterface props("org.bluez", path, "org.freedesktop.DBus.Properties", QDBusConnection::systemBus());
    QDBusReply<QVariant> r = props.call("Get", "org.bluez.Device1", "Address");
    return r.isValid();
}

// Turns the connector's entries into display strings and appends " (new)" to every entry that is
// not paired. A test can then check list order and pairing state in one comparison.
QStringList Names(const DeviceConnector& c) {
    QStringList out;
    for (const auto& e : c.entries())
        out << QString::fromStdString(e.name) + (e.paired ? "" : " (new)");
    return out;
}

// An analyser at the other end of an in-process link: greets when the link opens, or stays silent.
struct FakeAnalyser {
    // When true, the fake answers each opened link with "^" as its first data. A silent fake lets
    // a test reach the time-out for no data.
    bool greets = true;
    // Counts openings over all links this fake has made, so a test can see how many attempts the
    // connector made (first try plus retries).
    int opened = 0;
    std::unique_ptr<Link> make() {
        auto link = std::make_unique<InProcessLink>();
        InProcessLink* raw = link.get();
        // The connection uses raw as its context object, so it goes away when the link is
        // destroyed. The captured this must outlive every link; fresh destroys the connector
        // before it resets the fake.
        QObject::connect(raw, &Link::opened, raw, [this, raw] {
            ++opened;
            if (greets) raw->deliver("^");
        });
        return link;
    }
};

} // namespace

// Each private slot runs as one test against the mock BlueZ. Every test calls fresh first, so
// neither the mock's devices nor the objects under test carry over between tests.
class BluezConnectTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<BluezManager> bluez;
    // The connector is built with a raw pointer to the manager, so it must be destroyed first;
    // fresh resets the two in that order.
    std::unique_ptr<DeviceConnector> conn;
    FakeAnalyser analyser;

    // With an adapter, seeds two paired and two in-range devices. In each pair one name looks like
    // an analyser and one does not; listFilteredAndSorted expects Phone and Headset to be filtered
    // out. setTiming shortens the connector's waits so retries end within the test time-outs.
    void fresh(bool withAdapter) {
        conn.reset();
        bluez.reset();
        QVERIFY(Mock("Reset").type() == QDBusMessage::ReplyMessage);
        if (withAdapter) {
            QCOMPARE(Mock("AddAdapter", {"hci0", "kestro"}).type(), QDBusMessage::ReplyMessage);
            Mock("AddPaired", {"hci0", "00:11:22:33:07:00", "QK52-0700", "52-0700"});
            Mock("AddPaired", {"hci0", "00:11:22:33:09:99", "Phone", "1234"});
            Mock("AddInRange", {"hci0", "00:11:22:33:05:67", "qk52-0567", "52-0567"});
            Mock("AddInRange", {"hci0", "00:11:22:33:01:01", "Headset", "0000"});
        }
        bluez = std::make_unique<BluezManager>(QDBusConnection::systemBus());
        conn = std::make_unique<DeviceConnector>(bluez.get());
        conn->setTiming({50, 200, 50, 20});
        // Restores greets to true and opened to zero for the next test.
        analyser = {};
    }

    // init reports its result asynchronously, so this waits for the first listUpdated before
    // anything reads the entries.
    void initList() {
        QSignalSpy updated(conn.get(), &DeviceConnector::listUpdated);
        conn->init(false, false);
        QTRY_COMPARE(updated.count(), 1);
    }

private slots:
    // Every other test talks to the mock over the system bus, so this checks first that a bus
    // connection exists.
    void initTestCase() { QVERIFY(QDBusConnection::systemBus().isConnected()); }

    // With no adapter the connector emits noAdapter once and disables search, but keeps entries
    // from other links. A connect to a Bluetooth name must then open no wait window and arm no
    // deadline.
    void noAdapterShowsPanelAndConnectsNothing() {
        fresh(false);
        InstrumentEntry tcp;
        tcp.name = "TCP 127.0.0.1:1";
        tcp.kind = InstrumentKind::Tcp;
        tcp.address = "127.0.0.1:1";
        conn->setLinkInstruments({tcp});
        QSignalSpy noAdapter(conn.get(), &DeviceConnector::noAdapter);
        QSignalSpy search(conn.get(), &DeviceConnector::searchEnabled);
        QSignalSpy wait(conn.get(), &DeviceConnector::waitWindow);
        conn->init(false, false);
        QCOMPARE(noAdapter.count(), 1);
        QCOMPARE(search.count(), 1);
        QCOMPARE(search.at(0).at(0).toBool(), false);
        QCOMPARE(Names(*conn), QStringList{"TCP 127.0.0.1:1"}); // other links stay usable
        conn->connectTo("QK52-0700", true);
        QCOMPARE(wait.count(), 0);
        QVERIFY(!conn->machine().nextDeadline());
    }

    // The unpaired analyser sorts before the paired one, and the list case of each name is kept as
    // given. The wait panel is sent twice, first with the list text and then with an empty string
    // that hides it.
    void listFilteredAndSorted() {
        fresh(true);
        QSignalSpy panel(conn.get(), &DeviceConnector::waitPanel);
        initList();
        QCOMPARE(Names(*conn), (QStringList{"qk52-0567 (new)", "QK52-0700"}));
        QCOMPARE(panel.count(), 2);
        QCOMPARE(panel.at(0).at(0).toString(), QString(kWaitListText));
        QVERIFY(panel.at(1).at(0).toString().isEmpty());
        QCOMPARE(conn->entries()[0].state, EntryState::Unpaired);
        QCOMPARE(QString::fromStdString(conn->entries()[0].number()), QString("52-0567"));
    }

    // The passkey comes from PairingPasskey for the device name. An empty second argument of
    // pairFinished means pairing succeeded. The fake's greeting then confirms the link, which
    // reports the short number 52-0567, and the entry loses its " (new)" mark.
    void pairingWithTheRightPasskeyConnects() {
        fresh(true);
        conn->setBluetoothFactory([this](const InstrumentEntry&) { return analyser.make(); });
        initList();
        QSignalSpy connected(conn.get(), &DeviceConnector::deviceConnected);
        QSignalSpy failure(conn.get(), &DeviceConnector::failure);
        conn->addDevice("qk52-0567", QString::fromStdString(PairingPasskey("qk52-0567")));
        // Creating the spy after addDevice is enough, because pairing ends through the event loop,
        // which only runs inside the QTRY wait below.
        QSignalSpy paired(bluez.get(), &BluezManager::pairFinished);
        QTRY_COMPARE_WITH_TIMEOUT(paired.count(), 1, 10000);
        QCOMPARE(paired.at(0).at(1).toString(), QString());
        QTRY_COMPARE_WITH_TIMEOUT(connected.count(), 1, 10000);
        QCOMPARE(failure.count(), 0);
        QCOMPARE(connected.at(0).at(0).toString(), QString("qk52-0567"));
        QCOMPARE(connected.at(0).at(1).toString(), QString("52-0567"));
        QCOMPARE(conn->connectedName(), QString("52-0567"));
        QTRY_VERIFY(!conn->updating());
        QCOMPARE(Names(*conn), (QStringList{"qk52-0567", "QK52-0700"}));
        QVERIFY(bluez->agent().requests() >= 1); // the mock asked our agent
    }

    // A wrong passkey gets past the agent and then fails. The connector reports a title and a
    // message, hides the panel with a final empty string, and the device stays unpaired in the
    // mock.
    void pairingWithAWrongPasskeyFails() {
        fresh(true);
        initList();
        QSignalSpy failure(conn.get(), &DeviceConnector::failure);
        QSignalSpy panel(conn.get(), &DeviceConnector::waitPanel);
        conn->addDevice("qk52-0567", "0000");
        QTRY_COMPARE_WITH_TIMEOUT(failure.count(), 1, 10000);
        QCOMPARE(failure.at(0).at(0).toString(), QString("Ошибка"));
        QVERIFY(bluez->agent().requests() >= 1); // refused on the PIN, not before
        QCOMPARE(failure.at(0).at(1).toString(), QString("Устройство не может быть добавлено"));
        QVERIFY(!panel.isEmpty());
        QCOMPARE(panel.last().at(0).toString(), QString());
        bool stillUnpaired = false;
        for (const auto& d : bluez->devices())
            if (d.name == "qk52-0567") stillUnpaired = !d.paired;
        QVERIFY(stillUnpaired);
    }

    void removalRebuildsTheList() {
        fresh(true);
        initList();
        QVERIFY(DeviceExists("/org/bluez/hci0/dev_00_11_22_33_07_00"));
        QSignalSpy updated(conn.get(), &DeviceConnector::listUpdated);
        QSignalSpy panel(conn.get(), &DeviceConnector::waitPanel);
        conn->deleteDevice("QK52-0700");
        // Deletion finishes asynchronously. The first panel text is the delete wait text, and the
        // rebuilt list keeps only the unpaired analyser.
        QTRY_COMPARE_WITH_TIMEOUT(updated.count(), 1, 5000);
        QCOMPARE(panel.at(0).at(0).toString(), QString(kWaitDeleteText));
        QVERIFY(!DeviceExists("/org/bluez/hci0/dev_00_11_22_33_07_00"));
        QCOMPARE(Names(*conn), QStringList{"qk52-0567 (new)"});
        // Removing what is not there is reported.
        QSignalSpy failure(conn.get(), &DeviceConnector::failure);
        // Deleting a name that is not in the list fails at once, so the failure count is checked
        // without waiting.
        conn->deleteDevice("QK52-0700");
        QCOMPARE(failure.count(), 1);
        QCOMPARE(failure.at(0).at(1).toString(), QString("Ошибка удаления устройства"));
    }

    // Shows that the greeting both confirms the link and is passed on through received, and that
    // the entry ends up in the Connected state.
    void firstDataConfirmsTheConnection() {
        fresh(true);
        conn->setBluetoothFactory([this](const InstrumentEntry&) { return analyser.make(); });
        initList();
        QSignalSpy connected(conn.get(), &DeviceConnector::deviceConnected);
        QSignalSpy wait(conn.get(), &DeviceConnector::waitWindow);
        QSignalSpy received(conn.get(), &DeviceConnector::received);
        conn->connectTo("QK52-0700", true);
        QCOMPARE(wait.at(0).at(0).toString(), QString("Идёт подключение к устройству QK52-0700"));
        QTRY_COMPARE(connected.count(), 1);
        QCOMPARE(connected.at(0).at(1).toString(), QString("52-0700"));
        QVERIFY(wait.last().at(0).toString().isEmpty());
        QCOMPARE(received.count(), 1); // the greeting goes on to the receiver too
        QCOMPARE(conn->link()->isOpen(), true);
        QCOMPARE(conn->entry("QK52-0700")->state, EntryState::Connected);
    }

    // With no greeting, the link is opened exactly twice. After the second silence come the retry
    // mark, a NoData alert, a closed link and an Error entry.
    void silentAnalyserRetriedThenAlert() {
        fresh(true);
        analyser.greets = false;
        conn->setBluetoothFactory([this](const InstrumentEntry&) { return analyser.make(); });
        initList();
        QSignalSpy mark(conn.get(), &DeviceConnector::retryMark);
        QSignalSpy alert(conn.get(), &DeviceConnector::alertRaised);
        QSignalSpy connected(conn.get(), &DeviceConnector::deviceConnected);
        conn->connectTo("QK52-0700", true);
        QTRY_COMPARE_WITH_TIMEOUT(alert.count(), 1, 8000);
        QCOMPARE(alert.at(0).at(0).value<ConnectionAlert>(), ConnectionAlert::NoData);
        QCOMPARE(analyser.opened, 2); // exactly one retry
        QVERIFY(mark.contains(QVariantList{true}));
        QCOMPARE(connected.count(), 0);
        QVERIFY(!conn->link()->isOpen());
        QCOMPARE(conn->entry("QK52-0700")->state, EntryState::Error);
    }

    void unreachableAnalyserRetriedThenNotFound() {
        // The real RFCOMM link: with no controller the connection fails, twice.
        fresh(true);
        initList();
        QSignalSpy mark(conn.get(), &DeviceConnector::retryMark);
        QSignalSpy alert(conn.get(), &DeviceConnector::alertRaised);
        QSignalSpy error(conn.get(), &DeviceConnector::deviceConnectError);
        conn->connectTo("QK52-0700", true);
        // No factory is set, so the real BluetoothLink is used. The wait allows two full connect
        // time-outs plus a margin, because both attempts must time out before the alert.
        QTRY_COMPARE_WITH_TIMEOUT(alert.count(), 1, 2 * BluetoothLink::kConnectTimeoutMs + 5000);
        QCOMPARE(alert.at(0).at(0).value<ConnectionAlert>(), ConnectionAlert::NotFound);
        QVERIFY(mark.contains(QVariantList{true}));
        QCOMPARE(error.count(), 1);
        // "---" is what connectedName returns here while nothing is connected.
        QCOMPARE(conn->connectedName(), QString("---"));
        QCOMPARE(conn->entry("QK52-0700")->state, EntryState::Error);
    }
};

// The test class is declared in this .cpp file with Q_OBJECT, so the generated moc file must be
// included after it.
QTEST_GUILESS_MAIN(BluezConnectTest)
#include "BluezConnectTest.moc"
