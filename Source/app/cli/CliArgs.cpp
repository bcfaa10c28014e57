// The argument helpers of the command-line programs (declared in CliCommand.h).
#include "CliCommand.h"

#include <algorithm>

namespace kestro::cli {

bool TakeFlag(Args& args, const std::string& flag) {
    auto it = std::find(args.begin(), args.end(), flag);
    if (it == args.end()) return false;
    args.erase(it);
    return true;
}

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

void RejectUnknownOptions(const Args& args) {
    for (const auto& a : args)
        if (a.size() > 2 && a.rfind("--", 0) == 0) throw UsageError("unknown option " + a);
}

} // namespace kestro::cli
