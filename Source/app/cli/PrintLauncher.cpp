// kestro print ...: runs "kestro-print" from the tool's own folder with the same arguments.
#include "CliCommand.h"
#include "PrintUsage.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <unistd.h>

namespace kestro::cli {
namespace {

int Print(const Args& args) {
    const std::string program =
        (QCoreApplication::applicationDirPath() + "/" + kPrintProgram).toLocal8Bit().toStdString();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(kPrintProgram));
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::cout.flush();
    execv(program.c_str(), argv.data());
    throw std::runtime_error("cannot start " + program + ": " + std::strerror(errno));
}

CliRegistrar printReg{{"print", kPrintUsage, [](const Args& a, std::ostream&) { return Print(a); }}};

} // namespace
} // namespace kestro::cli
