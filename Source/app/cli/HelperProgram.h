#pragma once
// The helpers installed beside the kestro tool (kestro-commands, kestro-instrument, kestro-print)
// carry out the commands that need libraries the program starting them does not load.
#include <string>
#include <vector>

namespace kestro::cli {

// Runs `program` from the tool's own folder in place of this process, with these arguments: the
// output and the exit code are the helper's. Throws when it cannot be started.
[[noreturn]] void ExecHelper(const char* program, const std::vector<std::string>& args);

} // namespace kestro::cli
