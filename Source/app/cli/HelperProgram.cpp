#include "HelperProgram.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <unistd.h>

namespace kestro::cli {

void ExecHelper(const char* program, const std::vector<std::string>& args) {
    const std::string path = (QCoreApplication::applicationDirPath() + "/" + program).toLocal8Bit().toStdString();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program));
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::cout.flush();
    std::cerr.flush();
    execv(path.c_str(), argv.data());
    throw std::runtime_error("cannot start " + path + ": " + std::strerror(errno));
}

} // namespace kestro::cli
