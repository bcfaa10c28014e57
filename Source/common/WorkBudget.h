#pragma once
// How much time and work a reader of outside data may spend on one file before it is refused as
// hostile or damaged (see SqliteGuard.h).
#include <chrono>

namespace kestro {

struct WorkBudget {
    std::chrono::milliseconds time{std::chrono::seconds(2)};
    long long steps = 50000000; // SQLite virtual machine steps
};

} // namespace kestro
