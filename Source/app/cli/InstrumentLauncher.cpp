// In "kestro-commands": the instrument commands are carried out by the helper "kestro-instrument"
// beside it, which takes over this process with the same arguments, output and exit code. File
// commands and "kestro help" thus start without the serial, network, Bluetooth and D-Bus libraries.
#include "CliCommand.h"
#include "HelperProgram.h"
#include "InstrumentCommands.h"

namespace kestro::cli {
namespace {

const struct InstrumentCommandsRegistrar {
    InstrumentCommandsRegistrar() {
        for (const CommandText& t : kInstrumentCommands)
            CliRegistry::instance().add({t.name, t.usage, [name = t.name](const Args& a, std::ostream&) -> int {
                                             Args words{name};
                                             words.insert(words.end(), a.begin(), a.end());
                                             words.insert(words.end(), {"--lang", UiLanguageCode(RunLanguage())});
                                             ExecHelper("kestro-instrument", words);
                                         }});
    }
} registrar;

} // namespace
} // namespace kestro::cli
