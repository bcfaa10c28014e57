// A legacy Access "methods.mdb" is read by the helper "kestro-mdb" in a process of its own, with
// limits: whatever mdbtools does with a damaged file (crash, endless loop, huge allocation), the
// caller gets the rows or one line saying why not.
#include "AccessReader.h"
#include "MethodsDatabase.h"
#include "common/ChildProcess.h"
#include "common/FileIO.h"

#include <cstdio>
#include <cstdlib>

namespace kestro {
namespace {

std::string FirstLine(const std::string& text) {
    std::string line = text.substr(0, text.find('\n'));
    while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    return line;
}

// A crashed helper's standard error may hold a sanitizer's report (an instrumented build, the
// fuzzer): it is passed on whole, so that it is seen.
void PassOnDiagnostics(const ChildResult& r) {
    if (r.err.empty()) return;
    std::fflush(stdout);
    std::fwrite(r.err.data(), 1, r.err.size(), stderr);
    std::fflush(stderr);
}

} // namespace

std::vector<RepeatabilityRow> ReadAccessMethods(const std::filesystem::path& file) {
    const std::string where = PathToUtf8(file) + ": ";
    const std::filesystem::path helper = HelperBesideThisProgram(kAccessReaderHelper);
    // A crash is the expected end of a reader of a damaged file, not a sanitizer finding: an
    // instrumented helper dies of the signal like any other, and what a one-shot process leaves
    // unfreed at its end is no leak; memory errors are still reported.
    const ChildResult r = RunChild(helper, {PathToUtf8(std::filesystem::absolute(file))}, ChildLimits{},
                                   {"ASAN_OPTIONS=" + [] {
                                        const char* own = std::getenv("ASAN_OPTIONS");
                                        return std::string(own ? own : "") + (own && *own ? ":" : "") +
                                               "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_abort=0:detect_leaks=0";
                                    }()});
    if (r.succeeded()) {
        try {
            return ParseMethodsCsv(r.out);
        } catch (const MethodsDbError& e) {
            throw MethodsDbError(where + "the Access reader returned an unusable table: " + e.what());
        }
    }
    if (r.end == ChildResult::End::Exited && r.exitCode == kAccessReaderRefused && !r.out.empty()) {
        const std::string diagnostics = FirstLine(r.err);
        throw MethodsDbError(FirstLine(r.out) + (diagnostics.empty() ? "" : " (mdbtools: " + diagnostics + ")"));
    }
    if (r.end == ChildResult::End::NotStarted)
        throw MethodsDbError(where + "cannot read an Access database: its reader " + kAccessReaderHelper + " " +
                             r.howItEnded());
    PassOnDiagnostics(r);
    throw MethodsDbError(where + "a damaged Access database: its reader (mdbtools) " + r.howItEnded());
}

} // namespace kestro
