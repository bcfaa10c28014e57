/*
 * Holds the program folder, the settings and the method state for one session, from start to exit.
 * create must run first: it reads the version, makes the working folders, removes stale
 * temporaries and loads the settings into the method state. loadStartMethod picks and loads the
 * method to open at start. exit copies the method state back into the settings and writes them
 * only when the file could be read.
 */
#include "WorkstationSession.h"

#include "common/FileIO.h"
#include "method/MethodFile.h"

namespace kestro {

namespace fs = std::filesystem;

void WorkstationSession::create() {
    version_ = folder_.versionText();
    folder_.createWorkingFolders();
    // Temporary files that a save interrupted by a kill left beside its target.
    for (const char* sub :
         {".", files::kArchive, files::kTemp, files::kTempP, files::kMethods, files::kMuster})
        RemoveStaleTemporaries(folder_ / sub);
    // A load problem goes into settingsProblem_; the settings then fall back to the read defaults
    // for every missing key.
    settings_ = ReadAppSettings(IniFile::load(folder_ / kSettingsFileName, settingsProblem_));
    method_.CurMethodFile = settings_.Method;
    method_.Electr = settings_.Electr;
}

fs::path WorkstationSession::startMethodPath() const {
    std::error_code ec;
    // While "First.dat" exists the default method is used whatever the settings name.
    if (fs::exists(folder_ / files::kFirstDat, ec)) return folder_.defaultMethodPath();
    if (method_.CurMethodFile.empty() || !fs::is_regular_file(PathFromUtf8(method_.CurMethodFile), ec))
        return folder_.defaultMethodPath();
    return PathFromUtf8(method_.CurMethodFile);
}

bool WorkstationSession::loadStartMethod(std::string* error) {
    fs::path path = startMethodPath();
    // The chosen path is recorded before loading, so after a failed load CurMethodFile still names
    // the file that was tried, and exit stores that path.
    method_.CurMethodFile = PathToUtf8(path);
    try {
        LoadMethod(method_, path);
    } catch (const FileError& e) {
        if (error) *error = e.what();
        return false;
    }
    // The vibration levels are normalised only after a successful load.
    method_.normaliseVibrLevels();
    return true;
}

std::string WorkstationSession::siteAddress() const {
    // Only the first line is used, read from at most 1024 bytes of "site.txt"; a missing file
    // gives an empty text.
    auto data = TryReadFileBytes(folder_ / "site.txt", 1024);
    if (!data) return {};
    return data->substr(0, data->find_first_of("\r\n"));
}

bool WorkstationSession::restoreAvailable() const {
    std::error_code ec;
    return fs::exists(folder_ / files::kSrcData, ec);
}

void WorkstationSession::exit() {
    std::error_code ec;
    // The backup is removed at a normal exit, so restoreAvailable is false at the next start.
    fs::remove(folder_ / files::kSrcData, ec);
    settings_.Method = method_.CurMethodFile;
    settings_.Electr = method_.Electr;
    // A settings file that cannot be read (UTF-16, binary, a folder...) is the user's: it is not
    // replaced by one holding only our defaults.
    std::string problem;
    IniFile ini = IniFile::load(folder_ / kSettingsFileName, problem);
    if (problem.empty()) {
        WriteAppSettings(ini, settings_);
        ini.save(folder_ / kSettingsFileName);
    }
    // "First.dat" is removed last, so only the session in which it exists starts with the default
    // method.
    fs::remove(folder_ / files::kFirstDat, ec);
}

} // namespace kestro
