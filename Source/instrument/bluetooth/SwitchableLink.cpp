/*
 * Only the current link's signals are relayed.
 */
#include "SwitchableLink.h"

namespace kestro {

SwitchableLink::~SwitchableLink() {
    if (target_) {
        // The link is disconnected before it is closed, so its closing signal does not reach a
        // SwitchableLink that is being destroyed.
        target_->disconnect(this);
        target_->close();
    }
}

void SwitchableLink::setTarget(std::unique_ptr<Link> link) {
    if (target_) {
        Link* old = target_.release();
        old->disconnect(this);
        // The old link's signals are blocked, so closing it sends nothing. deleteLater lets it
        // outlive a signal it may be emitting right now.
        old->blockSignals(true);
        old->close();
        old->deleteLater();
    }
    target_ = std::move(link);
    if (target_) {
        connect(target_.get(), &Link::opened, this, &Link::opened);
        connect(target_.get(), &Link::closed, this, &Link::closed);
        connect(target_.get(), &Link::received, this, &Link::received);
        connect(target_.get(), &Link::errorOccurred, this, &Link::errorOccurred);
    }
}

void SwitchableLink::open() {
    if (target_) target_->open();
}

void SwitchableLink::close() {
    if (target_) target_->close();
}

} // namespace kestro
