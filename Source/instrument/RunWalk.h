#pragma once
// The step order of a measurement run: repetitions, runnable stages, active sweeps and the
// reverse pass of a cyclic method; and the packets such a run sends from start to Stop.
#include "PacketBuilders.h"

#include <vector>

namespace kestro {

constexpr int kFirstSweepStep = 8; // steps 0..7 are stage slots, 8..11 sweep slots
constexpr int kLastStep = 11;

// FindNextStep: from (rep, step) finds the next step to run; reversePass is the sequencer's
// ReversePass flag, updated as the scan goes. False when the run is over.
bool FindNextStep(const TMethodRec& m, int& rep, int& step, bool& reversePass);

struct RunStep {
    int rep;
    int step; // 0..11
    bool reversePass;
    bool isSweep() const { return step >= kFirstSweepStep; }
    bool operator==(const RunStep&) const = default;
};

// Every step of a run in order, as the sequencer takes them (NextStage: step + 1, or - 1 in the
// reverse pass).
std::vector<RunStep> WalkRun(const TMethodRec& m);

// Everything a run of the method sends: the start (return to the initial state and reset), each
// step with its log header, the hold after a sweep with a pause, and the final Stop. Throws
// SweepRefused when a sweep of the method cannot be sent.
PacketScript RunPackets(const ProtocolContext& c);

} // namespace kestro
