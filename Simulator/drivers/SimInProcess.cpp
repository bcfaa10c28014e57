#include "SimInProcess.h"

namespace kestro::sim {

SimInProcess::SimInProcess(SimulatorHost* host, InProcessLink* link, QObject* parent) : QObject(parent) {
    connect(link, &Link::opened, host, &SimulatorHost::peerConnected);
    connect(link, &Link::closed, host, &SimulatorHost::peerDisconnected);
    connect(link, &InProcessLink::written, host, &SimulatorHost::receive);
    connect(host, &SimulatorHost::output, link, &InProcessLink::deliver);
    connect(host, &SimulatorHost::closeRequested, link, &InProcessLink::dropFromPeer);
}

} // namespace kestro::sim
