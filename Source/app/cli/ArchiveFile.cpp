/*
 * Loads the named file's archive bytes into an experiment, keeping the file name and the
 * evaluation choice.
 */
#include "ArchiveFile.h"

#include "common/FileIO.h"

namespace kestro::cli {

void LoadArchiveFile(Experiment& e, const std::string& file, LoadEvaluation eval) {
    LoadExperiment(e, ReadArchiveBytes(ReadArchiveFile(PathFromUtf8(file))), file, eval);
}

} // namespace kestro::cli
