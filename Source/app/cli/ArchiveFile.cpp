#include "ArchiveFile.h"

#include "common/FileIO.h"

namespace kestro::cli {

void LoadArchiveFile(Experiment& e, const std::string& file, LoadEvaluation eval) {
    constexpr std::size_t kMaxArchive = std::size_t{1} << 30;
    std::string bytes = ReadFileBytes(PathFromUtf8(file), kMaxArchive + 1);
    if (bytes.size() > kMaxArchive) throw ArchiveError(kUnknownArchiveFormat);
    LoadExperiment(e, ReadArchiveBytes(std::move(bytes)), file, eval);
}

} // namespace kestro::cli
