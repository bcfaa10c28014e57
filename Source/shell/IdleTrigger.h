#pragma once
// An action run once when the workstation has been left alone: `quiet` without keyboard or mouse
// input anywhere in the program, and nothing measuring (busy() false when the quiet ends; else it
// waits for another quiet). The updater's check starts so, and never while a user is working, an
// analysis runs or the start-up is being measured (the caller does not arm it then).
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

namespace kestro {

class IdleTrigger : public QObject {
public:
    IdleTrigger(std::chrono::milliseconds quiet, std::function<bool()> busy, std::function<void()> action,
                QObject* parent = nullptr);
    ~IdleTrigger() override;

    // Starts watching (again nothing once the action has run).
    void arm();
    bool armed() const { return armed_; }
    bool done() const { return done_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void quietEnded();
    void disarm();

    QTimer quiet_;
    std::function<bool()> busy_;
    std::function<void()> action_;
    bool armed_ = false;
    bool done_ = false;
};

} // namespace kestro
