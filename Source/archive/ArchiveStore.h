#pragma once
// Saving and opening experiments: archive containers (the data stream plus the members
// "data2.dat", "data3.dat" and "IfParam.dat", zlib level 9), the backup "Temp.dat" and the
// restore file "SrcData.$$$". Every file is written to a temporary file and renamed into place;
// a file that cannot be read leaves the experiment as it was.
#include "ArchiveContainer.h"
#include "ExperimentStream.h"
#include "settings/ProgramFolder.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kestro {

inline constexpr const char* kData1 = "data1.dat";
inline constexpr const char* kData2 = "data2.dat";
inline constexpr const char* kData3 = "data3.dat";
inline constexpr const char* kIfParam = "IfParam.dat";
inline constexpr const char* kBackupName = "Temp.dat";

// The members besides the data stream.
std::string WritePeakWindows(const Experiment& e);       // data2.dat
std::string WriteBlankAsSampleFlag(const Experiment& e); // data3.dat
std::string WriteConditions(const Conditions& c);        // IfParam.dat

// What a file holds: a data stream of its own (backup, restore file) or a container.
struct ArchiveContents {
    bool container = false;
    std::string stream;                 // the data stream of a file that is one (backup, restore file)
    std::vector<ArchiveMember> members; // container members (all of them, data1 included)
    int skippedMembers = 0;
    const ArchiveMember* member(std::string_view name) const; // top level, any letter case
    // The data stream: the file itself, or the container's "data1.dat".
    std::string_view dataStream() const;
};

// The bytes of an archive, backup or restore file: regular files of at most kMaxExperimentBytes;
// anything else throws FileError.
std::string ReadArchiveFile(const std::filesystem::path& path);

// Throws ArchiveError when the bytes are neither a data stream nor a container with a data stream.
ArchiveContents ReadArchiveBytes(std::string bytes);

// Reads the contents into a fresh experiment sharing nothing with `target`, then takes it over:
// on any error `target` is unchanged. Applies the members as the program does (peak windows and
// mean curves, "Фон как Проба", conditions).
void LoadExperiment(Experiment& target, const ArchiveContents& contents, const std::string& archivePath,
                    LoadEvaluation eval = LoadEvaluation::AsProgram);

// SaveToArchive: with rez the data stream alone goes to `path`; otherwise "Temp\data1.dat" and
// the other members are written and the "Temp" folder is packed into the archive at `path`.
void SaveToArchive(Experiment& e, const ProgramFolder& pf, const std::filesystem::path& path, bool rez);

// LoadFromArchive: an archive, a backup or a restore file. The members of a container are put
// into "Temp" (after the folder was emptied) once the experiment has been read.
void LoadFromArchive(Experiment& e, const ProgramFolder& pf, const std::filesystem::path& path,
                     LoadEvaluation eval = LoadEvaluation::AsProgram);

// Deletes "data4.dat" .. "data1.dat" from "Temp" (before saving and opening through the menu).
void DeleteDataMembers(const ProgramFolder& pf);

} // namespace kestro
