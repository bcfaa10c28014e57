/*
 * Decides from the program's file name and the start parameters which variant, views and start
 * file apply; each function reads its input on its own and none keeps state.
 */
#include "CommandLine.h"

#include "common/AsciiCase.h"

#include <filesystem>

namespace kestro {

bool DetectExpGas(std::string_view programPath) {
    std::string stem = std::filesystem::path(std::string(programPath)).stem().string();
    // The search is case-sensitive and starts at index 1: the stem "kestroexp" gives true, while
    // "exp" or "KestroEXP" give false.
    return stem.size() > 1 && stem.find("exp", 1) != std::string::npos;
}

bool DetectServiceView(const std::vector<std::string>& args) {
    for (const auto& a : args)
        if (a == "qelvo") return true;
    return false;
}

bool DetectControlCheckView(const std::vector<std::string>& args) {
    return !args.empty() && args[0] == "kxw";
}

StartFile DetectStartFile(const std::vector<std::string>& args) {
    for (const auto& a : args) {
        if (a.empty() || a[0] == '-' || a == "qelvo" || a == "kxw") continue;
        std::string ext = std::filesystem::path(a).extension().string();
        StartFileKind kind = StartFileKind::Archive;
        // Extensions compare without ASCII case, so ".MTD" counts as a method; a name with no
        // extension stays an archive.
        if (EqualsIgnoringAsciiCase(ext, ".mtd") || EqualsIgnoringAsciiCase(ext, ".mst"))
            kind = StartFileKind::Method;
        else if (EqualsIgnoringAsciiCase(ext, ".pov"))
            kind = StartFileKind::VerificationBundle;
        return {kind, a};
    }
    return {};
}

} // namespace kestro
