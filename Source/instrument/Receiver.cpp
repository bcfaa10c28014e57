/*
 * Feeds the link's chunks to the frame parser and watches for silence with a single-shot timer.
 * When the timer fires, it reports either the end of a sweep or a missing answer. The timer runs
 * only after armTimeout, and chunks extend it only while it is active.
 */
#include "Receiver.h"

#include <algorithm>
#include <cmath>

namespace kestro {

Receiver::Receiver(FrameConsumer* consumer, QObject* parent)
    : QObject(parent), consumer_(consumer), parser_(consumer) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &Receiver::onTimeout);
}

void Receiver::setLink(Link* link) {
    if (link_) disconnect(link_, nullptr, this, nullptr);
    link_ = link;
    if (link_) connect(link_, &Link::received, this, &Receiver::handleReceived);
}

// Divides the interval by the link's clock rate, but not below the smaller of the interval and
// kShortestScaledTimeoutMs. Example: 3000 ms at rate 20 gives 150, which is raised to 500. A rate
// of 1 or below keeps the interval.
int Receiver::timeoutMs() const {
    const double rate = link_ ? link_->clockRate() : 1.0;
    if (rate <= 1.0) return interval_;
    const int scaled = static_cast<int>(std::lround(interval_ / rate));
    return std::max(scaled, std::min(interval_, kShortestScaledTimeoutMs));
}

void Receiver::armTimeout() {
    timer_.start(timeoutMs());
}

void Receiver::stopTimeout() {
    timer_.stop();
}

void Receiver::handleReceived(const QByteArray& chunk) {
    // While the parser is ignoring input, chunks neither reach it nor extend the time-out.
    if (parser_.ignoring()) return;
    if (timer_.isActive()) timer_.start(timeoutMs());
    parser_.feed(std::string_view(chunk.constData(), static_cast<std::size_t>(chunk.size())));
}

void Receiver::onTimeout() {
    timer_.stop();
    // Near the end of a sweep, silence is taken as the sweep's end rather than as an error.
    if (parser_.sweeping() && parser_.pointsLeft() < 5) {
        emit sweepSilenceEnded();
        return;
    }
    if (consumer_) consumer_->log("!!! ОШИБКА !!!");
    emit noAnswer();
}

} // namespace kestro
