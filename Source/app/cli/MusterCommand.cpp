// kestro muster X1 X2 X3 C
#include "CliCommand.h"
#include "KestroMet.h"
#include "common/GeneralFormat.h"
#include "common/IniFile.h"

#include <ostream>

namespace kestro::cli {
namespace {

double Number(const std::string& s) {
    auto v = IniFile::parseFloat(s);
    if (!v) throw UsageError("\"" + s + "\" is not a number");
    return *v;
}

CliRegistrar reg{
    {"muster",
     "  muster X1 X2 X3 C               verification statistics of three channel results and the\n"
     "                                  reference concentration C (C > 0)",
     [](const Args& a, std::ostream& out) {
         if (a.size() != 4) throw UsageError("muster needs X1 X2 X3 C");
         double x1 = Number(a[0]), x2 = Number(a[1]), x3 = Number(a[2]), c = Number(a[3]);
         if (!(c > 0)) throw UsageError("the reference concentration C must be above 0");
         double xsr, sx, eps, theta, ssum, k, delta;
         int32_t er1, er2;
         Muster(x1, x2, x3, c, &xsr, &sx, &eps, &theta, &ssum, &k, &delta, &er1, &er2);
         out << "Xsr=" << FormatGeneral(xsr, 6) << "\nSx=" << FormatGeneral(sx, 8)
             << "\nEpsilon=" << FormatGeneral(eps, 6) << "\nTheta=" << FormatGeneral(theta, 6)
             << "\nSsum=" << FormatGeneral(ssum, 6) << "\nk=" << FormatGeneral(k, 6)
             << "\nDelta=" << FormatGeneral(delta, 6) << "\nP,%=" << er1 << "\nP0,%=" << er2 << "\n";
         return 0;
     }}};

} // namespace
} // namespace kestro::cli
