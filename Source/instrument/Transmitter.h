#pragma once
// Send as a transmit queue: every paced byte goes out 50 ms after the one before (or after the
// pause that precedes it), the dialogue's pauses are queued too, and log lines are written when
// the queue reaches them. Nothing blocks: the UI keeps running between bytes.
#include "Link.h"
#include "PacketScript.h"

#include <QElapsedTimer>
#include <QTimer>
#include <deque>
#include <functional>
#include <string_view>

namespace kestro {

class Transmitter : public QObject {
    Q_OBJECT
public:
    using LogSink = std::function<void(std::string_view)>;

    explicit Transmitter(Link* link, QObject* parent = nullptr);

    void setLink(Link* link);
    void setLogSink(LogSink sink) { log_ = std::move(sink); }

    // Queues the script; `done` runs when its last item has been carried out. With no open link
    // nothing is queued and false is returned.
    bool play(const PacketScript& script, std::function<void()> done = {});
    // Send(b): one paced byte.
    bool send(std::uint8_t b);
    // Written at once, ahead of the queue (cmInfo, the head commands).
    bool writeNow(std::uint8_t b);

    // Drops what is queued, except the rest of a command already begun: a half-sent command
    // would make the instrument take the next command bytes as its data.
    void cancel();

    bool busy() const { return !queue_.empty(); }
    // The instrument's clock rate (Link::clockRate); 1 without a link.
    double clockRate() const { return link_ ? link_->clockRate() : 1.0; }
    bool simulatorClock() const { return link_ && link_->simulatorClock(); }
    // A wait of `ms` on the instrument's clock, in real milliseconds.
    int onInstrumentClock(int ms) const;

signals:
    void byteWritten(quint8 b, qint64 msSinceStart);
    // The queue has run empty.
    void idle();
    // The link closed while bytes were queued; they were dropped.
    void aborted();

private:
    struct Entry {
        TxItem item;
        std::function<void()> done; // on a marker entry at the end of a script
        bool marker = false;
    };
    void pump();
    void fire();
    void dropAll();
    bool writeByte(std::uint8_t b);

    Link* link_ = nullptr;
    LogSink log_;
    std::deque<Entry> queue_;
    QTimer timer_;
    QElapsedTimer clock_;
    bool waiting_ = false;
    bool midCommand_ = false;
};

} // namespace kestro
