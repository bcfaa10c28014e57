#pragma once
// A link inside the program: for the demo mode and tests, with the simulator (or a test) on the
// other end. Bytes cross through the event loop, like those of a real device.
#include "Link.h"

#include <functional>

namespace kestro {

class InProcessLink : public Link {
    Q_OBJECT
public:
    using Link::Link;
    void open() override;
    void close() override;
    State state() const override { return state_; }
    bool write(const QByteArray& bytes) override;
    QString description() const override { return "in-process"; }
    double clockRate() const override;
    bool simulatorClock() const override { return static_cast<bool>(rate_); }
    // The other end's clock (the simulator's speed); real time when none is set.
    void setClockRate(std::function<double()> rate) { rate_ = std::move(rate); }

    // The other end: bytes for us to receive (delivered from the event loop).
    void deliver(const QByteArray& bytes);
    // The other end closes the link.
    void dropFromPeer();

signals:
    // What we wrote, for the other end.
    void written(const QByteArray& bytes);

private:
    State state_ = State::Closed;
    std::function<double()> rate_;
};

} // namespace kestro
