#pragma once
// `kestro print`: the chart printout or the result-table printout of an archive into a PDF file,
// painted by the same code as the print dialog and the results dialog. Needs a QApplication.
#include "cli/CliCommand.h"

#include <iosfwd>

namespace kestro::cli {

int RunPrint(Args args, std::ostream& out);

} // namespace kestro::cli
