#pragma once
// The command words of the updater, compared without regard to case; unknown words are ignored.
#include <string>
#include <vector>

namespace kestro::update {

struct CommandWords {
    bool check = false;
    bool force = false;
    bool update = false;

    bool any() const { return check || force || update; }
    static CommandWords parse(const std::vector<std::string>& args);
};

} // namespace kestro::update
