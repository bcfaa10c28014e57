/*
 * Reads, checks, loads and saves method files as the raw record image. Loading reads over a base
 * record and checks every range before touching the state. Saving stamps the name and
 * extra-settings text into a copy and updates the state only after the atomic write has succeeded.
 */
#include "MethodFile.h"

#include "MethodCheck.h"

namespace kestro {

TMethodRec ReadMethodFile(const std::filesystem::path& path, const TMethodRec& base) {
    // A file shorter than the record leaves the remaining bytes as they are in base.
    TMethodRec m = TMethodRec::fromBytes(ReadFileBytes(path, TMethodRec::kSize), base);
    CheckMethodRecord(m, path);
    return m;
}

void CheckMethodRecord(const TMethodRec& m, const std::filesystem::path& file) {
    if (std::string problem = MethodRecordProblem(m); !problem.empty())
        throw MethodFileError("Method file \"" + PathToUtf8(file) + "\" is damaged: " + problem);
}

void LoadMethod(MethodState& state, const std::filesystem::path& path) {
    // Reading and checking come first, so a throw here leaves CurMethodFile and the loaded record
    // unchanged.
    TMethodRec m = ReadMethodFile(path, state.CurMethod);
    state.CurMethodFile = PathToUtf8(path);
    state.takeLoaded(m);
}

std::string MethodNameFromFileName(const std::filesystem::path& path) {
    std::string name = PathToUtf8(path.filename());
    // Cut to 50 characters (not bytes) of the UTF-8 text.
    std::size_t chars = 0, i = 0;
    while (i < name.size() && chars < 50) {
        auto b = static_cast<unsigned char>(name[i]);
        // Steps over one UTF-8 sequence by its lead byte: 1 byte below 0x80, 2 for 110xxxxx, 3 for
        // 1110xxxx, else 4. A Cyrillic name of 60 letters therefore stops after 100 bytes.
        i += b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : 4;
        ++chars;
    }
    // A sequence cut short by the string end would put i past the size.
    name.resize(std::min(i, name.size()));
    if (auto dot = name.find('.'); dot != std::string::npos) name.resize(dot);
    return name;
}

void SaveMethod(MethodState& state, const std::filesystem::path& path) {
    TMethodRec m = state.CurMethod;
    m.MethodName.set(MethodNameFromFileName(path));
    m.ManualFile.set(ExtraSettingsText(state.Extra));
    WriteMethodFile(path, m);
    // The state changes only here, after WriteMethodFile has returned without throwing.
    state.CurMethod = m;
    state.MethodChanged = false;
    state.CurMethodFile = PathToUtf8(path);
}

void WriteMethodFile(const std::filesystem::path& path, const TMethodRec& m) {
    WriteFileAtomically(path, m.bytes());
}

} // namespace kestro
