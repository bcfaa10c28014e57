/*
 * Formats a double with n significant digits, n clamped to 1..18: printf's "%e" rounds the value
 * once, and the exponent of that rounded text chooses the fixed or the scientific layout. Trailing
 * zeros are trimmed from either form.
 */
#include "GeneralFormat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kestro {
namespace {
void TrimZeros(std::string& s) {
    if (s.find('.') == std::string::npos) return;
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
}
} // namespace

std::string FormatGeneral(double x, int n) {
    if (std::isnan(x)) return "NAN";
    if (std::isinf(x)) return x > 0 ? "INF" : "-INF";
    if (n < 1) n = 1;
    if (n > 18) n = 18;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", n - 1, x);
    // The exponent is read after rounding, so 9.99 with n=2 becomes "1.0e+01", has exponent 1, and
    // comes out as "10".
    double r = std::strtod(buf, nullptr);
    if (r == 0) return "0";
    const char* e = std::strchr(buf, 'e');
    int exponent = std::atoi(e + 1);
    if (exponent + 1 <= n && std::fabs(r) >= 0.00001) {
        int decimals = n - 1 - exponent;
        std::snprintf(buf, sizeof buf, "%.*f", decimals < 0 ? 0 : decimals, r);
        std::string s = buf;
        TrimZeros(s);
        return s;
    }
    std::string mantissa(buf, static_cast<std::size_t>(e - buf));
    TrimZeros(mantissa);
    return mantissa + "E" + std::to_string(exponent);
}

} // namespace kestro
