#pragma once
// Commands of the `kestro` tool. Each cli/*.cpp registers its commands with a static
// CliRegistrar; main() dispatches on the first word.
#include "common/UiLanguage.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestro::cli {

// Thrown for a wrong command line: main prints the message and the usage, exit code 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using Args = std::vector<std::string>;

// The interface language of this run ("--lang", else the locale), set by main; helpers that
// kestro hands a command to are told it.
UiLanguage& RunLanguage();

struct CliCommand {
    std::string name;  // first word
    std::string usage; // one or more lines, shown by "kestro help"
    // Returns the exit code. Any other exception is printed as one line; exit code 1.
    std::function<int(const Args& args, std::ostream& out)> run;
};

class CliRegistry {
public:
    static CliRegistry& instance();
    void add(CliCommand c);
    const CliCommand* find(const std::string& name) const;
    const std::vector<CliCommand>& commands() const { return commands_; }

private:
    std::vector<CliCommand> commands_;
};

struct CliRegistrar {
    explicit CliRegistrar(CliCommand c) { CliRegistry::instance().add(std::move(c)); }
};

// Small argument helpers shared by the commands.
bool TakeFlag(Args& args, const std::string& flag);
// Takes "--opt VALUE" or "--opt=VALUE"; empty when absent. Throws UsageError when VALUE is missing.
std::string TakeOption(Args& args, const std::string& opt);
// Fails with UsageError when anything starting with "--" is left.
void RejectUnknownOptions(const Args& args);

// Option values: text that is not of the kind asked, or lies outside lo..hi, is a UsageError
// naming the option and the value.
// A seed: decimal digits only, at most 2^64 - 1.
std::uint64_t ParseSeedOption(const std::string& text, const std::string& option);
// A whole number within lo..hi.
long ParseWholeOption(const std::string& text, const std::string& option, long lo, long hi);
// A finite number within lo..hi; with aboveLo, lo itself is refused (a speed must be above 0).
double ParseNumberOption(const std::string& text, const std::string& option, double lo, double hi,
                         bool aboveLo = false);

} // namespace kestro::cli
