/*
 * Runs an action once after a stretch with no user input. An application-wide event filter
 * restarts a single-shot timer on each key, mouse, wheel, touch or tablet event. When the timer
 * ends, the busy check decides between waiting another full interval and running the action. arm()
 * installs the filter and starts timing, disarm() undoes both, and done_ keeps arm() from starting
 * again after the action.
 */
#include "IdleTrigger.h"

#include <QCoreApplication>
#include <QEvent>

namespace kestro {

namespace {

bool IsUserInput(QEvent::Type t) {
    switch (t) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TabletPress:
        return true;
    default:
        return false;
    }
}

} // namespace

IdleTrigger::IdleTrigger(std::chrono::milliseconds quiet, std::function<bool()> busy,
                         std::function<void()> action, QObject* parent)
    : QObject(parent), busy_(std::move(busy)), action_(std::move(action)) {
    quiet_.setSingleShot(true);
    quiet_.setInterval(quiet);
    connect(&quiet_, &QTimer::timeout, this, &IdleTrigger::quietEnded);
}

IdleTrigger::~IdleTrigger() {
    // Removes the application-wide filter when the trigger is destroyed while still armed.
    disarm();
}

void IdleTrigger::arm() {
    if (armed_ || done_) return;
    armed_ = true;
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
    quiet_.start();
}

void IdleTrigger::disarm() {
    if (!armed_) return;
    armed_ = false;
    quiet_.stop();
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool IdleTrigger::eventFilter(QObject*, QEvent* event) {
    // Each input starts the quiet anew. (The application's filter sees every event once per
    // receiver; restarting a timer is all it costs.)
    if (armed_ && IsUserInput(event->type())) quiet_.start();
    // Returning false lets every event reach its receiver; the trigger only watches.
    return false;
}

void IdleTrigger::quietEnded() {
    if (!armed_) return;
    // A busy workstation at the end of the quiet costs another full interval, not a shorter retry.
    if (busy_ && busy_()) {
        quiet_.start();
        return;
    }
    // The filter comes off and done_ is set before the action runs, so input during the action
    // cannot restart anything.
    disarm();
    done_ = true;
    if (action_) action_();
}

} // namespace kestro
