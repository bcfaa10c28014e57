/*
 * Builds the instrument connection either as a simulator in this process, joined by an in-process
 * link, or as a tcp or serial link made by CreateLink. It then opens that link, waiting in a local
 * event loop.
 */
#include "InstrumentEnd.h"

#include "CliCommand.h"
#include "instrument/InProcessLink.h"
#include "instrument/LinkFactory.h"

#include <QEventLoop>
#include <QTimer>
#include <stdexcept>

namespace kestro::cli {

// An empty address or "sim" creates host, simEnd and link. simEnd gets raw pointers to the host
// and the in-process link; inproc.get() stays valid after the move into link because only
// ownership moves. Any other address needs the tcp: or serial: prefix before CreateLink, and
// CreateLink's reason for failing becomes the UsageError text.
InstrumentEnd::InstrumentEnd(const std::string& address, std::uint64_t seed) {
    if (address.empty() || address == "sim") {
        host = std::make_unique<sim::SimulatorHost>(seed);
        auto inproc = std::make_unique<InProcessLink>();
        simEnd = std::make_unique<sim::SimInProcess>(host.get(), inproc.get());
        link = std::move(inproc);
        return;
    }
    if (address.rfind("tcp:", 0) != 0 && address.rfind("serial:", 0) != 0)
        throw UsageError("--instrument takes sim, tcp:HOST:PORT or serial:PATH");
    QString why;
    link = CreateLink(QString::fromStdString(address), &why);
    if (!link) throw UsageError("--instrument " + why.toStdString());
}

void InstrumentEnd::open() {
    QString error;
    // The connections of this wait end with it: `error` lives only until we return.
    QObject scope;
    QObject::connect(link.get(), &Link::errorOccurred, &scope, [&error](const QString& m) { error = m; });
    link->open();
    // A link that opens at once skips the wait. Otherwise the loop ends on opened, on
    // errorOccurred, or after 10000 ms.
    if (!link->isOpen()) {
        QEventLoop loop;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(link.get(), &Link::opened, &loop, &QEventLoop::quit);
        QObject::connect(link.get(), &Link::errorOccurred, &loop, &QEventLoop::quit);
        limit.start(10000);
        loop.exec();
    }
    // The error text is added after a colon only when an error arrived.
    if (!link->isOpen())
        throw std::runtime_error("cannot open the link to the instrument" +
                                 (error.isEmpty() ? std::string() : ": " + error.toStdString()));
}

} // namespace kestro::cli
