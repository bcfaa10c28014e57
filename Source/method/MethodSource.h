#pragma once
// A readable INI text of a method: what `kestro method build` reads and `kestro method show`
// prints. Sections [Method], [Element1]..[Element6], [Stage1]..[Stage8], [Sweep1]..[Sweep4].
#include "ExtraSettings.h"
#include "MethodRec.h"
#include "common/IniFile.h"

#include <stdexcept>
#include <string>

namespace kestro {

class MethodSourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct MethodWithSettings {
    TMethodRec method = TMethodRec::zeroed();
    ExtraSettings extra;
};

// Throws MethodSourceError naming the section and key of the first value that is missing,
// unreadable or outside what the instrument accepts.
MethodWithSettings MethodFromSource(const IniFile& source);
IniFile MethodToSource(const TMethodRec& m, const ExtraSettings& extra);
std::string MethodToJson(const TMethodRec& m, const ExtraSettings& extra);

const char* TechniqueCode(int technique); // "DCT".."LV", "?" for other values

} // namespace kestro
