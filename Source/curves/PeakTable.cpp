#include "PeakTable.h"
#include "ChannelSet.h"
#include "common/Cp1251.h"
#include "common/Translate.h"
#include "method/MethodConstants.h"
#include "method/MethodHelpers.h"

#include <algorithm>

namespace kestro {

PeakTableData MakePeakTable(const ChannelSet& set) {
    PeakTableData t;
    const TMethodRec& m = set.method().CurMethod;
    t.kind = set.shownKind;
    t.title = Tr(KindNames[t.kind].data());
    t.shortTitle = t.kind == kStandard ? Tr(QT_TRANSLATE_NOOP("Kestro", "СТАНД"))
                   : t.kind == kAddition ? Tr(QT_TRANSLATE_NOOP("Kestro", "ДОБАВКА"))
                                         : t.title;
    for (int i = 0; i < kElementSlots; ++i) {
        if (m.Elements[i].Name.empty()) continue;
        t.elementSlots.push_back(i);
        // The name is cut to 11 Windows-1251 bytes, one byte per character, before conversion, so
        // the cut never splits a character.
        t.columnTitles.push_back(" " + Cp1251ToUtf8(std::string(m.Elements[i].Name.raw()).substr(0, 11)));
    }
    // Rep is clamped to 0..kRepSlots - 1 so a damaged method cannot address a missing slot. With
    // 0, only the "S" row appears.
    const int rep = std::clamp(m.Rep, 0, kRepSlots - 1);
    auto row = [&](int slot, std::string label) {
        const TCurve& c = set.curve(t.kind, slot);
        PeakTableRow r;
        r.label = std::move(label);
        r.curveTag = c.Tag;
        r.excluded = c.Grayed();
        r.selected = set.Cindex == c.Tag;
        for (int s : t.elementSlots)
            r.cells.push_back(c.Count() > 0 ? FormatCurrent(true, c.Peaks[s].I) : std::string());
        t.rows.push_back(std::move(r));
    };
    for (int r = 1; r <= rep; ++r)
        row(r, std::to_string(r));
    row(0, "S");
    return t;
}

} // namespace kestro
