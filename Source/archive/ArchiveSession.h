#pragma once
// The archive commands of the main window without their dialogs: "Открыть" (with the restore
// point written before the first opening), "Вернуть" and "Удалить данные измерения".
#include "ArchiveStore.h"

namespace kestro {

class ArchiveSession {
public:
    explicit ArchiveSession(ProgramFolder pf) : pf_(std::move(pf)) {}

    // At start-up "Вернуть" is available when a restore file was left by an earlier run.
    void startUp() { restoreEnabled_ = std::filesystem::exists(restorePath()); }
    bool restoreEnabled() const { return restoreEnabled_; }
    std::filesystem::path restorePath() const { return pf_ / files::kSrcData; }

    // "Открыть": the present experiment becomes the restore point unless one is pending, then
    // the chosen file is read. Errors (ArchiveError, FileError) propagate for the "Ошибка" box.
    void open(Experiment& e, const std::filesystem::path& file);
    // "Вернуть": back to the restore point; available again only after the next "Открыть".
    void restore(Experiment& e);

private:
    ProgramFolder pf_;
    bool restoreEnabled_ = false;
};

// "Удалить данные измерения": every curve cleared, mean curves hidden, backgrounds off,
// repetitions visible and included; comment and archive name cleared.
void ClearMeasurements(Experiment& e);

} // namespace kestro
