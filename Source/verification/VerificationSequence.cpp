/*
 * Drives a VerificationEngine through all three points by reacting to its signals. start enters
 * the first point and starts its washing. The end of the washing starts the blank, and each
 * registration with curves starts the next kind. The addition leads to evaluation, saving and the
 * next point. running_ gates every handler, so once fail or the last point clears it, queued steps
 * and late signals do nothing.
 */
#include "VerificationSequence.h"

#include "common/FileIO.h"

#include <QTimer>

namespace kestro {
namespace {

// kStandard and any value outside the enum both end at the last return.
const char* StepName(Kind kind) {
    switch (kind) {
    case kBlank:
        return "blank";
    case kSample:
        return "sample";
    case kAddition:
        return "addition";
    case kStandard:
        break;
    }
    return "standard";
}

} // namespace

VerificationSequence::VerificationSequence(VerificationEngine& engine, QObject* parent)
    : QObject(parent), engine_(engine) {
    // Each next step starts from the event loop, once the one before has finished its own work.
    connect(&engine_, &VerificationEngine::washingFinished, this, [this] {
        if (running_) QTimer::singleShot(0, this, [this] { registerNext(kBlank); });
    });
    connect(&engine_, &VerificationEngine::registrationFinished, this, [this](Kind kind, bool got) {
        if (!running_) return;
        if (!got)
            return fail(QString("point %1: the %2 registration gave no curves")
                            .arg(engine_.point())
                            .arg(StepName(kind)));
        if (kind != kAddition) {
            const Kind next = kind == kBlank ? kSample : kAddition;
            QTimer::singleShot(0, this, [this, next] { registerNext(next); });
            return;
        }
        // The point is read before savePoint, which moves the engine to the next point, so the
        // signal and the messages name the point just evaluated.
        const int point = engine_.point();
        const PointOutcome& outcome = engine_.evaluate();
        emit pointEvaluated(point, outcome);
        if (!outcome.computed()) return fail(QString("point %1: the control check could not be made").arg(point));
        try {
            engine_.savePoint();
        } catch (const std::exception& e) {
            return fail(QString::fromStdString(e.what()));
        }
        if (engine_.complete()) {
            running_ = false;
            emit finished(true, {});
            return;
        }
        QTimer::singleShot(0, this, [this] { beginPoint(); });
    });
}

void VerificationSequence::start() {
    running_ = true;
    beginPoint();
}

void VerificationSequence::beginPoint() {
    if (!running_) return;
    engine_.enterPoint();
    emit stepStarted(engine_.point(), "washing");
    if (!engine_.startWashing()) fail("the washing could not be started (is the instrument connected?)");
}

void VerificationSequence::registerNext(Kind kind) {
    if (!running_) return;
    emit stepStarted(engine_.point(), StepName(kind));
    if (!engine_.startRegistration(kind))
        fail(QString("the %1 registration could not be started (is the instrument connected?)").arg(StepName(kind)));
}

// running_ is cleared before the engine is stopped, so anything the stop triggers, and any step
// already queued on the event loop, finds the sequence ended.
void VerificationSequence::fail(const QString& why) {
    running_ = false;
    engine_.stop();
    emit finished(false, why);
}

} // namespace kestro
