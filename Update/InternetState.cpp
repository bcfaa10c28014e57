/*
 * Decides whether the update servers can be reached, trying three sources in a fixed order and
 * reporting which one answered through decidedBy. A server on this machine settles it first. Then
 * Qt's reachability backend is asked, if it loads and knows the state. Otherwise the network
 * interfaces are scanned for one that is usable.
 */
#include "InternetState.h"

#include <QHostAddress>
#include <QNetworkInformation>
#include <QNetworkInterface>

namespace kestro::update {

bool IsLocalHost(const std::string& host) {
    QString h = QString::fromStdString(host);
    if (h.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0) return true;
    QHostAddress address;
    return address.setAddress(h) && address.isLoopback();
}

bool InternetPresent(const std::vector<Server>& servers, InternetSource* decidedBy) {
    for (const auto& s : servers)
        if (IsLocalHost(s.host)) {
            if (decidedBy) *decidedBy = InternetSource::LocalServer;
            return true;
        }
    if (QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        auto reach = QNetworkInformation::instance()->reachability();
        // Unknown leaves the decision to the interface scan. Every known state except
        // Disconnected, including a local network only, counts as reachable.
        if (reach != QNetworkInformation::Reachability::Unknown) {
            if (decidedBy) *decidedBy = InternetSource::Backend;
            return reach != QNetworkInformation::Reachability::Disconnected;
        }
    }
    // Set before the scan, so a false result also reports Interfaces as its source.
    if (decidedBy) *decidedBy = InternetSource::Interfaces;
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const auto& i : interfaces) {
        auto f = i.flags();
        if (!f.testFlag(QNetworkInterface::IsUp) || !f.testFlag(QNetworkInterface::IsRunning) ||
            f.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        const auto entries = i.addressEntries();
        for (const auto& e : entries)
            if (!e.ip().isLoopback() && !e.ip().isLinkLocal()) return true;
    }
    return false;
}

} // namespace kestro::update
