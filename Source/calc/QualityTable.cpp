/*
 * Turns the quality worked out in the model into rows of text for the uncertainty panel.
 * QualityRows gives one row per element slot below m.Ne. BudgetRows merges the uncertainty budgets
 * of the three channels for one slot into one row per input. Both only read the model and format
 * numbers, so they can be called again whenever the model changes.
 */
#include "QualityTable.h"

#include "common/GeneralFormat.h"

#include <cmath>

namespace kestro {

std::vector<QualityRow> QualityRows(const CalcDlgModel& m) {
    std::vector<QualityRow> rows;
    for (int j = 0; j < m.Ne; ++j) {
        const ElementQuality& e = m.quality.elements[static_cast<std::size_t>(j)];
        QualityRow r;
        r.element = m.elementName(j);
        r.used = e.used;
        r.belowLoq = e.belowLoq;
        // The result text is chosen in this order: below the LOQ with a known limit, then a result
        // with U, then a bare value, else kNotComputed. For example, belowLoq with loq 0.0012
        // gives "< 0.0012".
        if (e.belowLoq && e.loq)
            r.result = "< " + FormatGeneral(*e.loq, 2);
        else if (e.result)
            r.result = ValueWithUncertainty(e.result->value, e.result->U);
        else if (e.value)
            r.result = FormatGeneral(*e.value, 3);
        else
            r.result = CalcDlgModel::kNotComputed;
        // Only a positive value gives a relative U, so zero never divides. For example, U 0.0041
        // over 0.0503 is 8.15, shown as "8.2".
        if (e.result && e.result->value > 0) r.relative = FormatGeneral(100 * e.result->U / e.result->value, 2);
        if (e.loq) r.loq = FormatGeneral(*e.loq, 2);
        // Without a control value the state stays NotControl. A control value without a recovery
        // is NoResult.
        if (e.control) {
            r.range = FormatGeneral(e.control->low, 4) + ".." + FormatGeneral(e.control->high, 4);
            if (e.recovery) {
                r.recovery = FormatGeneral(e.recovery->percent, 3);
                r.recoveryState = e.recovery->within ? RecoveryState::Within : RecoveryState::Outside;
            } else {
                r.recoveryState = RecoveryState::NoResult;
            }
        }
        rows.push_back(std::move(r));
    }
    return rows;
}

std::vector<BudgetRow> BudgetRows(const CalcDlgModel& m, int slot) {
    std::vector<BudgetRow> rows;
    // A slot outside 0..kPeakSlots-1 returns an empty list instead of indexing past the arrays.
    if (slot < 0 || slot >= kPeakSlots) return rows;
    // The symbols depend on the method: iron always counts as 1, by addition.
    const int method = m.iron ? 1 : m.rgStd.itemIndex;
    for (int c = 0; c < 3; ++c) {
        const auto& u = m.quality.channels[static_cast<std::size_t>(c)][static_cast<std::size_t>(slot)].u;
        // A channel without an uncertainty is skipped, and its share and relativeU cells stay
        // empty.
        if (!u) continue;
        for (const BudgetItem& b : u->budget) {
            BudgetRow* row = nullptr;
            // The search reuses the row an earlier channel made for the same input. Rows therefore
            // keep the order in which inputs first appear over channels A, B and C.
            for (auto& r : rows)
                if (r.input == b.input) row = &r;
            if (!row) {
                rows.push_back({b.input, UncertaintyInputSymbol(b.input, method), {}, {}});
                row = &rows.back();
            }
            row->share[static_cast<std::size_t>(c)] = 100 * b.share;
            // The relative u is left empty for a zero value. fabs keeps it positive for negative
            // values. For example, u 0.02 of value 0.5 gives 4.
            if (b.value != 0) row->relativeU[static_cast<std::size_t>(c)] = 100 * b.u / std::fabs(b.value);
        }
    }
    return rows;
}

} // namespace kestro
