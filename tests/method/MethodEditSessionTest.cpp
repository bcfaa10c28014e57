// "Текущая методика": what is taken over from the editor and what MethodChanged says afterwards.
#include "method/MethodEditSession.h"
#include "method/MethodHelpers.h"
#include "support/TestMethods.h"

#include <gtest/gtest.h>

using namespace kestro;
using namespace kestro::test;

// Each case sets MethodChanged before the editor opens, whether the editor closes with Ok
// (accepted) or Cancel, and an edit made to the working copy and the extra settings. It then gives
// the expected outcome: whether the session took the edit over, the flag afterwards, and whether
// the curve markers must be reset.
TEST(MethodEditSession, TakesOverOnlyARealChange) {
    struct Case {
        const char* what;
        // An unsaved change from before the editor opened; the session must put this flag back
        // whenever it takes nothing over.
        bool changedBefore;
        bool accepted;
        void (*edit)(TMethodRec&, ExtraSettings&);
        bool taken;
        bool changedAfter;
        bool resetMarkers;
    } cases[] = {
        {"Ок without a change", false, true, [](TMethodRec&, ExtraSettings&) {}, false, false, false},
        {"Ок without a change keeps an unsaved change flagged", true, true, [](TMethodRec&, ExtraSettings&) {},
         false, true, false},
        {"Отмена after a change", false, false, [](TMethodRec& m, ExtraSettings&) { m.Rep = 5; }, false, false,
         false},
        {"Отмена keeps an unsaved change flagged", true, false, [](TMethodRec& m, ExtraSettings&) { m.Rep = 5; },
         false, true, false},
        {"only the washing time", false, true, [](TMethodRec&, ExtraSettings& x) { x.WashTime = 300; }, true, true,
         false},
        {"the accumulation time", false, true, [](TMethodRec& m, ExtraSettings&) { m.Etaps[0].T = 90; }, true,
         true, false},
        {"a pause puts the curves on a time axis", false, true,
         [](TMethodRec& m, ExtraSettings&) {
             // Both the pause and the time-axis flag change here, so the record really differs;
             // this is the only case that expects resetMarkers.
             m.Sweeps[0].Pause = 5;
             m.TimeScale = 1;
         },
         true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh state per case, so no flag or record carries over from the case before.
        MethodState st;
        st.CurMethod = BaseMethod(3, 20);
        SetStage(st.CurMethod, 0, "Накопление", -1.2f, 60);
        SetDppSweep(st.CurMethod, 0, -1.0f, 0.0f, 40, 40);
        st.MethodChanged = c.changedBefore;
        // A copy taken before the session starts, to check that an edit which is not taken leaves
        // CurMethod byte for byte as it was.
        const TMethodRec before = st.CurMethod;
        MethodEditSession session(st);
        TMethodRec edited = session.begin();
        EXPECT_FALSE(st.MethodChanged); // cleared while the editor is open
        EXPECT_TRUE(MethodsEqual(edited, before));
        // The edit works on a copy of the extra settings, so st.Extra stays untouched until finish
        // decides.
        ExtraSettings extra = st.Extra;
        c.edit(edited, extra);
        MethodEditSession::Outcome o = session.finish(c.accepted, edited, extra);
        EXPECT_EQ(o.taken, c.taken);
        EXPECT_EQ(st.MethodChanged, c.changedAfter);
        EXPECT_EQ(o.resetMarkers, c.resetMarkers);
        // When taken, CurMethod must equal the edited record exactly; otherwise it must equal the
        // copy from before begin.
        EXPECT_TRUE(MethodsEqual(st.CurMethod, c.taken ? edited : before));
        // 120 is the washing time of a default-constructed MethodState, which no case changes
        // unless its edit is taken.
        EXPECT_EQ(st.Extra.WashTime, c.taken ? extra.WashTime : 120);
    }
}
