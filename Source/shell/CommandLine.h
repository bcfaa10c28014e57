#pragma once
// What the command line and the program's own file name switch on.
#include <string>
#include <string_view>
#include <vector>

namespace kestro {

// The gas-valve variant: the file name without folder and extension contains "exp" (lower case)
// starting at its second character or later.
bool DetectExpGas(std::string_view programPath);
// The service view: some parameter equals "qelvo" exactly.
bool DetectServiceView(const std::vector<std::string>& args);
// The extended results dialog with the control check: the first parameter is "kxw".
bool DetectControlCheckView(const std::vector<std::string>& args);

// The file handed over at start ("KestroPro FILE", as the desktop does on a double click): the
// first parameter that is neither an option ("-...") nor a service word. A method file by its
// extension (".mtd", ".mst"), a verification bundle (".pov"), anything else an archive, whose
// reader tells by its content whether it is one.
enum class StartFileKind { None, Archive, Method, VerificationBundle };
struct StartFile {
    StartFileKind kind = StartFileKind::None;
    std::string path;
};
StartFile DetectStartFile(const std::vector<std::string>& args);

} // namespace kestro
