#include "CommandLine.h"

#include <filesystem>

namespace kestro {

bool DetectExpGas(std::string_view programPath) {
    std::string stem = std::filesystem::path(std::string(programPath)).stem().string();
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

} // namespace kestro
