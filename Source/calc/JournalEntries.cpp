/*
 * Builds one journal row per element slot 0..Ne-1 of the results model. The comment, object,
 * method and archive are copied into every row. The element's values come from its quality record,
 * its channel results and its repeatability verdict.
 */
#include "JournalEntries.h"

namespace kestro {

std::vector<JournalEntry> JournalEntriesOf(const CalcDlgModel& m, const std::string& comment,
                                           const std::string& archive) {
    std::vector<JournalEntry> out;
    for (int j = 0; j < m.Ne; ++j) {
        const auto slot = static_cast<std::size_t>(j);
        const ElementQuality& q = m.quality.elements[slot];
        JournalEntry e;
        e.comment = comment;
        e.object = m.objectText();
        e.method = m.methodName();
        e.archive = archive;
        e.element = m.elementName(j);
        e.unit = m.dim;
        for (std::size_t c = 0; c < 3; ++c)
            if (m.ResC[c + 1][slot] > 0) e.channels[c] = m.ResC[c + 1][slot];
        e.used = q.used;
        e.result = q.value;
        // U, recovery and its within flag are set only when the quality record holds a result or a
        // recovery; otherwise the entry keeps its defaults.
        if (q.result) e.U = q.result->U;
        e.LOQ = q.loq;
        e.belowLoq = q.belowLoq;
        e.repeatability = RepeatabilityVerdictKey(m.verdict[slot]);
        if (q.recovery) {
            e.recovery = q.recovery->percent;
            e.recoveryWithin = q.recovery->within;
        }
        out.push_back(std::move(e));
    }
    return out;
}

} // namespace kestro
