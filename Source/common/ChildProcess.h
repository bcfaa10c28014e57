#pragma once
// Runs a helper program as a separate process with limits on its time, memory and output, and
// collects what it printed. A reader of outside bytes that relies on a library we cannot make
// safe (one that may crash or loop on a damaged file) runs there: whatever the helper does, the
// caller gets its output or a reason, never a crash or a hang.
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace kestro {

struct ChildLimits {
    std::chrono::milliseconds wallTime{std::chrono::seconds(20)};
    int cpuSeconds = 20;
    std::size_t memoryBytes = std::size_t{1} << 30; // address space; not applied under AddressSanitizer
    std::size_t maxOutputBytes = std::size_t{16} << 20; // standard output kept; more ends the child
    std::size_t maxErrorBytes = std::size_t{256} << 10; // standard error kept
};

struct ChildResult {
    enum class End { Exited, Signalled, TimedOut, OutputTooLarge, NotStarted };
    End end = End::NotStarted;
    int exitCode = -1; // when Exited
    int signal = 0;    // when Signalled
    std::string out;   // standard output
    std::string err;   // standard error
    std::string startError; // when NotStarted: why

    bool succeeded() const { return end == End::Exited && exitCode == 0; }
    // "stopped by signal 11 (Segmentation fault)", "took longer than 20 s", ...: how it ended,
    // for a message, when it did not exit by itself.
    std::string howItEnded() const;
};

// Runs `program` with `args` (no shell), standard input from /dev/null. Never throws for the
// child's behaviour; `environment` entries "NAME=value" are added to (or replace in) ours.
ChildResult RunChild(const std::filesystem::path& program, const std::vector<std::string>& args,
                     const ChildLimits& limits = {}, const std::vector<std::string>& environment = {});

// A helper installed beside the running program (the folder of /proc/self/exe).
std::filesystem::path HelperBesideThisProgram(const std::string& name);

} // namespace kestro
