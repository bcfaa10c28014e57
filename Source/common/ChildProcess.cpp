/*
 * Starts a helper with fork and execve and feeds its standard output and error back through two
 * close-on-exec pipes; the child applies its CPU, address-space and core limits before the exec.
 * RunChild prepares argv and the environment, forks, then polls both pipes until they close, the
 * wall deadline passes or standard output overflows its cap, and it kills the child in the last
 * two cases. It then reaps the child and turns the wait status into a ChildResult, reading exit
 * code 127 with no output as a failed start.
 */
#include "ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

#if defined(__SANITIZE_ADDRESS__)
#define KESTRO_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTRO_UNDER_ASAN 1
#endif
#endif

namespace kestro {
namespace {

// Sets fd to -1 after closing, so a second call, and the read loop's fds[k] >= 0 tests, see it as
// gone.
void CloseFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// Our environment with `extra` added; an entry of the same name is replaced.
std::vector<std::string> Environment(const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    // Example: with extra {"LANG=C"} an inherited LANG entry is dropped here and LANG=C is
    // appended after the loop; two extras with one name both go in.
    for (char** e = environ; e && *e; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const auto& x : extra)
            replaced = replaced || x.substr(0, x.find('=')) == name;
        if (!replaced) env.push_back(entry);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

// In the child between fork and exec: only calls that are safe there.
[[noreturn]] void ExecChild(const char* program, char* const* argv, char* const* envp, int outFd, int errFd,
                            const ChildLimits& limits) {
    // Any failure to set up the three standard descriptors exits with 127, the code that RunChild
    // reads as a failed start when nothing was printed.
    const int in = ::open("/dev/null", O_RDONLY);
    if (in < 0 || ::dup2(in, STDIN_FILENO) < 0 || ::dup2(outFd, STDOUT_FILENO) < 0 ||
        ::dup2(errFd, STDERR_FILENO) < 0)
        ::_exit(127);
    // The soft limit at cpuSeconds brings SIGXCPU; the hard limit one second later kills outright
    // if the child ignores that signal.
    rlimit cpu{static_cast<rlim_t>(limits.cpuSeconds), static_cast<rlim_t>(limits.cpuSeconds) + 1};
    ::setrlimit(RLIMIT_CPU, &cpu);
#ifndef KESTRO_UNDER_ASAN
    // AddressSanitizer reserves terabytes of address space for its shadow: a limit on it would
    // stop an instrumented helper before it starts.
    rlimit mem{static_cast<rlim_t>(limits.memoryBytes), static_cast<rlim_t>(limits.memoryBytes)};
    ::setrlimit(RLIMIT_AS, &mem);
#endif
    rlimit core{0, 0}; // a crash of a reader of damaged files is expected; no core files left about
    ::setrlimit(RLIMIT_CORE, &core);
    // Starts at 3 so the standard descriptors just set up stay open; dup2 has already cleared
    // close-on-exec on them.
    for (int fd = 3; fd < 1024; ++fd)
        ::close(fd); // descriptors of ours that were not marked close-on-exec
    ::execve(program, argv, envp);
    ::_exit(127);
}

} // namespace

std::string ChildResult::howItEnded() const {
    switch (end) {
    case End::Exited:
        return "ended with exit code " + std::to_string(exitCode);
    case End::Signalled: {
        const char* name = ::strsignal(signal);
        return "stopped by signal " + std::to_string(signal) + (name ? std::string(" (") + name + ")" : "");
    }
    case End::TimedOut:
        return "took too long and was stopped";
    case End::OutputTooLarge:
        return "wrote too much and was stopped";
    case End::NotStarted:
        return "could not be started: " + startError;
    }
    return {};
}

ChildResult RunChild(const std::filesystem::path& program, const std::vector<std::string>& args,
                     const ChildLimits& limits, const std::vector<std::string>& environment) {
    ChildResult r;
    // Checking executability first gives a precise reason without forking; a later execve failure
    // shows only as exit 127.
    if (::access(program.c_str(), X_OK) != 0) {
        r.startError = program.string() + ": " + std::strerror(errno);
        return r;
    }
    // Everything the child needs is made before fork: after it only async-signal-safe calls.
    const std::string programText = program.string();
    std::vector<std::string> argText{program.filename().string()};
    argText.insert(argText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argText)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envText = Environment(environment);
    std::vector<char*> envp;
    for (auto& e : envText)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    int outPipe[2], errPipe[2];
    if (::pipe2(outPipe, O_CLOEXEC) != 0) {
        r.startError = std::strerror(errno);
        return r;
    }
    if (::pipe2(errPipe, O_CLOEXEC) != 0) {
        r.startError = std::strerror(errno);
        ::close(outPipe[0]);
        ::close(outPipe[1]);
        return r;
    }
    const pid_t pid = ::fork();
    if (pid == 0) ExecChild(programText.c_str(), argv.data(), envp.data(), outPipe[1], errPipe[1], limits);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    // With the parent's write ends closed, read returns 0 only once the child's side has closed
    // them, which is how the loop sees the end of output.
    int fds[2] = {outPipe[0], errPipe[0]};
    if (pid < 0) {
        r.startError = std::strerror(errno);
        CloseFd(fds[0]);
        CloseFd(fds[1]);
        return r;
    }

    const auto deadline = std::chrono::steady_clock::now() + limits.wallTime;
    ChildResult::End stoppedFor = ChildResult::End::Exited;
    char buf[65536];
    while ((fds[0] >= 0 || fds[1] >= 0) && stoppedFor == ChildResult::End::Exited) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            stoppedFor = ChildResult::End::TimedOut;
            break;
        }
        pollfd p[2] = {{fds[0], POLLIN, 0}, {fds[1], POLLIN, 0}};
        // Waits at most one second at a time so the deadline is rechecked even while the child
        // prints nothing; an error other than EINTR is treated as a timeout.
        const int n = ::poll(p, 2, static_cast<int>(std::min<long long>(left.count(), 1000)));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            stoppedFor = ChildResult::End::TimedOut;
            break;
        }
        for (int k = 0; k < 2; ++k) {
            if (fds[k] < 0 || !(p[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t got = ::read(fds[k], buf, sizeof buf);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) {
                CloseFd(fds[k]);
                continue;
            }
            std::string& into = k == 0 ? r.out : r.err;
            const std::size_t cap = k == 0 ? limits.maxOutputBytes : limits.maxErrorBytes;
            // Keeps only what fits under the cap. Example: cap 100, 95 kept, 20 read gives keep =
            // min(20, 100 - 95) = 5. Excess on standard output stops the child; excess on standard
            // error is dropped and the child runs on.
            const std::size_t keep = std::min<std::size_t>(static_cast<std::size_t>(got), cap - std::min(cap, into.size()));
            into.append(buf, keep);
            if (k == 0 && static_cast<std::size_t>(got) > keep) stoppedFor = ChildResult::End::OutputTooLarge;
        }
    }
    if (stoppedFor != ChildResult::End::Exited) ::kill(pid, SIGKILL);
    CloseFd(fds[0]);
    CloseFd(fds[1]);
    // A child that closed its output may still run: it gets the rest of its time, no more.
    int status = 0;
    for (;;) {
        // After a normal end of output the wait is non-blocking and is repeated every 2 ms until
        // the deadline, then comes SIGKILL and a blocking wait; a child already killed is waited
        // for directly.
        const pid_t w = ::waitpid(pid, &status, stoppedFor == ChildResult::End::Exited ? WNOHANG : 0);
        if (w == pid || (w < 0 && errno != EINTR)) break;
        if (w == 0 && std::chrono::steady_clock::now() >= deadline) {
            stoppedFor = ChildResult::End::TimedOut;
            ::kill(pid, SIGKILL);
        } else if (w == 0) {
            ::usleep(2000);
        }
    }
    // A stop reason of ours outranks the wait status, which then only reflects our SIGKILL.
    if (stoppedFor != ChildResult::End::Exited) {
        r.end = stoppedFor;
    } else if (WIFSIGNALED(status)) {
        r.end = ChildResult::End::Signalled;
        r.signal = WTERMSIG(status);
        // The CPU limit ends a child with SIGXCPU (or SIGKILL past its hard limit): that is time.
        if (r.signal == SIGXCPU) r.end = ChildResult::End::TimedOut;
    } else {
        r.end = ChildResult::End::Exited;
        r.exitCode = WEXITSTATUS(status);
        // 127 is both ExecChild's failure code and a possible real exit code; only with nothing
        // printed on either stream is it read as a failed start.
        if (r.exitCode == 127 && r.out.empty() && r.err.empty()) {
            r.end = ChildResult::End::NotStarted;
            r.startError = programText + ": cannot be run";
        }
    }
    return r;
}

std::filesystem::path HelperBesideThisProgram(const std::string& name) {
    std::error_code ec;
    // If /proc/self/exe cannot be read, the name is looked up in the current folder.
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (ec ? std::filesystem::path(".") : self.parent_path()) / name;
}

} // namespace kestro
