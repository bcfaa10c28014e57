/*
 * Turns the argument list into three flags: each argument equal to check, force or update in any
 * ASCII case sets its flag, and other arguments are skipped.
 */
#include "CommandWords.h"

#include "common/AsciiCase.h"

namespace kestro::update {

CommandWords CommandWords::parse(const std::vector<std::string>& args) {
    CommandWords w;
    for (const auto& word : args) {
        if (EqualsIgnoringAsciiCase(word, "check"))
            w.check = true;
        else if (EqualsIgnoringAsciiCase(word, "force"))
            w.force = true;
        else if (EqualsIgnoringAsciiCase(word, "update"))
            w.update = true;
    }
    return w;
}

} // namespace kestro::update
