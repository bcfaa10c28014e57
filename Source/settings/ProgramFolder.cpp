/*
 * Resolves names inside the program folder and keeps its working folders. Every path built here
 * goes through operator/, which converts the UTF-8 name before joining it to the folder.
 */
#include "ProgramFolder.h"

#include "common/FileIO.h"

namespace kestro {

namespace fs = std::filesystem;

fs::path ProgramFolder::operator/(std::string_view name) const {
    // The name is converted from UTF-8, so names such as the Cyrillic default method file reach
    // the filesystem as written.
    return dir_ / PathFromUtf8(name);
}

void ProgramFolder::createWorkingFolders() const {
    for (const char* name : {files::kTempP, files::kTemp, files::kMethods, files::kArchive}) {
        // A fresh error code for each folder means one failure does not stop the rest from being
        // created.
        std::error_code ec;
        fs::create_directories(*this / name, ec);
    }
}

void ProgramFolder::delTemp(std::string_view folder) const {
    std::error_code ec;
    // A missing or unreadable folder sets ec and leaves the loop empty, so nothing is deleted and
    // nothing is thrown.
    for (const auto& entry : fs::directory_iterator(*this / folder, ec)) {
        std::error_code e2;
        if (!entry.is_regular_file(e2) && !entry.is_symlink(e2)) continue;
        // Owner write permission is added first so that read-only files can be removed too.
        fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add, e2);
        fs::remove(entry.path(), e2);
    }
}

fs::path ProgramFolder::defaultMethodPath() const {
    return *this / files::kMethods / files::kDefaultMethod;
}

fs::path ProgramFolder::verificationMethodPath() const {
    return *this / files::kMethods / files::kVerificationMethod;
}

std::string ProgramFolder::versionText() const {
    auto data = TryReadFileBytes(*this / files::kVersionDat, 4096);
    if (!data) return {};
    // The line ends at the first CR or LF; with neither, the whole text read (at most 4096 bytes)
    // is returned.
    std::string line = data->substr(0, data->find_first_of("\r\n"));
    return line;
}

} // namespace kestro
