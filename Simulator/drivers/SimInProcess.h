#pragma once
// The simulator on the other end of an in-process link (demo mode, tests).
#include "SimulatorHost.h"
#include "instrument/InProcessLink.h"

namespace kestro::sim {

class SimInProcess : public QObject {
    Q_OBJECT
public:
    SimInProcess(SimulatorHost* host, InProcessLink* link, QObject* parent = nullptr);
};

} // namespace kestro::sim
