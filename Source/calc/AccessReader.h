#pragma once
// Reading a legacy Access "methods.mdb". mdbtools trusts the page structure of the file and can
// crash or run away on a damaged one, so the program never calls it itself: ReadAccessMethods
// (MethodsDatabase.h) runs the helper "kestro-mdb" beside it, which reads the file with
// ReadAccessMethodsInProcess and hands the rows back as the reviewable CSV.
#include "MethodsDatabase.h"

#include <filesystem>
#include <vector>

namespace kestro {

inline constexpr const char* kAccessReaderHelper = "kestro-mdb";

// In this process, through mdbtools (the helper's part). Throws MethodsDbError.
std::vector<RepeatabilityRow> ReadAccessMethodsInProcess(const std::filesystem::path& file);

// The helper's whole work: reads `file` and writes the rows as CSV to standard output (exit code
// 0), or the one-line reason to standard output (exit code 3). mdbtools' own diagnostics, and a
// sanitizer's report in an instrumented build, go to standard error untouched.
int RunAccessReader(int argc, char** argv);
inline constexpr int kAccessReaderRefused = 3;

} // namespace kestro
