#pragma once
// The experiment data stream: the signature, then the comment (tag 2), the method (tag 3) and
// one record per channel (tag 1) holding the channel's chart stream. It is the main member of an
// archive and the whole content of the backup "Temp.dat" and the restore file.
#include "Experiment.h"
#include "common/Translate.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace kestro {

// A file that is not an experiment archive, or one that is damaged; the message is for the
// analyst. Reading never changes the experiment when it throws.
class ArchiveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* kUnknownArchiveFormat = QT_TRANSLATE_NOOP("Kestro", "Неизвестный формат файла архива!");
constexpr std::size_t kSignatureSize = 22;

// The signatures as Windows-1251 bytes.
const std::string& CurrentSignature();
const std::string& OlderSignature();
// 0 current, 1 older, -1 neither (also for fewer than 22 bytes).
int SignatureFormat(std::string_view bytes);

std::size_t GetArchiveSize(const Experiment& e);
std::string WriteExperimentStream(const Experiment& e);

// Reads a data stream into `e` (normally a fresh experiment used for staging). Throws
// ArchiveError for an unknown signature and FormatError for a record cut short.
void ReadExperimentStream(Experiment& e, std::string_view bytes, const std::string& archivePath,
                          LoadEvaluation eval = LoadEvaluation::AsProgram);

} // namespace kestro
