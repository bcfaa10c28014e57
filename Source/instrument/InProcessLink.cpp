/*
 * Link to the simulator or a test in the same program. Opening, incoming bytes and peer drops are
 * queued on the Qt event loop and reach listeners later, as with a device. Writes are emitted at
 * once as written().
 */
#include "InProcessLink.h"

#include <QMetaObject>

namespace kestro {

void InProcessLink::open() {
    if (state_ != State::Closed) return;
    state_ = State::Opening;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // A close() before the queued call runs leaves the state Closed, so no late opened()
            // follows.
            if (state_ != State::Opening) return;
            state_ = State::Open;
            emit opened();
        },
        Qt::QueuedConnection);
}

void InProcessLink::close() {
    if (state_ == State::Closed) return;
    state_ = State::Closed;
    emit closed();
}

double InProcessLink::clockRate() const {
    const double r = rate_ ? rate_() : 1.0;
    return r > 1.0 ? r : 1.0;
}

bool InProcessLink::write(const QByteArray& bytes) {
    if (state_ != State::Open) return false;
    emit written(bytes);
    return true;
}

void InProcessLink::deliver(const QByteArray& bytes) {
    QMetaObject::invokeMethod(
        this,
        [this, bytes] {
            // Bytes are captured by value; if the link has closed by the time the event runs, they
            // are dropped.
            if (state_ == State::Open) emit received(bytes);
        },
        Qt::QueuedConnection);
}

void InProcessLink::dropFromPeer() {
    QMetaObject::invokeMethod(
        this, [this] { close(); }, Qt::QueuedConnection);
}

} // namespace kestro
