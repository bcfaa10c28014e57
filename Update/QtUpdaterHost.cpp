#include "QtUpdaterHost.h"

#include "InternetState.h"

#include <QDate>
#include <QEventLoop>
#include <QTimer>

namespace kestro::update {

bool QtUpdaterHost::internetPresent(const std::vector<Server>& servers) {
    return InternetPresent(servers);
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
