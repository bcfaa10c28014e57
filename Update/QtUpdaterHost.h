#pragma once
// The updater's host on Qt: the instance lock, the Internet state, today's date, waits that
// keep windows painted.
#include "InstanceLock.h"
#include "UpdaterHost.h"

#include <QString>

namespace kestro::update {

class QtUpdaterHost : public UpdaterHost {
public:
    explicit QtUpdaterHost(const QString& appDir) : lock_(appDir) {}
    bool acquireSingleInstance() override { return lock_.tryAcquire(); }
    bool internetPresent(const std::vector<Server>& servers) override;
    CheckDate today() override;
    bool canWrite(const std::filesystem::path& folder) override;
    void waitMs(int ms) override;

private:
    InstanceLock lock_;
};

} // namespace kestro::update
