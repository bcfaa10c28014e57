#pragma once
// Opening a link to an analyser and deciding when it really works: the link counts only after the
// analyser has sent something within 1 s of the connection; a failed attempt (no data, or a fatal
// error) is retried once, the second failure is final and reported by an alert. Time is passed
// in by the caller (milliseconds of any steady clock), so the rules run without timers in tests.
#include "EntryLook.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestro {

enum class ConnectionAlert { NoData, NotFound };

inline constexpr const char* kAlertHeading = QT_TRANSLATE_NOOP("Kestro", "Сообщение");
inline constexpr const char* kAlertNoData = QT_TRANSLATE_NOOP("Kestro", "К прибору невозможно подключиться.\r\n");
inline constexpr const char* kAlertNotFound =
    QT_TRANSLATE_NOOP("Kestro", "Прибор не найден.\r\nВозможно он выключен, либо нет связи с прибором.");
inline constexpr const char* kWaitConnecting = QT_TRANSLATE_NOOP("Kestro", "Идёт подключение к устройству ");

// What the machine asks of the program around it.
class ConnectionSink {
public:
    virtual ~ConnectionSink() = default;
    virtual void showWait(const std::string& name) = 0; // "Идёт подключение к устройству " + name
    virtual void hideWait() = 0;
    virtual void setRetryMark(bool shown) = 0; // "*" in the wait window
    virtual void closeLink() = 0;
    // Opens the link to the named instrument; false when it is not among the known (paired) ones.
    virtual bool openLink(const std::string& name) = 0;
    virtual void entryState(const std::string& name, EntryState state) = 0;
    virtual void connected(const std::string& friendly, const std::string& shown) = 0;
    virtual void disconnected(const std::string& friendly) = 0;
    virtual void connectError(const std::string& message) = 0;
    virtual void alert(ConnectionAlert which) = 0;
    // Entries that show their full name (network and serial instruments).
    virtual bool originalName(const std::string& /*name*/) const { return false; }
    // Entries reached over Bluetooth cannot be connected without a radio.
    virtual bool needsRadio(const std::string& /*name*/) const { return true; }
};

class ConnectionMachine {
public:
    static constexpr std::int64_t kFirstDataMs = 1000;
    static constexpr std::int64_t kReopenDelayMs = 500;

    enum class Phase { Idle, Reopening, Opening, AwaitingData, Connected };

    explicit ConnectionMachine(ConnectionSink& sink) : sink_(sink) {}

    void setRadio(bool present) { radio_ = present; }
    bool radio() const { return radio_; }
    void setOriginalNames(bool on) { originalNames_ = on; }

    // The list is rebuilt: the retry bookkeeping starts afresh.
    void resetForInit();

    // Connect (name, manual): an empty name means the active name.
    void connect(std::string_view name, bool manual, std::int64_t nowMs);
    // Disconnect (name): the link is closed on purpose.
    void disconnect(std::string_view name);

    // Link events.
    void portOpened(std::int64_t nowMs);
    void portClosed();
    void portError(std::string_view message, std::int64_t nowMs);
    // A received chunk; the first one after the link opened confirms the connection.
    void dataReceived(std::int64_t nowMs);

    // Runs what has fallen due by nowMs.
    void tick(std::int64_t nowMs);
    // When tick() next has something to do.
    std::optional<std::int64_t> nextDeadline() const;

    const std::string& activeName() const { return active_; }
    void setActiveName(std::string name) { active_ = std::move(name); }
    Phase phase() const { return phase_; }
    bool possiblyConnect() const { return phase_ == Phase::AwaitingData; }
    bool firstError() const { return firstError_; }
    std::string shownName(const std::string& friendly) const;

private:
    void retry(std::int64_t nowMs);
    void openNow();

    ConnectionSink& sink_;
    bool radio_ = true;
    bool originalNames_ = false;
    bool firstError_ = false;
    std::string active_;
    Phase phase_ = Phase::Idle;
    std::optional<std::int64_t> openDue_;
    std::optional<std::int64_t> dataDue_;
};

} // namespace kestro
