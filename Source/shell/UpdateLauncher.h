#pragma once
// Starting the updater "Update" of the program folder: "check" at start-up and "update" at exit
// are started and left running; "force" (the menu's manual check) is waited for while the
// workstation's windows keep painting. A missing updater is silent.
#include <filesystem>
#include <string_view>

namespace kestro {

inline constexpr const char* kUpdaterProgram = "Update";

std::filesystem::path UpdaterPath(const std::filesystem::path& progDir);

// Starts the updater with the word as its only parameter, without waiting and without giving a
// working folder. Returns whether it was started; callers ignore the result.
bool StartUpdater(const std::filesystem::path& progDir, std::string_view word);

// Runs the updater with the word, the working folder set to the updater's folder, and returns
// when it has ended. Meanwhile timers and painting go on but user input is held back. Returns
// whether the process could be created.
bool RunUpdaterAndWait(const std::filesystem::path& progDir, std::string_view word);

} // namespace kestro
