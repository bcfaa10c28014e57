#include "ArchiveEvaluation.h"

#include "ArchiveFile.h"
#include "archive/ArchiveStore.h"
#include "archive/EvaluationReport.h"
#include "common/FileIO.h"
#include "common/Json.h"
#include "common/OrderedParallel.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <ostream>
#include <thread>

namespace kestro::cli {
namespace {

namespace fs = std::filesystem;

bool HasDatSuffix(const fs::path& p) {
    std::string ext = PathToUtf8(p.extension());
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".dat";
}

// The archives a batch names: files as given, folders by their ".dat" files (regular files only,
// sorted by name, not descending into sub-folders). A folder without archives is an error.
std::vector<std::string> BatchFiles(const Args& args) {
    std::vector<std::string> files;
    for (const auto& a : args) {
        const fs::path p = PathFromUtf8(a);
        std::error_code ec;
        if (!fs::is_directory(p, ec)) {
            files.push_back(a);
            continue;
        }
        std::vector<std::string> inFolder;
        for (const auto& entry : fs::directory_iterator(p, ec)) {
            std::error_code fec;
            if (entry.is_regular_file(fec) && HasDatSuffix(entry.path()))
                inFolder.push_back(PathToUtf8(entry.path()));
        }
        if (ec) throw std::runtime_error(a + ": " + ec.message());
        // A condition of the data, not of the command line: exit code 1.
        if (inFolder.empty()) throw std::runtime_error("no archive (*.dat) in the folder \"" + a + "\"");
        std::sort(inFolder.begin(), inFolder.end());
        files.insert(files.end(), inFolder.begin(), inFolder.end());
    }
    return files;
}

// One archive of a batch as its JSON line: the peak tables, or the error that stopped reading it.
struct BatchLine {
    std::string text;
    bool failed = false;
};

BatchLine EvaluateOne(const std::string& file, bool noTune) {
    try {
        // A pipe or a device would be read until it ends, if ever.
        std::error_code ec;
        const auto st = fs::status(PathFromUtf8(file), ec);
        if (fs::exists(st) && !fs::is_regular_file(st)) throw std::runtime_error("not a regular file");
        MethodState ms;
        Experiment e(ms);
        LoadArchiveFile(e, file, noTune ? LoadEvaluation::StoredWindows : LoadEvaluation::AsProgram);
        return {EvaluationJsonLine(e, {file, !noTune})};
    } catch (const std::exception& ex) {
        return {"{\"archive\": " + JsonString(file) + ", \"error\": " + JsonString(ex.what()) + "}\n", true};
    }
}

// The line to the output. Standard output gets it in one write() (after what the stream holds), so
// that processes writing into one file or pipe do not cut into each other's lines.
void PutLine(std::ostream& out, const std::string& line) {
    if (&out != &std::cout) {
        out << line;
        return;
    }
    std::cout.flush();
    for (std::size_t done = 0; done < line.size();) {
        const ssize_t n = ::write(STDOUT_FILENO, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw std::runtime_error(std::string("standard output: ") + std::strerror(errno));
        done += static_cast<std::size_t>(n);
    }
}

// Many archives in one process: one JSON line per archive, in the order named, `jobs` of them
// evaluated at a time. An archive that cannot be read gives a line with its error and the others
// go on; the exit code is then 1.
int EvaluateBatch(const Args& args, bool noTune, std::ostream& out, unsigned jobs) {
    const std::vector<std::string> files = BatchFiles(args);
    int code = 0;
    RunInOrder<BatchLine>(
        files.size(), jobs, 4 * std::size_t{jobs},
        [&](std::size_t i) { return EvaluateOne(files[i], noTune); },
        [&](BatchLine line) {
            if (line.failed) code = 1;
            PutLine(out, line.text);
        });
    return code;
}

unsigned Cores() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return static_cast<unsigned>(CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

} // namespace

bool IsEvaluationBatch(const Args& archives) {
    std::error_code ec;
    return archives.size() > 1 || (archives.size() == 1 && fs::is_directory(PathFromUtf8(archives[0]), ec));
}

unsigned TakeJobsOption(Args& args) {
    std::optional<std::string> value;
    for (auto it = args.begin(); it != args.end(); ++it) {
        if (*it == "-j") {
            if (it + 1 == args.end()) throw UsageError("-j needs the number of archives at a time");
            value = *(it + 1);
            args.erase(it, it + 2);
            break;
        }
        if (it->rfind("-j", 0) == 0) {
            value = it->substr(it->size() > 2 && (*it)[2] == '=' ? 3 : 2);
            args.erase(it);
            break;
        }
    }
    if (!value) return Cores();
    return static_cast<unsigned>(ParseWholeOption(*value, "-j", 1, 256));
}

int EvaluateArchives(const Args& archives, bool json, bool noTune, std::ostream& out, unsigned jobs) {
    if (IsEvaluationBatch(archives)) return EvaluateBatch(archives, noTune, out, jobs);
    MethodState ms;
    Experiment e(ms);
    LoadArchiveFile(e, archives.at(0), noTune ? LoadEvaluation::StoredWindows : LoadEvaluation::AsProgram);
    ReportInfo info{PathToUtf8(PathFromUtf8(archives[0]).filename()), !noTune};
    PutLine(out, json ? EvaluationJson(e, info) : EvaluationText(e, info));
    return 0;
}

} // namespace kestro::cli
