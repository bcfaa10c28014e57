// The helper runner: whatever the child does, the caller gets its output or how it ended, within
// the limits, and never waits for ever.
#include "common/ChildProcess.h"

#include <gtest/gtest.h>

#include <csignal>

using namespace kestro;
using End = ChildResult::End;

TEST(ChildProcess, EveryEndOfAChildIsReported) {
    ChildLimits quick;
    // Half a second ends every looping or sleeping script as TimedOut, so no case holds the test
    // for 30 seconds or for ever.
    quick.wallTime = std::chrono::milliseconds(500);
    quick.maxOutputBytes = 1 << 20;
    quick.memoryBytes = std::size_t{256} << 20;
    struct Case {
        const char* what;
        std::string script;
        End end;
        int codeOrSignal = 0;
        const char* out = "";
        const char* err = "";
    } cases[] = {
        {"prints and succeeds", "printf 'a,b\\n1,2\\n'", End::Exited, 0, "a,b\n1,2\n"},
        {"refuses with a reason", "printf 'no table'; echo 'diagnostics' >&2; exit 3", End::Exited, 3, "no table",
         "diagnostics\n"},
        {"crashes", "echo 'report' >&2; kill -SEGV $$", End::Signalled, SIGSEGV, "", "report\n"},
        {"aborts", "kill -ABRT $$", End::Signalled, SIGABRT},
        {"never ends", "while :; do :; done", End::TimedOut},
        {"sleeps", "sleep 30", End::TimedOut},
        {"closes its output and goes on", "exec >&- 2>&-; sleep 30", End::TimedOut},
        {"writes without end", "yes", End::OutputTooLarge},
        {"reads its input", "cat; printf done", End::Exited, 0, "done"},
    };
    for (const auto& c : cases) {
        // kill with $$ signals the shell itself, which is why the crash and abort cases end as
        // Signalled with exactly that signal.
        const ChildResult r = RunChild("/bin/sh", {"-c", c.script}, quick);
        EXPECT_EQ(r.end, c.end) << c.what << ": " << r.howItEnded();
        if (c.end == End::Exited) {
            EXPECT_EQ(r.exitCode, c.codeOrSignal) << c.what;
        }
        if (c.end == End::Signalled) {
            EXPECT_EQ(r.signal, c.codeOrSignal) << c.what;
        }
        // Output is compared only for children that ended on their own; what a timed-out or
        // overflowing child wrote is not fixed by the test.
        if (c.end == End::Exited || c.end == End::Signalled) {
            EXPECT_EQ(r.out, c.out) << c.what;
            EXPECT_EQ(r.err, c.err) << c.what;
        }
        // succeeded() holds only for an exit with code 0, so a refusal with code 3 and any signal
        // count as failures.
        EXPECT_EQ(r.succeeded(), c.end == End::Exited && c.codeOrSignal == 0) << c.what;
        EXPECT_FALSE(r.howItEnded().empty());
    }
    // A child that writes without end still yields at most maxOutputBytes of kept output.
    EXPECT_LE(RunChild("/bin/sh", {"-c", "yes"}, quick).out.size(), quick.maxOutputBytes);

    // A program that cannot be started gives NotStarted, and its description must name the path.
    const ChildResult missing = RunChild("/no/such/helper", {});
    EXPECT_EQ(missing.end, End::NotStarted);
    EXPECT_NE(missing.howItEnded().find("/no/such/helper"), std::string::npos) << missing.howItEnded();

    // The environment given is the child's, on top of ours.
    const ChildResult env = RunChild("/bin/sh", {"-c", "printf \"$KESTRO_X\""}, quick, {"KESTRO_X=given"});
    // The shell expands the variable, so "given" in the output shows the entry reached the child's
    // environment.
    EXPECT_EQ(env.out, "given");
}
