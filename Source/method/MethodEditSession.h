#pragma once
// "Текущая методика": the current method goes to the editor as a copy, and an edited copy that
// differs from it (or whose extra settings differ) becomes the current method when the editor is
// closed with "Ок".
#include "MethodState.h"

namespace kestro {

class MethodEditSession {
public:
    explicit MethodEditSession(MethodState& state) : state_(state) {}

    // The copy the editor works on. Remembers the extra settings text and the time axis, and
    // clears MethodChanged while the editor is open.
    TMethodRec begin();

    struct Outcome {
        bool taken = false;        // the edited copy is now the current method
        bool resetMarkers = false; // the time axis changed: the peak windows start again
    };
    // The editor was closed: with "Ок" (`accepted`) its copy and extra settings are taken when
    // they differ. Otherwise, and when nothing changed, MethodChanged is what it was before the
    // editor opened, so a change not yet saved is still asked about at exit.
    Outcome finish(bool accepted, const TMethodRec& edited, const ExtraSettings& editedExtra);

private:
    MethodState& state_;
    std::string extraTextBefore_;
    bool timeScaleBefore_ = false;
    bool changedBefore_ = false;
};

} // namespace kestro
