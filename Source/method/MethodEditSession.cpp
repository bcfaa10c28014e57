/*
 * Wraps one editor run around the current method in MethodState. begin must come before finish,
 * because finish compares the edit against the extra text, time axis and changed flag that begin
 * saved.
 */
#include "MethodEditSession.h"

#include "MethodHelpers.h"

namespace kestro {

TMethodRec MethodEditSession::begin() {
    extraTextBefore_ = ExtraSettingsText(state_.Extra);
    timeScaleBefore_ = state_.CurMethod.TimeScale != 0;
    changedBefore_ = state_.MethodChanged;
    state_.MethodChanged = false;
    return state_.CurMethod;
}

MethodEditSession::Outcome MethodEditSession::finish(bool accepted, const TMethodRec& edited,
                                                     const ExtraSettings& editedExtra) {
    Outcome o;
    // Extra settings are compared as their 50-character text, not field by field.
    if (!accepted || (MethodsEqual(edited, state_.CurMethod) && ExtraSettingsText(editedExtra) == extraTextBefore_)) {
        state_.MethodChanged = changedBefore_;
        return o;
    }
    state_.CurMethod = edited;
    state_.Extra = editedExtra;
    state_.MethodChanged = true;
    o.taken = true;
    // Only a change of TimeScale between zero and non-zero counts, relative to the value when
    // begin ran.
    o.resetMarkers = (edited.TimeScale != 0) != timeScaleBefore_;
    return o;
}

} // namespace kestro
