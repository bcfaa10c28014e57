#include "CommandWords.h"

namespace kestro::update {

CommandWords CommandWords::parse(const std::vector<std::string>& args) {
    CommandWords w;
    for (auto word : args) {
        for (auto& c : word)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (word == "CHECK")
            w.check = true;
        else if (word == "FORCE")
            w.force = true;
        else if (word == "UPDATE")
            w.update = true;
    }
    return w;
}

} // namespace kestro::update
