#pragma once
// The sample, standard and addition data the simulator's scenario stands for, written into the
// channels' calculation data: what an analyst would type into the parameter dialogs for the
// solutions the simulated cells hold.
#include "Scenario.h"
#include "archive/Experiment.h"

namespace kestro::sim {

// Every channel takes the scenario's volumes and mass ("мг/л"), and for each element of the
// current method its standard concentration, addition volume and addition concentration.
void ApplyScenarioData(const Scenario& sc, Experiment& e);

} // namespace kestro::sim
