#include "ArchiveEvaluation.h"

#include "ArchiveFile.h"
#include "archive/ArchiveStore.h"
#include "archive/EvaluationReport.h"
#include "common/FileIO.h"
#include "common/Json.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <ostream>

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

// Many archives in one process: one JSON line per archive, in the order named. An archive that
// cannot be read gives a line with its error and the others go on; the exit code is then 1.
int EvaluateBatch(const Args& args, bool noTune, std::ostream& out) {
    int code = 0;
    for (const auto& file : BatchFiles(args)) {
        try {
            // A pipe or a device would be read until it ends, if ever.
            std::error_code ec;
            const auto st = fs::status(PathFromUtf8(file), ec);
            if (fs::exists(st) && !fs::is_regular_file(st)) throw std::runtime_error("not a regular file");
            MethodState ms;
            Experiment e(ms);
            LoadArchiveFile(e, file, noTune ? LoadEvaluation::StoredWindows : LoadEvaluation::AsProgram);
            out << EvaluationJsonLine(e, {file, !noTune});
        } catch (const std::exception& ex) {
            out << "{\"archive\": " << JsonString(file) << ", \"error\": " << JsonString(ex.what()) << "}\n";
            code = 1;
        }
    }
    return code;
}

} // namespace

bool IsEvaluationBatch(const Args& archives) {
    std::error_code ec;
    return archives.size() > 1 || (archives.size() == 1 && fs::is_directory(PathFromUtf8(archives[0]), ec));
}

int EvaluateArchives(const Args& archives, bool json, bool noTune, std::ostream& out) {
    if (IsEvaluationBatch(archives)) return EvaluateBatch(archives, noTune, out);
    MethodState ms;
    Experiment e(ms);
    LoadArchiveFile(e, archives.at(0), noTune ? LoadEvaluation::StoredWindows : LoadEvaluation::AsProgram);
    ReportInfo info{PathToUtf8(PathFromUtf8(archives[0]).filename()), !noTune};
    out << (json ? EvaluationJson(e, info) : EvaluationText(e, info));
    return 0;
}

} // namespace kestro::cli
