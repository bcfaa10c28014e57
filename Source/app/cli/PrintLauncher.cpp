// kestro print ...: runs "kestro-print" from the tool's own folder with the same arguments.
#include "CliCommand.h"
#include "HelperProgram.h"
#include "PrintUsage.h"

namespace kestro::cli {
namespace {

CliRegistrar printReg{{"print", kPrintUsage, [](const Args& a, std::ostream&) -> int { ExecHelper(kPrintProgram, a); }}};

} // namespace
} // namespace kestro::cli
