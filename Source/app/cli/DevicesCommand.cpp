// kestro devices: the analysers BlueZ knows and finds, as the instrument list shows them.
#include "CliCommand.h"
#include "InstrumentCommands.h"
#include "instrument/bluetooth/BluezManager.h"
#include "instrument/bluetooth/DeviceConnector.h"
#include "instrument/bluetooth/DeviceNames.h"
#include "instrument/bluetooth/InstrumentEntry.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <ostream>

namespace kestro::cli {
namespace {

// The scan lasts --search seconds (default 1; 0 is allowed). The list is filtered by the analyser
// model filter unless --filter gives other text. --all overrides both and clears the filter, so
// every device is listed.
int Run(Args args, std::ostream& out) {
    const std::string search = TakeOption(args, "--search");
    std::string filter = TakeOption(args, "--filter");
    const bool all = TakeFlag(args, "--all");
    RejectUnknownOptions(args);
    if (!args.empty()) throw UsageError("unexpected argument: " + args.front());
    if (filter.empty()) filter = std::string(kAnalyserModelFilter);
    if (all) filter.clear();
    int seconds = 1;
    if (!search.empty()) seconds = static_cast<int>(ParseWholeOption(search, "--search", 0, 600));

    BluezManager bluez(QDBusConnection::systemBus());
    // Without an adapter, the message is printed and the run returns 1 before any scan.
    if (!bluez.hasAdapter()) {
        out << Tr(kNoAdapterText) << "\n";
        return 1;
    }
    QEventLoop loop;
    QObject::connect(&bluez, &BluezManager::scanFinished, &loop, &QEventLoop::quit);
    bluez.scan(seconds * 1000);
    // exec() returns only when scanFinished quits the loop; this wait has no timer of its own.
    loop.exec();

    std::vector<InstrumentEntry> paired, found;
    for (const BluezDevice& d : bluez.devices()) {
        InstrumentEntry e;
        e.name = d.name.toStdString();
        e.address = d.address.toStdString();
        (d.paired ? paired : found).push_back(e);
    }
    // Each line gives the state padded to eight characters, then the number, name and address
    // separated by tabs.
    for (const InstrumentEntry& e : BuildInstrumentList(paired, found, {}, filter))
        out << (e.paired ? "paired  " : "found   ") << e.number() << '\t' << e.name << '\t' << e.address
            << '\n';
    return 0;
}

const CliRegistrar kDevices{{kDevicesText.name, kDevicesText.usage,
                             [](const Args& a, std::ostream& out) { return Run(a, out); }}};

} // namespace
} // namespace kestro::cli
