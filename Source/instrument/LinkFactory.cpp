/*
 * Picks a serial or TCP link from address text and reports text it cannot use through the optional
 * error string.
 */
#include "LinkFactory.h"

#include "SerialLink.h"
#include "TcpLink.h"
#include "bluetooth/InstrumentEntry.h"

namespace kestro {

std::unique_ptr<Link> CreateLink(const QString& address, QString* error) {
    auto fail = [&](const QString& why) -> std::unique_ptr<Link> {
        if (error) *error = why;
        return nullptr;
    };
    QString a = address.trimmed();
    if (a.startsWith("serial:")) a = a.mid(7);
    // After "serial:" is removed, any text starting with '/' is taken as a serial device path
    // without further checks.
    if (a.startsWith('/')) return std::make_unique<SerialLink>(a);
    if (a.startsWith("tcp:")) a = a.mid(4);
    const int colon = a.lastIndexOf(':');
    // A missing colon, or a colon at index 0, means there is no host: ":5200" fails here.
    if (colon <= 0) return fail("\"" + address + "\" is neither a device path nor HOST:PORT");
    std::string host;
    unsigned port = 0;
    if (!ParseHostPort(a.toStdString(), host, port))
        return fail("\"" + address + "\": the port must be 1..65535");
    return std::make_unique<TcpLink>(QString::fromStdString(host), static_cast<quint16>(port));
}

} // namespace kestro
