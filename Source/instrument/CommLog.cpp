/*
 * Keeps a capped, in-memory list of lines while visible and tells the window through onLine and
 * onClear.
 */
#include "CommLog.h"

namespace kestro {

void CommLog::log(std::string_view line) {
    if (!visible_) return;
    // At the cap the oldest line is dropped first, so the size never exceeds kMaxLines.
    if (lines_.size() >= kMaxLines) lines_.pop_front();
    lines_.emplace_back(line);
    if (onLine) onLine(lines_.back());
}

void CommLog::clear() {
    lines_.clear();
    if (onClear) onClear();
}

std::string CommLog::text() const {
    std::string s;
    for (const auto& l : lines_) {
        if (!s.empty()) s += '\n';
        s += l;
    }
    return s;
}

} // namespace kestro
