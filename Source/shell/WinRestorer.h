#pragma once
// Window placement kept in the program's ".INI" file, section "WindowsRestorer", with keys
// named after the window class ("TMainForm_Width", ...). This is the file side; the windows
// apply what it returns.
#include "common/IniFile.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace kestro {

enum class WindowState { Normal = 2, Minimized = 1, Maximized = 3 };

struct WindowPlacement {
    int left = 0, top = 0, width = 0, height = 0;
    WindowState state = WindowState::Normal;
    bool operator==(const WindowPlacement&) const = default;
};

// The selection of what is saved; `Default` stands for the object's default selection.
enum WhatSave : unsigned { Default = 1, Size = 2, Location = 4, State = 8 };

class TWinRestorer {
public:
    inline static const std::string kSection = "WindowsRestorer";

    // Throws std::invalid_argument when the default selection itself contains Default.
    TWinRestorer(std::filesystem::path iniFile, unsigned defaultWhat = Size | Location | State);

    const std::filesystem::path& iniFile() const { return iniFile_; }
    unsigned resolve(unsigned what) const { return (what & Default) ? defaultWhat_ : what; }

    // Reads the selected keys with the window's current values as defaults. A stored state other
    // than 1, 2 or 3 leaves the current state.
    WindowPlacement restoreWin(std::string_view className, const WindowPlacement& current,
                               unsigned what) const;
    void saveWin(std::string_view className, const WindowPlacement& p, unsigned what) const;
    // The normal bounds before maximising ("_TopN" ...), only when State is selected.
    void maximizeWin(std::string_view className, const WindowPlacement& current, unsigned what) const;
    WindowPlacement normalizeWin(std::string_view className, const WindowPlacement& current,
                                 unsigned what) const;

    static const char* kDefaultInCreateError;
    static const char* kSaveChildrenNotMdiError;
    static const char* kRestoreChildrenNotMdiError;

    // "<program name>.INI" in the program folder.
    static std::filesystem::path fileFor(const std::filesystem::path& progDir, std::string_view programName);

private:
    std::filesystem::path iniFile_;
    unsigned defaultWhat_;
};

} // namespace kestro
