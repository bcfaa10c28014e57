/*
 * Lists a method's step slots in the order the sequencer runs them, then builds the transmit
 * script of a whole run from that order. FindNextStep scans forward over runnable stages and
 * active sweeps within each repetition and, for a cyclic method, back over the sweeps. WalkRun
 * calls it repeatedly, moving one slot past each step it finds. RunPackets turns each step into
 * its packets, between the start packets and Stop.
 */
#include "RunWalk.h"

#include "method/MethodHelpers.h"

namespace kestro {

bool FindNextStep(const TMethodRec& m, int& rep, int& step, bool& reversePass) {
    const int n = m.Rep;
    int a = step;
    // Only the first repetition scanned starts at the given step; later ones start from step 0. A
    // start beyond kLastStep skips the forward scan.
    for (int r = rep; r <= n - 1; ++r) {
        int found = -1;
        if (!reversePass && a <= kLastStep) {
            for (int j = a; j <= kLastStep && found < 0; ++j) {
                if (j < kFirstSweepStep) {
                    if (StageRunsInRepetition(m.Etaps[j], r)) found = j;
                } else if (m.Sweeps[j - kFirstSweepStep].Active == 1) {
                    found = j;
                }
            }
            if (found < 0) a = 0;
        }
        // A cyclic method turns back at the last sweep slot once the forward scan finds nothing in
        // this repetition.
        if (found < 0 && m.Cyclic != 0 && !reversePass) {
            reversePass = true;
            a = kLastStep;
        }
        if (found < 0 && reversePass) {
            for (int j = a; j >= kFirstSweepStep && found < 0; --j)
                if (m.Sweeps[j - kFirstSweepStep].Active == 1) found = j;
            // When the reverse scan also finds nothing, the next repetition starts forward from
            // step 0 with the reverse flag cleared.
            if (found < 0) {
                a = 0;
                reversePass = false;
            }
        }
        if (found >= 0) {
            rep = r;
            step = found;
            return true;
        }
        a = 0;
    }
    return false;
}

std::vector<RunStep> WalkRun(const TMethodRec& m) {
    std::vector<RunStep> steps;
    int rep = 0, step = 0;
    bool reverse = false;
    // Moving one slot on before each call keeps a found step from being found again. In the
    // reverse pass the move goes down: sweep 9 found in reverse gives 8 next.
    while (FindNextStep(m, rep, step, reverse)) {
        steps.push_back({rep, step, reverse});
        // A stage clears the reverse pass when it starts.
        if (step < kFirstSweepStep) reverse = false;
        step += reverse ? -1 : 1;
    }
    return steps;
}

PacketScript RunPackets(const ProtocolContext& c) {
    PacketScript s = RunStartPackets();
    for (const RunStep& st : WalkRun(c.m)) {
        if (!st.isSweep()) {
            s.log("-- ЭТАП --");
            s.append(StagePackets(c, st.step));
            continue;
        }
        const int slot = st.step - kFirstSweepStep;
        s.log("-- РАЗВЁРТКА --");
        SweepParams p;
        s.append(SweepPackets(c, slot, st.reversePass, &p));
        // The pause is passed to HoldPoints as seconds.
        const int pause = c.m.Sweeps[slot].Pause;
        // A chronoamperometric record has no sweep command to hold with.
        if (pause != 0 && p.technique != Technique::LV) s.append(HoldPackets(c.m, p, HoldPoints(p, pause)));
    }
    s.append(StopPackets());
    return s;
}

} // namespace kestro
