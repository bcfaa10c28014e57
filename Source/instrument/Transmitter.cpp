/*
 * Runs the paced transmit queue. play() appends a script's items, plus an optional marker that
 * carries its callback. pump() carries out log lines, direct bytes and markers at once, and stops
 * at the first wait or paced byte by arming the single-shot timer and setting waiting_. fire()
 * then writes the byte, decides whether a command is still half-sent, and calls pump() again.
 */
#include "Transmitter.h"

#include <cmath>

namespace kestro {

Transmitter::Transmitter(Link* link, QObject* parent) : QObject(parent) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &Transmitter::fire);
    clock_.start();
    setLink(link);
}

void Transmitter::setLink(Link* link) {
    if (link_) disconnect(link_, nullptr, this, nullptr);
    link_ = link;
    if (link_)
        connect(link_, &Link::closed, this, [this] {
            if (queue_.empty()) return;
            dropAll();
            emit aborted();
        });
}

// A wait is shortened only when the rate exceeds 1. For example, 50 ms at rate 4 becomes
// lround(12.5) = 13 ms.
int Transmitter::onInstrumentClock(int ms) const {
    const double rate = clockRate();
    if (rate <= 1.0) return ms;
    return static_cast<int>(std::lround(ms / rate));
}

bool Transmitter::play(const PacketScript& script, std::function<void()> done) {
    if (!link_ || !link_->isOpen()) return false;
    for (const auto& it : script.items())
        queue_.push_back({it, {}, false});
    if (done) queue_.push_back({{}, std::move(done), true});
    // While a timer is pending, fire() picks up the new entries when it runs.
    if (!waiting_) pump();
    return true;
}

bool Transmitter::send(std::uint8_t b) {
    PacketScript s;
    s.data(b);
    return play(s);
}

bool Transmitter::writeNow(std::uint8_t b) {
    if (!link_ || !link_->isOpen()) return false;
    return writeByte(b);
}

bool Transmitter::writeByte(std::uint8_t b) {
    const bool ok = link_ && link_->write(QByteArray(1, static_cast<char>(b)));
    if (ok) emit byteWritten(b, clock_.elapsed());
    return ok;
}

void Transmitter::pump() {
    while (!queue_.empty() && !waiting_) {
        Entry& e = queue_.front();
        if (e.marker) {
            auto done = std::move(e.done);
            queue_.pop_front();
            if (done) done();
            continue;
        }
        switch (e.item.kind) {
        case TxItem::Kind::Log:
            if (log_) log_(e.item.text);
            queue_.pop_front();
            continue;
        case TxItem::Kind::Direct:
            writeByte(e.item.byte);
            queue_.pop_front();
            continue;
        case TxItem::Kind::Wait:
            waiting_ = true;
            timer_.start(onInstrumentClock(e.item.ms));
            return;
        // The byte stays at the head of the queue and is written by fire() once the pause has run.
        case TxItem::Kind::Command:
        case TxItem::Kind::Data:
            waiting_ = true;
            timer_.start(onInstrumentClock(PacketScript::kBytePauseMs));
            return;
        }
    }
    if (queue_.empty() && !waiting_) emit idle();
}

void Transmitter::fire() {
    waiting_ = false;
    if (queue_.empty()) return;
    // A Wait entry is popped here as well, with nothing to write.
    Entry e = std::move(queue_.front());
    queue_.pop_front();
    if (e.item.kind == TxItem::Kind::Command || e.item.kind == TxItem::Kind::Data) {
        midCommand_ = true;
        if (!writeByte(e.item.byte)) {
            dropAll();
            emit aborted();
            return;
        }
    }
    // A command is complete when the next byte to go out is not one of its data bytes.
    auto it = queue_.begin();
    // Log entries are skipped because they send nothing, so a data byte after them still belongs
    // to this command.
    while (it != queue_.end() && !it->marker && it->item.kind == TxItem::Kind::Log)
        ++it;
    if (it == queue_.end() || it->marker || it->item.kind != TxItem::Kind::Data) midCommand_ = false;
    pump();
}

void Transmitter::cancel() {
    std::deque<Entry> keep;
    if (midCommand_) {
        for (auto& e : queue_) {
            // Only the leading data and log entries are kept. Everything from the first marker,
            // command, wait or direct entry onward is dropped, including the callbacks of dropped
            // markers.
            if (e.marker || (e.item.kind != TxItem::Kind::Data && e.item.kind != TxItem::Kind::Log)) break;
            keep.push_back(std::move(e));
        }
    }
    queue_.swap(keep);
    if (queue_.empty()) {
        timer_.stop();
        waiting_ = false;
        midCommand_ = false;
    }
}

void Transmitter::dropAll() {
    queue_.clear();
    timer_.stop();
    waiting_ = false;
    midCommand_ = false;
}

} // namespace kestro
