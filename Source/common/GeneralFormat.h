#pragma once
#include <string>

namespace kestro {

// A number in general format with n significant digits: fixed notation when the integer part
// has at most n digits and |x| >= 0.00001, otherwise scientific ("1.5E7", "2E-6"); trailing
// zeros and a bare decimal point removed; "." as separator.
std::string FormatGeneral(double x, int n);

} // namespace kestro
