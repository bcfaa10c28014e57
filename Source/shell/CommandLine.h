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

} // namespace kestro
