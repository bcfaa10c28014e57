#pragma once
// The one link the run and the information window hold for the life of the program: it carries
// whichever instrument link is current, so choosing another analyser never leaves them with a
// dangling link.
#include "instrument/Link.h"

#include <QPointer>
#include <memory>

namespace kestro {

class SwitchableLink : public Link {
    Q_OBJECT
public:
    using Link::Link;
    ~SwitchableLink() override;

    // Takes over `link` (the previous one is closed silently and deleted later).
    void setTarget(std::unique_ptr<Link> link);
    Link* target() const { return target_.get(); }

    void open() override;
    void close() override;
    State state() const override { return target_ ? target_->state() : State::Closed; }
    bool write(const QByteArray& bytes) override { return target_ && target_->write(bytes); }
    QString description() const override { return target_ ? target_->description() : QString(); }
    double clockRate() const override { return target_ ? target_->clockRate() : 1.0; }
    bool simulatorClock() const override { return target_ && target_->simulatorClock(); }

private:
    std::unique_ptr<Link> target_;
};

} // namespace kestro
