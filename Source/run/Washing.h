#pragma once
// Washing of the cells: the washing packets, the instrument held busy, the elapsed time counted
// from the moment the washing command has gone out, and the end (by time, "Прекратить" or the
// window closing) with the shaker off and the instrument reset.
#include "InstrumentBusy.h"
#include "instrument/Transmitter.h"
#include "method/MethodState.h"

#include <QObject>
#include <QTimer>
#include <functional>

namespace kestro {

class Washing : public QObject {
    Q_OBJECT
public:
    // Milliseconds of a monotonic clock.
    using Clock = std::function<qint64()>;

    Washing(InstrumentBusy& busy, Transmitter& tx, MethodState& method, QObject* parent = nullptr);

    void setExpGas(bool on) { expGas_ = on; }
    // Tests drive the elapsed time themselves.
    void setClock(Clock clock) { clock_ = std::move(clock); }

    bool active() const { return active_; }
    // Nothing happens while the instrument is busy or no instrument is connected (false).
    bool start();
    // The washing ends once this many seconds have passed ("Время, сек").
    void setLimit(int seconds) { limit_ = seconds; }
    // "Вибрация" changed during the washing: a level above 0 goes to the instrument at once.
    void setShaker(int level);
    // Whole seconds since the washing command went out (0 before).
    long long elapsedSeconds() const;
    // Every second: the elapsed time, and the end once the limit is reached.
    void tick();
    // "Прекратить" or the window closed. Does nothing when no washing is going on.
    void end();

signals:
    void logCleared();
    void headButtonsEnabled(bool enabled);
    void elapsedText(const QString& text);
    // The time is up: the window closes.
    void timeUp();
    void finished();

private:
    InstrumentBusy& busy_;
    Transmitter& tx_;
    MethodState& method_;
    Clock clock_;
    QTimer timer_;
    bool expGas_ = false;
    bool active_ = false;
    int limit_ = 120;
    qint64 startMs_ = -1; // set once the washing command has been sent
};

} // namespace kestro
