#pragma once
// Five settings of the current method that are not fields of the record: they travel as a
// blank-separated text inside ManualFile, for example "2 120 2 False 0".
#include "MethodRec.h"

#include <string>
#include <string_view>

namespace kestro {

enum GasModeValue : int { kGasNitrogen = 0, kGasOzone = 1, kGasNone = 2 };

struct ExtraSettings {
    int GasMode = kGasNone;
    int WashTime = 120;
    int WashVibr = 0;
    bool SweepVibrOn = false;
    int SweepVibrLevel = 0;
    bool operator==(const ExtraSettings&) const = default;
};

// The n-th (from 1) word of text; words are separated by one or more blanks. Empty when absent.
std::string GetWord(int n, std::string_view text);

// The text written into ManualFile, cut to 50 characters.
std::string ExtraSettingsText(const ExtraSettings& s);

// Reads the settings back from a method's ManualFile; unreadable words take their defaults
// (WashVibr defaults to the shaker level of stage slot lastEtap - 2).
ExtraSettings ReadExtraSettings(const TMethodRec& m, int lastEtap);

} // namespace kestro
