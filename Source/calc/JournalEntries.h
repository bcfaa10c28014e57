#pragma once
// The rows the results journal receives when the analyst accepts the results: one per element of
// the table, with the channel results, the final result, its uncertainty, the quantification
// limit and the verdicts, as the results dialog shows them at that moment.
#include "CalcDlgModel.h"
#include "quality/ResultsJournal.h"

#include <string>
#include <vector>

namespace kestro {

std::vector<JournalEntry> JournalEntriesOf(const CalcDlgModel& model, const std::string& comment,
                                           const std::string& archive);

} // namespace kestro
