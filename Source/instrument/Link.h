#pragma once
// One byte stream to the instrument, whatever carries it: serial port, TCP or in-process.
// Received bytes and link events arrive on the thread that owns the link (the UI thread).
#include <QByteArray>
#include <QObject>
#include <QString>

namespace kestro {

class Link : public QObject {
    Q_OBJECT
public:
    enum class State { Closed, Opening, Open };

    using QObject::QObject;
    ~Link() override = default;

    virtual void open() = 0;
    virtual void close() = 0;
    virtual State state() const = 0;
    bool isOpen() const { return state() == State::Open; }
    // Writes at once; false when the link is not open or the write failed.
    virtual bool write(const QByteArray& bytes) = 0;
    // "serial /dev/rfcomm0", "tcp 127.0.0.1:5200", ...
    virtual QString description() const = 0;
    // Seconds of the instrument's clock per real second. A real instrument keeps real time (1);
    // the built-in simulator may run faster, and then the byte pacing and the waits of the
    // dialogue follow its clock.
    virtual double clockRate() const { return 1.0; }
    // True when the simulator is at the other end and keeps its own clock (whatever its rate).
    virtual bool simulatorClock() const { return false; }

signals:
    void opened();
    void closed();
    void received(const QByteArray& chunk);
    void errorOccurred(const QString& message);
};

} // namespace kestro
