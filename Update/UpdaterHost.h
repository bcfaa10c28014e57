#pragma once
// What the update sequence needs from the system it runs on.
#include "CheckDate.h"
#include "Server.h"

#include <filesystem>
#include <vector>

namespace kestro::update {

class UpdaterHost {
public:
    virtual ~UpdaterHost() = default;
    // One updater at a time; false when another one runs.
    virtual bool acquireSingleInstance() = 0;
    virtual bool internetPresent(const std::vector<Server>& servers) = 0;
    virtual CheckDate today() = 0;
    // Whether this user may change the program folder (an installation by the system's package
    // manager may not be).
    virtual bool canWrite(const std::filesystem::path& folder) = 0;
    // Waits while window events are handled.
    virtual void waitMs(int ms) = 0;
};

} // namespace kestro::update
