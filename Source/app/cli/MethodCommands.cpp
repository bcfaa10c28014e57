// kestro method show|build
#include "CliCommand.h"
#include "common/FileIO.h"
#include "method/MethodFile.h"
#include "method/MethodHelpers.h"
#include "method/MethodSource.h"

#include <filesystem>
#include <ostream>

namespace kestro::cli {
namespace {

int MethodShow(Args args, std::ostream& out) {
    bool json = TakeFlag(args, "--json");
    RejectUnknownOptions(args);
    if (args.size() != 1) throw UsageError("method show needs one method file");
    auto path = PathFromUtf8(args[0]);
    std::string bytes = ReadFileBytes(path, TMethodRec::kSize + 1);
    if (bytes.size() != TMethodRec::kSize)
        throw FileError("\"" + args[0] + "\" is not a method file: " + std::to_string(bytes.size()) +
                        (bytes.size() > TMethodRec::kSize ? "+" : "") + " bytes instead of 672");
    MethodState st;
    st.takeLoaded(TMethodRec::fromBytes(bytes));
    CheckMethodRecord(st.CurMethod, path);
    if (json)
        out << MethodToJson(st.CurMethod, st.Extra);
    else
        out << MethodToSource(st.CurMethod, st.Extra).text();
    return 0;
}

int MethodBuild(Args args, std::ostream& out) {
    std::string output = TakeOption(args, "-o");
    RejectUnknownOptions(args);
    if (args.size() != 1 || output.empty()) throw UsageError("method build needs SOURCE and -o FILE");
    std::string text = ReadTextFile(PathFromUtf8(args[0]), IniFile::kMaxFileSize);
    MethodWithSettings built;
    try {
        built = MethodFromSource(IniFile::parse(text));
    } catch (const MethodSourceError& e) {
        throw MethodSourceError("\"" + args[0] + "\": " + e.what());
    }
    MethodState st;
    st.CurMethod = built.method;
    st.Extra = built.extra;
    SaveMethod(st, PathFromUtf8(output));
    out << "written " << output << " (" << TMethodRec::kSize << " bytes, method \""
        << st.CurMethod.MethodName.str() << "\")\n";
    return 0;
}

CliRegistrar reg{
    {"method",
     "  method show FILE [--json]       every field of a method file and its five extra settings\n"
     "  method build SOURCE -o FILE     a method file from its readable INI source",
     [](const Args& a, std::ostream& out) {
         if (a.empty()) throw UsageError("method needs show or build");
         Args rest(a.begin() + 1, a.end());
         if (a[0] == "show") return MethodShow(rest, out);
         if (a[0] == "build") return MethodBuild(rest, out);
         throw UsageError("unknown method command \"" + a[0] + "\"");
     }}};

} // namespace
} // namespace kestro::cli
