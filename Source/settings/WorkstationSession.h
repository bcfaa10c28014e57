#pragma once
// The rules of starting and ending the workstation that do not involve windows: working
// folders, settings, the current method with its fallbacks, and what the exit writes.
#include "AppSettings.h"
#include "ProgramFolder.h"
#include "method/MethodState.h"

#include <string>

namespace kestro {

class WorkstationSession {
public:
    explicit WorkstationSession(ProgramFolder folder) : folder_(std::move(folder)) {}

    // Creation: version text, working folders, "SETTINGS.INI".
    void create();
    // The method to load at start: the default method when "First.dat" exists or when the
    // remembered file does not.
    std::filesystem::path startMethodPath() const;
    // Loads the start method into `method` (shaker levels normalised). Returns false with the
    // reason in `error` when no method file could be read; the method stays zero-filled then.
    bool loadStartMethod(std::string* error = nullptr);
    bool restoreAvailable() const; // "SrcData.$$$" exists

    // The exit: deletes "SrcData.$$$", writes the settings (keeping every key we do not own),
    // deletes "First.dat". Throws FileError when the settings cannot be written.
    void exit();

    const ProgramFolder& folder() const { return folder_; }
    // Why "SETTINGS.INI" could not be read at creation (the defaults are used and the file is left
    // as it is at the exit); empty when it was read or is not there.
    const std::string& settingsProblem() const { return settingsProblem_; }
    AppSettings& settings() { return settings_; }
    const AppSettings& settings() const { return settings_; }
    MethodState& method() { return method_; }
    const MethodState& method() const { return method_; }
    const std::string& versionText() const { return version_; }
    // The maker's web address for the about box: the first line of "site.txt" (installation data).
    std::string siteAddress() const;

private:
    ProgramFolder folder_;
    AppSettings settings_;
    std::string settingsProblem_;
    MethodState method_;
    std::string version_;
};

} // namespace kestro
