#pragma once
// Peak tables of archives named on the command line: one archive as text or JSON, several (or a
// folder of them) as JSON Lines. Plain C++: the tool runs this without starting Qt.
#include "CliCommand.h"

#include <iosfwd>

namespace kestro::cli {

// More than one archive, or a folder: the output is JSON Lines.
bool IsEvaluationBatch(const Args& archives);

// "-j N" or "-jN" taken from the arguments: how many archives of a batch are evaluated at a time;
// without it, one per processor core this process may run on. Throws UsageError for a value
// that is not a whole number from 1 to 256.
unsigned TakeJobsOption(Args& args);

// Prints the tables and returns the exit code (1 when an archive of a batch could not be read).
// A batch evaluates `jobs` archives at a time and prints the lines in the order named; when `out`
// is std::cout each line leaves in one write(), so that lines of several runs into one file
// stay whole. Throws UsageError for a folder without archives, and the error of a single
// unreadable archive.
int EvaluateArchives(const Args& archives, bool json, bool noTune, std::ostream& out, unsigned jobs = 1);

} // namespace kestro::cli
