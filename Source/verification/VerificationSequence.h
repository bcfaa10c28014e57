#pragma once
// The three points of a verification one after the other without anyone pressing buttons: each
// point washed, its blank, sample and addition registered and its result saved, every step
// started when the one before has signalled its end.
#include "VerificationEngine.h"

#include <QObject>
#include <QString>

namespace kestro {

class VerificationSequence : public QObject {
    Q_OBJECT
public:
    explicit VerificationSequence(VerificationEngine& engine, QObject* parent = nullptr);

    // From the engine's current point (after begin() and the conditions) to the end.
    void start();
    bool running() const { return running_; }

signals:
    // "washing", "blank", "sample", "addition" of a point.
    void stepStarted(int point, const QString& step);
    void pointEvaluated(int point, const PointOutcome& outcome);
    // ok: the three points were saved; otherwise why the sequence stopped.
    void finished(bool ok, const QString& error);

private:
    void beginPoint();
    void registerNext(Kind kind);
    void fail(const QString& why);

    VerificationEngine& engine_;
    bool running_ = false;
};

} // namespace kestro
