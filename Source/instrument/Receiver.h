#pragma once
// HandleReceived on the UI thread: chunks from the link go through the frame parser, and the
// 3000 ms no-answer time-out is re-armed by every chunk while it runs.
#include "FrameParser.h"
#include "Link.h"

#include <QTimer>

namespace kestro {

class Receiver : public QObject {
    Q_OBJECT
public:
    static constexpr int kTimeoutMs = 3000;
    // On a faster instrument clock the time-out shrinks with it, but never below this many real
    // milliseconds: the simulator hands its frames over in slices of real time, and a busy
    // machine may hold a slice back.
    static constexpr int kShortestScaledTimeoutMs = 500;

    explicit Receiver(FrameConsumer* consumer, QObject* parent = nullptr);

    void setLink(Link* link);
    Link* link() const { return link_; }
    FrameParser& parser() { return parser_; }

    // Arms the time-out with its full interval (stage, sweep or preparation start).
    void armTimeout();
    // Stops it (Stop, end of a preparation, end of a repetition).
    void stopTimeout();
    bool timeoutActive() const { return timer_.isActive(); }
    int timeoutRemainingMs() const { return timer_.remainingTime(); }
    // Tests shorten the interval; the workstation keeps 3000 ms.
    void setTimeoutInterval(int ms) { interval_ = ms; }
    // The time-out in real milliseconds: the interval on the link's clock.
    int timeoutMs() const;

    // One received chunk.
    void handleReceived(const QByteArray& chunk);

signals:
    // Silence while sweeping with fewer than 5 points outstanding: the sweep is over.
    void sweepSilenceEnded();
    // Silence otherwise: " Нет ответа от прибора ".
    void noAnswer();

private:
    void onTimeout();

    FrameConsumer* consumer_;
    FrameParser parser_;
    QTimer timer_;
    int interval_ = kTimeoutMs;
    Link* link_ = nullptr;
};

} // namespace kestro
