#include "QtUpdaterHost.h"

#include "InternetState.h"

#include <QDate>
#include <QEventLoop>
#include <QTimer>

#include <unistd.h>

namespace kestro::update {

bool QtUpdaterHost::internetPresent(const std::vector<Server>& servers) {
    return InternetPresent(servers);
}

bool QtUpdaterHost::canWrite(const std::filesystem::path& folder) {
    // access() also answers for a read-only file system, which the permission bits do not show.
    return ::access(folder.c_str(), W_OK) == 0;
}

CheckDate QtUpdaterHost::today() {
    QDate d = QDate::currentDate();
    return {d.year(), d.month(), d.day()};
}

void QtUpdaterHost::waitMs(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace kestro::update
