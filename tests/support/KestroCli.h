#pragma once
// Runs the built "kestro" command line with its output and errors together, as a user sees them.
// KESTRO_BIN_DIR is defined for every test program.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace kestro::test {

struct CliRun {
    int code;
    std::string out;
};

// A path as one argument of the shell command line.
inline std::string Quote(const std::filesystem::path& p) {
    return "'" + p.string() + "'";
}

// A shell command line, its output and errors together.
inline CliRun Shell(const std::string& command) {
    const std::string cmd = "(" + command + ") 2>&1";
    CliRun r{-1, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        r.out.append(buf, n);
    const int st = pclose(p);
    r.code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// The same, with `watch` shown the output so far each time more of it arrives (the output is
// read as it comes, so a test can act while the command runs).
inline CliRun Shell(const std::string& command, const std::function<void(const std::string&)>& watch) {
    const std::string cmd = "(" + command + ") 2>&1";
    CliRun r{-1, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fileno(p), buf, sizeof buf)) > 0) {
        r.out.append(buf, static_cast<std::size_t>(n));
        watch(r.out);
    }
    const int st = pclose(p);
    r.code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

inline CliRun Kestro(const std::string& args) {
    return Shell(std::string(KESTRO_BIN_DIR) + "/kestro " + args);
}

} // namespace kestro::test
