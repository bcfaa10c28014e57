/*
 * Reads and writes window placement in one INI file under one section, with keys made from the
 * class name plus a suffix. Each call loads the file anew, and the writing calls save it back. The
 * `what` mask passes through resolve(), where the Default bit means the selection given at
 * construction. maximizeWin stores the normal bounds under separate "N" keys before a window is
 * maximised, and normalizeWin reads them back, so the two are used in that order.
 */
#include "WinRestorer.h"

#include "common/FileIO.h"
#include "common/Translate.h"

#include <stdexcept>

namespace kestro {

const char* TWinRestorer::kDefaultInCreateError = QT_TRANSLATE_NOOP(
    "Kestro", "Попытка инициализации параметров с позицией окна по умолчанию  с установленным элементом [default]. "
              "Параметры по умолчанию могут содержать только установленные элементы -[size, location, state]. ");
const char* TWinRestorer::kSaveChildrenNotMdiError =
    QT_TRANSLATE_NOOP("Kestro", "Попытка сохранения размеров дочернего окна для не-MDI окна родителя.");
const char* TWinRestorer::kRestoreChildrenNotMdiError =
    QT_TRANSLATE_NOOP("Kestro", "Попытка восстановления размеров дочернего окна для не-MDI окна родителя.");

TWinRestorer::TWinRestorer(std::filesystem::path iniFile, unsigned defaultWhat)
    : iniFile_(std::move(iniFile)), defaultWhat_(defaultWhat) {
    // With Default inside the default selection, resolve() would hand back a mask that still asks
    // for the default, so construction refuses it.
    if (defaultWhat & Default) throw std::invalid_argument(Tr(kDefaultInCreateError));
}

std::filesystem::path TWinRestorer::fileFor(const std::filesystem::path& progDir,
                                            std::string_view programName) {
    // For "KestroPro" this is "<progDir>/KestroPro.INI".
    return progDir / PathFromUtf8(std::string(programName) + ".INI");
}

WindowPlacement TWinRestorer::restoreWin(std::string_view className, const WindowPlacement& current,
                                         unsigned what) const {
    // Default gives the constructor's Size|Location|State, 14; Size|State, 10, passes unchanged.
    what = resolve(what);
    IniFile ini = IniFile::load(iniFile_);
    std::string c(className);
    WindowPlacement p = current;
    if (what & State) {
        // The stored value is read as an int and only 1, 2 and 3 become a state: a stored 0 or 7
        // keeps current.state.
        int s = ini.readInteger(kSection, c + "_WindowState", static_cast<int>(current.state));
        if (s >= 1 && s <= 3) p.state = static_cast<WindowState>(s);
    }
    if (what & Size) {
        // Keys absent from the file read as the window's current values, so a first run changes
        // nothing.
        p.width = ini.readInteger(kSection, c + "_Width", current.width);
        p.height = ini.readInteger(kSection, c + "_Height", current.height);
    }
    if (what & Location) {
        p.top = ini.readInteger(kSection, c + "_Top", current.top);
        p.left = ini.readInteger(kSection, c + "_Left", current.left);
    }
    return p;
}

void TWinRestorer::saveWin(std::string_view className, const WindowPlacement& p, unsigned what) const {
    what = resolve(what);
    IniFile ini = IniFile::load(iniFile_);
    std::string c(className);
    if (what & Size) {
        ini.writeInteger(kSection, c + "_Width", p.width);
        ini.writeInteger(kSection, c + "_Height", p.height);
    }
    if (what & Location) {
        ini.writeInteger(kSection, c + "_Top", p.top);
        ini.writeInteger(kSection, c + "_Left", p.left);
    }
    if (what & State) ini.writeInteger(kSection, c + "_WindowState", static_cast<int>(p.state));
    ini.save(iniFile_);
}

void TWinRestorer::maximizeWin(std::string_view className, const WindowPlacement& current,
                               unsigned what) const {
    // Without State selected the normal bounds are not kept, and normalizeWin then returns the
    // current bounds unchanged.
    if (!(resolve(what) & State)) return;
    IniFile ini = IniFile::load(iniFile_);
    std::string c(className);
    ini.writeInteger(kSection, c + "_TopN", current.top);
    ini.writeInteger(kSection, c + "_LeftN", current.left);
    ini.writeInteger(kSection, c + "_WidthN", current.width);
    ini.writeInteger(kSection, c + "_HeightN", current.height);
    ini.save(iniFile_);
}

WindowPlacement TWinRestorer::normalizeWin(std::string_view className, const WindowPlacement& current,
                                           unsigned what) const {
    if (!(resolve(what) & State)) return current;
    IniFile ini = IniFile::load(iniFile_);
    std::string c(className);
    WindowPlacement p = current;
    // The state is left as passed in; only the four bounds come from the "N" keys.
    p.top = ini.readInteger(kSection, c + "_TopN", current.top);
    p.left = ini.readInteger(kSection, c + "_LeftN", current.left);
    p.width = ini.readInteger(kSection, c + "_WidthN", current.width);
    p.height = ini.readInteger(kSection, c + "_HeightN", current.height);
    return p;
}

} // namespace kestro
