// The argument helpers of the command-line programs (declared in CliCommand.h).
#include "CliCommand.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>

namespace kestro::cli {

// Removes only the first exact match. A repeated flag stays in args, where RejectUnknownOptions
// refuses it if it starts with "--".
bool TakeFlag(Args& args, const std::string& flag) {
    auto it = std::find(args.begin(), args.end(), flag);
    if (it == args.end()) return false;
    args.erase(it);
    return true;
}

// Scans from the left and takes the first occurrence in either form; later duplicates stay in
// args. "--opt=" gives an empty value, the same as absent. In the separated form the next word is
// taken as it is, even when it starts with "--". "--opt" as the last word is a UsageError.
std::string TakeOption(Args& args, const std::string& opt) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == opt) {
            if (i + 1 >= args.size()) throw UsageError(opt + " needs a value");
            std::string v = args[i + 1];
            args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
            return v;
        }
        if (args[i].rfind(opt + "=", 0) == 0) {
            std::string v = args[i].substr(opt.size() + 1);
            args.erase(args.begin() + static_cast<long>(i));
            return v;
        }
    }
    return {};
}

// Exactly "--" (size 2), single-dash words such as "-o" and plain words all pass.
void RejectUnknownOptions(const Args& args) {
    for (const auto& a : args)
        if (a.size() > 2 && a.rfind("--", 0) == 0) throw UsageError("unknown option " + a);
}

// from_chars must consume the whole text, so "12x", "-1", "+1", " 1" and anything above 2^64 - 1
// (out of range) all fail.
std::uint64_t ParseSeedOption(const std::string& text, const std::string& option) {
    std::uint64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        throw UsageError(option + " must lie within 0.." +
                         std::to_string(std::numeric_limits<std::uint64_t>::max()) +
                         " (a whole number), not \"" + text + "\"");
    return v;
}

// Parsed like a seed but signed, with the range checked afterwards: with lo 0, "-5" parses and
// then fails the range check.
long ParseWholeOption(const std::string& text, const std::string& option, long lo, long hi) {
    long v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi)
        throw UsageError(option + " must lie within " + std::to_string(lo) + ".." + std::to_string(hi) +
                         " (a whole number), not \"" + text + "\"");
    return v;
}

// Accepts the general format, so "1e3" is 1000. "inf" and "nan" parse but isfinite refuses them.
// With aboveLo and lo 0, "0" fails and "0.001" passes.
double ParseNumberOption(const std::string& text, const std::string& option, double lo, double hi,
                         bool aboveLo) {
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    const bool ok = !text.empty() && ec == std::errc() && end == text.data() + text.size() &&
                    std::isfinite(v) && (aboveLo ? v > lo : v >= lo) && v <= hi;
    if (!ok) {
        std::ostringstream why;
        why << option << " must lie within " << lo << ".." << hi;
        if (aboveLo)
            why << " (a number above " << lo << ")";
        else
            why << " (a number)";
        why << ", not \"" << text << "\"";
        throw UsageError(why.str());
    }
    return v;
}

} // namespace kestro::cli
