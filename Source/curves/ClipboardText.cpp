/*
 * Turns a channel's curves into spreadsheet text. Each value is formatted to 15 significant digits
 * and followed by a tab, and each row starts or ends with CR.
 */
#include "ClipboardText.h"

#include "common/GeneralFormat.h"
#include "method/MethodConstants.h"

#include <algorithm>

namespace kestro {

std::string SourceCopyText(const ChannelSet& set, Kind kind) {
    std::string out;
    for (double x : set.curve(kind, 1).Plot.x)
        out += FormatGeneral(x, 15) + "\t";
    // Rows stop at the first empty repetition, and the X row always comes from repetition 1.
    for (int r = 1; r < kRepSlots && set.curve(kind, r).Count() > 0; ++r) {
        out += "\r";
        for (double y : set.curve(kind, r).Plot.y)
            out += FormatGeneral(y, 15) + "\t";
    }
    return out;
}

std::string BlankCopyText(const ChannelSet& set) {
    const auto& name = set.method().CurMethod.Elements[0].Name;
    std::string out = name.str();
    // A name of eleven characters (one byte each in the method) ends without a line break.
    if (name.raw().size() != 11) out += "\r";
    const int n = std::min(
        {set.curve(kBlank, 0).Count(), set.curve(kSample, 0).Count(), set.curve(kAddition, 0).Count()});
    for (int i = 0; i < n; ++i) {
        for (int r = 1; r < kRepSlots; ++r) {
            const TCurve& c = set.curve(kAddition, r);
            // Each row holds the addition repetitions of more than three points, in slot order. A
            // repetition that is too short at this index contributes 0.
            if (c.Count() <= 3) continue;
            out += FormatGeneral(c.Plot.has(i) ? c.Plot.y[i] : 0.0, 15);
            if (r != 9) out += "\t";
        }
        out += "\r";
    }
    return out;
}

} // namespace kestro
