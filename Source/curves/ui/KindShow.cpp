/*
 * Sets which slots of one kind are visible in a ChannelSet, and reads that back for the show
 * actions. ApplyKindShow writes the visibility and background flags and records the kind as
 * set.shownKind. ReadKindShow judges only by slot 0, the mean, and slot 1, which stands for all
 * repetitions.
 */
#include "KindShow.h"
#include "method/MethodHelpers.h"

namespace kestro {

void ApplyKindShow(ChannelSet& set, Kind kind, KindShow show) {
    TCurve& mean = set.curve(kind, 0);
    switch (show) {
    case KindShow::Repetitions:
        for (int r = 1; r < kRepSlots; ++r) {
            set.curve(kind, r).SetVisible(true);
            set.curve(kind, r).SetShowFone(false);
        }
        mean.SetVisible(false);
        mean.SetShowFone(false);
        break;
    case KindShow::Mean:
        for (int r = 1; r < kRepSlots; ++r)
            set.curve(kind, r).SetVisible(false);
        mean.SetVisible(true);
        mean.SetShowFone(!FirstElementIs(set.method().CurMethod, "fe"));
        break;
    case KindShow::Hidden:
    case KindShow::Shown:
        for (int r = 0; r < kRepSlots; ++r)
            set.curve(kind, r).SetVisible(show == KindShow::Shown);
        break;
    }
    set.shownKind = kind;
}

KindShowState ReadKindShow(const ChannelSet& set, Kind kind) {
    KindShowState s;
    s.mean = set.curve(kind, 0).Visible();
    s.repetitions = set.curve(kind, 1).Visible();
    // After Shown, both mean and repetitions read true.
    s.hidden = !s.mean && !s.repetitions;
    return s;
}

} // namespace kestro
