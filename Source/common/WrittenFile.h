#pragma once
// Files that a library writes for us (a PDF from Qt's printer, a PNG from an image) and that say
// nothing when the disk fills up: they go to a temporary file beside the target, are checked to be
// whole, and only then replace the target. On any failure the old file stays as it was.
#include <filesystem>
#include <optional>
#include <string>

namespace kestro {

enum class WrittenFormat { Pdf, Png };

// A new temporary name beside `target`, "<name>.tmpNNNNNN" like WriteFileAtomically's (so an
// interrupted write's leftover is recognised and cleaned); the file is not created.
std::filesystem::path TemporaryBeside(const std::filesystem::path& target);

// Why the file is not a whole file of the format ("it is empty", "it ends before its end
// marker: the disk may be full"), or nothing when it is whole.
std::optional<std::string> IncompleteFileReason(const std::filesystem::path& file, WrittenFormat format);

// Checks `written`, makes sure it is on the disk, and renames it to `target`. On failure removes
// `written` and throws FileError naming `target` and why; `target` stays as it was.
void CommitWrittenFile(const std::filesystem::path& written, const std::filesystem::path& target,
                       WrittenFormat format);

} // namespace kestro
