// In "kestro": the instrument commands are carried out by the helper "kestro-instrument" beside
// it, which takes over this process with the same arguments, output and exit code. File commands
// and "kestro help" thus start without the serial, network, Bluetooth and D-Bus libraries.
#include "CliCommand.h"
#include "InstrumentCommands.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <unistd.h>

namespace kestro::cli {
namespace {

int Launch(const char* name, const Args& args) {
    const std::string helper = QCoreApplication::applicationDirPath().toStdString() + "/kestro-instrument";
    std::vector<std::string> words{helper, name};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    std::cout.flush();
    std::cerr.flush();
    execv(helper.c_str(), argv.data());
    throw std::runtime_error("cannot start \"" + helper + "\": " + std::strerror(errno));
}

const struct InstrumentCommandsRegistrar {
    InstrumentCommandsRegistrar() {
        for (const CommandText& t : kInstrumentCommands)
            CliRegistry::instance().add(
                {t.name, t.usage, [name = t.name](const Args& a, std::ostream&) { return Launch(name, a); }});
    }
} registrar;

} // namespace
} // namespace kestro::cli
