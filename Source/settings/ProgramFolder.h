#pragma once
// The program folder and its working folders. Every working file is relative to it.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kestro {

namespace files {
inline constexpr const char* kTemp = "Temp";
inline constexpr const char* kTempP = "TempP";
inline constexpr const char* kMethods = "Methods";
inline constexpr const char* kArchive = "Archive";
inline constexpr const char* kMuster = "Muster";
inline constexpr const char* kFirstDat = "First.dat";
inline constexpr const char* kSrcData = "SrcData.$$$";
inline constexpr const char* kVersionDat = "version.dat";
inline constexpr const char* kFormParam = "FormParam.ini";
inline constexpr const char* kFRun = "FRun.ini";
inline constexpr const char* kDefaultMethod = "Zn, Cd, Pb, Cu  в воде.mtd";
inline constexpr const char* kVerificationMethod = "Поверка по Cd.mst";
inline constexpr const char* kManual = "Manual Kestro Professional.pdf";
inline constexpr const char* kManualEnglish = "Manual Kestro Professional (English).pdf";
} // namespace files

class ProgramFolder {
public:
    explicit ProgramFolder(std::filesystem::path dir) : dir_(std::move(dir)) {}
    const std::filesystem::path& dir() const { return dir_; }
    std::filesystem::path operator/(std::string_view name) const;

    // Creates "TempP", "Temp", "Methods" and "Archive" when missing, in that order. A folder that
    // cannot be created is not reported here: whoever writes into it reports its own error.
    void createWorkingFolders() const;
    // Deletes every file directly in the named folder (no subfolders), read-only ones included.
    void delTemp(std::string_view folder) const;

    std::filesystem::path defaultMethodPath() const;
    std::filesystem::path verificationMethodPath() const;
    // The first line of "version.dat"; empty when the file is missing.
    std::string versionText() const;

private:
    std::filesystem::path dir_;
};

} // namespace kestro
