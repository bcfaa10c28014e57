#pragma once
// Method files (".mtd", ".mst"): the raw 672-byte image of the method record.
#include "MethodState.h"
#include "common/FileIO.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace kestro {

// A method file whose fields lie outside the record's ranges (see MethodRecordProblem).
class MethodFileError : public FileError {
public:
    using FileError::FileError;
};

// Reads up to 672 bytes of the file over the given base record (a short file fills only the
// first bytes). Throws FileError when the file cannot be opened and MethodFileError when the
// record read is damaged.
TMethodRec ReadMethodFile(const std::filesystem::path& path, const TMethodRec& base);

// Loads the file into the state: the record, CurMethodFile, LastEtap and the extra settings.
// A file that cannot be opened or holds a damaged record throws before anything changes.
void LoadMethod(MethodState& state, const std::filesystem::path& path);

// The method name stored on saving: the file name without folder, cut to 50 characters, then
// cut at its first ".".
std::string MethodNameFromFileName(const std::filesystem::path& path);

// Saves the current method: MethodName from the file name, ManualFile from the extra settings,
// the 672 bytes written atomically; then MethodChanged is cleared and CurMethodFile set.
// Throws FileError (and leaves the state as it was) when the file cannot be written.
void SaveMethod(MethodState& state, const std::filesystem::path& path);

// A record as read from a method file of that name: throws MethodFileError naming the file and
// the first field outside its range.
void CheckMethodRecord(const TMethodRec& m, const std::filesystem::path& file);

// Writes a record as a method file, unchanged.
void WriteMethodFile(const std::filesystem::path& path, const TMethodRec& m);

} // namespace kestro
