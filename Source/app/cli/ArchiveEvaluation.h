#pragma once
// Peak tables of archives named on the command line: one archive as text or JSON, several (or a
// folder of them) as JSON Lines. Plain C++: the tool runs this without starting Qt.
#include "CliCommand.h"

#include <iosfwd>

namespace kestro::cli {

// More than one archive, or a folder: the output is JSON Lines.
bool IsEvaluationBatch(const Args& archives);

// Prints the tables and returns the exit code (1 when an archive of a batch could not be read).
// Throws UsageError for a folder without archives, and the error of a single unreadable archive.
int EvaluateArchives(const Args& archives, bool json, bool noTune, std::ostream& out);

} // namespace kestro::cli
