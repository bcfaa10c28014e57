/*
 * Wires an in-process link and a simulator host together in both directions. The link's open,
 * close and written bytes drive the host, and the host's output and close requests drive the link.
 * The object keeps no state of its own.
 */
#include "SimInProcess.h"

#include <QPointer>

namespace kestro::sim {

SimInProcess::SimInProcess(SimulatorHost* host, InProcessLink* link, QObject* parent) : QObject(parent) {
    // The workstation paces itself on the simulator's clock.
    link->setClockRate([guard = QPointer<SimulatorHost>(host)] { return guard ? guard->speed() : 1.0; });
    connect(link, &Link::opened, host, &SimulatorHost::peerConnected);
    connect(link, &Link::closed, host, &SimulatorHost::peerDisconnected);
    connect(link, &InProcessLink::written, host, &SimulatorHost::receive);
    connect(host, &SimulatorHost::output, link, &InProcessLink::deliver);
    connect(host, &SimulatorHost::closeRequested, link, &InProcessLink::dropFromPeer);
}

} // namespace kestro::sim
