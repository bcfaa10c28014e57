#pragma once
// The communication log: records lines only while its window is visible; nothing goes to disk.
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace kestro {

class CommLog {
public:
    // A long service session would otherwise grow without limit: the oldest lines go first.
    static constexpr std::size_t kMaxLines = 100000;

    void setVisible(bool v) { visible_ = v; }
    bool visible() const { return visible_; }

    // Appends a line when the log is visible; otherwise the line is not kept.
    void log(std::string_view line);
    void clear();

    const std::deque<std::string>& lines() const { return lines_; }
    std::string text() const; // lines joined with "\n"

    // Called for every recorded line (the window appends it) and on clear (empty view).
    std::function<void(const std::string&)> onLine;
    std::function<void()> onClear;

private:
    bool visible_ = false;
    std::deque<std::string> lines_;
};

} // namespace kestro
