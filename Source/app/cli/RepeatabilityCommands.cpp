// kestro repeatability build|show
#include "CliCommand.h"
#include "calc/MethodsDatabase.h"
#include "common/FileIO.h"
#include "common/Json.h"

#include <ostream>

namespace kestro::cli {
namespace {

constexpr std::size_t kMaxCsvBytes = 16 * 1024 * 1024;

int Build(Args args, std::ostream& out) {
    std::string output = TakeOption(args, "-o");
    RejectUnknownOptions(args);
    if (args.size() != 1 || output.empty()) throw UsageError("repeatability build needs CSV and -o FILE");
    const std::string text = ReadTextFile(PathFromUtf8(args[0]), kMaxCsvBytes);
    auto rows = ParseMethodsCsv(text);
    WriteSqliteMethods(PathFromUtf8(output), rows);
    out << "written " << output << " (" << rows.size() << " rows)\n";
    return 0;
}

int Show(Args args, std::ostream& out) {
    bool json = TakeFlag(args, "--json");
    RejectUnknownOptions(args);
    if (args.size() != 1) throw UsageError("repeatability show needs one file");
    auto rows = ReadMethodsDb(PathFromUtf8(args[0]));
    if (!json) {
        out << FormatMethodsCsv(rows);
        return 0;
    }
    out << "[";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& r = rows[i];
        auto list = [](const auto& a) {
            std::string s = "[";
            for (std::size_t k = 0; k < a.size(); ++k)
                s += (k ? ", " : "") + JsonNumber(a[k]);
            return s + "]";
        };
        out << (i ? ",\n " : "\n ") << "{\"Element\": " << JsonString(r.Element)
            << ", \"Object\": " << JsonString(r.Object) << ", \"c\": " << list(r.c)
            << ", \"d\": " << list(r.d) << ", \"delta\": " << list(r.delta) << "}";
    }
    out << "\n]\n";
    return 0;
}

CliRegistrar reg{
    {"repeatability",
     "  repeatability build CSV -o FILE the repeatability table (\"methods.mdb\") from its CSV source\n"
     "  repeatability show FILE [--json] the table of an SQLite or legacy Access \"methods.mdb\"",
     [](const Args& a, std::ostream& out) {
         if (a.empty()) throw UsageError("repeatability needs build or show");
         Args rest(a.begin() + 1, a.end());
         if (a[0] == "build") return Build(rest, out);
         if (a[0] == "show") return Show(rest, out);
         throw UsageError("unknown repeatability command \"" + a[0] + "\"");
     }}};

} // namespace
} // namespace kestro::cli
