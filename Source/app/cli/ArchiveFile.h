#pragma once
// Reads an archive, backup or restore file named on the command line as opening it in the program
// does, without touching any working folder.
#include "archive/ArchiveStore.h"

#include <string>

namespace kestro::cli {

void LoadArchiveFile(Experiment& e, const std::string& file, LoadEvaluation eval = LoadEvaluation::AsProgram);

} // namespace kestro::cli
