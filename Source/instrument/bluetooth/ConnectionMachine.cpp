#include "ConnectionMachine.h"

#include "DeviceNames.h"

#include <algorithm>

namespace kestro {

void ConnectionMachine::resetForInit() {
    firstError_ = false;
    if (phase_ == Phase::AwaitingData) {
        phase_ = Phase::Opening;
        dataDue_.reset();
    }
    sink_.setRetryMark(false);
}

std::string ConnectionMachine::shownName(const std::string& friendly) const {
    if (originalNames_ || sink_.originalName(friendly)) return friendly;
    return DisplayNumber(friendly, false);
}

void ConnectionMachine::connect(std::string_view name, bool manual, std::int64_t nowMs) {
    if (manual) {
        firstError_ = false;
        dataDue_.reset();
        if (phase_ == Phase::AwaitingData) phase_ = Phase::Opening;
        sink_.setRetryMark(false);
        const std::string target = name.empty() ? active_ : std::string(name);
        if (!radio_ && sink_.needsRadio(target)) return;
    }
    if (!name.empty()) active_ = std::string(name);
    sink_.showWait(active_);
    // The old link goes first; the new one opens after a pause the analyser needs to notice it.
    phase_ = Phase::Reopening;
    dataDue_.reset();
    sink_.closeLink();
    phase_ = Phase::Reopening; // closing may have reported the old link as closed
    openDue_ = nowMs + kReopenDelayMs;
}

void ConnectionMachine::openNow() {
    phase_ = Phase::Opening;
    sink_.entryState(active_, EntryState::Connecting);
    if (!sink_.openLink(active_)) {
        // Not among the known instruments: nothing will ever answer, so the wait ends here.
        phase_ = Phase::Idle;
        sink_.hideWait();
        sink_.entryState(active_, EntryState::Error);
        sink_.alert(ConnectionAlert::NotFound);
        sink_.connectError(Tr(QT_TRANSLATE_NOOP("Kestro", "Прибор ")) + active_ +
                           Tr(QT_TRANSLATE_NOOP("Kestro", " не найден среди сопряжённых устройств")));
    }
}

void ConnectionMachine::disconnect(std::string_view name) {
    active_ = std::string(name);
    phase_ = Phase::Idle;
    openDue_.reset();
    dataDue_.reset();
    sink_.closeLink();
}

void ConnectionMachine::portOpened(std::int64_t nowMs) {
    if (phase_ == Phase::Idle || phase_ == Phase::Reopening) return; // a link we no longer want
    phase_ = Phase::AwaitingData;
    dataDue_ = nowMs + kFirstDataMs;
}

void ConnectionMachine::dataReceived(std::int64_t) {
    if (phase_ != Phase::AwaitingData) return;
    dataDue_.reset();
    phase_ = Phase::Connected;
    sink_.hideWait();
    sink_.entryState(active_, EntryState::Connected);
    sink_.connected(active_, shownName(active_));
}

void ConnectionMachine::portClosed() {
    if (phase_ == Phase::Connected) phase_ = Phase::Idle;
    sink_.entryState(active_, EntryState::NotConnected);
    sink_.disconnected(active_);
}

void ConnectionMachine::portError(std::string_view message, std::int64_t nowMs) {
    // A late error of a link closed on purpose, or of one being replaced, starts nothing.
    if (phase_ == Phase::Idle || phase_ == Phase::Reopening) return;
    dataDue_.reset();
    sink_.entryState(active_, EntryState::Error);
    if (firstError_) {
        phase_ = Phase::Idle;
        sink_.hideWait();
        sink_.alert(ConnectionAlert::NotFound);
        sink_.connectError(std::string(message));
        return;
    }
    retry(nowMs);
}

void ConnectionMachine::retry(std::int64_t nowMs) {
    firstError_ = true;
    sink_.setRetryMark(true);
    connect({}, false, nowMs);
}

void ConnectionMachine::tick(std::int64_t nowMs) {
    if (openDue_ && nowMs >= *openDue_) {
        openDue_.reset();
        openNow();
    }
    if (dataDue_ && nowMs >= *dataDue_) {
        dataDue_.reset();
        if (firstError_) {
            // Final: the link that never spoke is closed, so the entry does not stay "connecting".
            phase_ = Phase::Idle;
            sink_.alert(ConnectionAlert::NoData);
            sink_.hideWait();
            sink_.closeLink();
            sink_.entryState(active_, EntryState::Error);
            return;
        }
        retry(nowMs);
    }
}

std::optional<std::int64_t> ConnectionMachine::nextDeadline() const {
    if (openDue_ && dataDue_) return std::min(*openDue_, *dataDue_);
    return openDue_ ? openDue_ : dataDue_;
}

} // namespace kestro
