/*
 * Replaces the running process with a helper program from the folder of this executable. The
 * helper's bare name becomes its argv[0], followed by the given arguments.
 */
#include "HelperProgram.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <unistd.h>

namespace kestro::cli {

void ExecHelper(const char* program, const std::vector<std::string>& args) {
    // The folder of this program's file (links resolved): the helpers are installed beside it.
    std::error_code ec;
    // /proc/self/exe is the Linux link to the running executable; reading it gives the real file
    // even when the tool was started through a link.
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) throw std::runtime_error(std::string("cannot find the folder of this program: ") + ec.message());
    const std::string path = (self.parent_path() / program).string();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program));
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // Buffered output is flushed first because execv discards this process's unwritten stream
    // buffers.
    std::cout.flush();
    std::cerr.flush();
    execv(path.c_str(), argv.data());
    // execv returns only on failure, so reaching this line means errno holds the reason.
    throw std::runtime_error("cannot start " + path + ": " + std::strerror(errno));
}

} // namespace kestro::cli
