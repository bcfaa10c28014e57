#pragma once
// "SETTINGS.INI": the program settings read at start and written at exit.
#include "common/IniFile.h"
#include "method/MethodState.h"

#include <array>
#include <optional>
#include <string>

namespace kestro {

struct ChartBounds {
    int Left = 0, Width = 0, Top = 0, Height = 0;
};

struct AppSettings {
    std::string Method; // CurMethodFile
    int Warnings = 0;
    bool ToolBarWalls = true; // read only: never written
    int Palette = 0;
    bool Except = false;  // carried through
    int MarkerType = 0;   // carried through
    int IgnorePoints = 0; // read only: never written
    int PBN = -1;         // carried through
    ElectrParams Electr;
    // Bounds of the channel windows at exit; written, never read back.
    std::array<std::optional<ChartBounds>, 3> Charts;
};

inline constexpr const char* kSettingsFileName = "SETTINGS.INI";

AppSettings ReadAppSettings(const IniFile& ini);
// Writes the keys the exit writes. "ToolBarWalls" and "IgnorePoints" are left as they are in the
// file, and so is every key and section we do not own.
void WriteAppSettings(IniFile& ini, const AppSettings& s);

} // namespace kestro
