/*
 * Runs the main window's archive commands on one shared Experiment, moving data between it, the
 * ConditionsPanel and archive files through SaveToArchive and LoadFromArchive. The file dialogs
 * start in the folder of the last archive, which is kept in FormStorage. Before the first load of
 * a run, the current experiment is written to the kSrcData file, and the restore action then
 * depends on that file existing, so restore() can bring the experiment back later. Each public
 * command emits finished() at its end. Errors from archive reads and writes are caught and shown
 * through Prompts instead of propagating.
 */
#include "ArchiveCommands.h"

#include "archive/ArchiveSession.h"
#include "archive/ArchiveStore.h"
#include "common/FileIO.h"
#include "common/ui/FileMessages.h"
#include "method/MethodConstants.h"
#include "archive/ui/ConditionsPanel.h"

#include <QAction>
#include <QApplication>
#include <QCursor>

namespace kestro {

namespace fs = std::filesystem;

namespace {
constexpr const char* kFormSection = "TMainForm";
constexpr const char* kLastName = "ArchiveLastName.Caption";

// Hourglass and a status text for the length of one archive operation.
class BusyScope {
public:
    // The status text is emitted before the wait cursor is set, and the destructor undoes both. An
    // exception inside the guarded call therefore still restores the cursor and clears the status.
    BusyScope(ArchiveCommands* owner, const QString& text) : owner_(owner) {
        emit owner_->statusText(text);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BusyScope() {
        QApplication::restoreOverrideCursor();
        emit owner_->statusText(QString());
    }

private:
    ArchiveCommands* owner_;
};
} // namespace

ArchiveCommands::ArchiveCommands(Experiment& experiment, const ProgramFolder& folder, Prompts& prompts,
                                 FormStorage& storage, ConditionsPanel* panel, QAction* restoreAction,
                                 QObject* parent)
    : QObject(parent), e_(experiment), pf_(folder), prompts_(prompts), storage_(storage), panel_(panel),
      restore_(restoreAction) {}

std::string ArchiveCommands::lastArchive() const {
    return storage_.readString(kFormSection, kLastName, "");
}

// Falls back to the program's Archive folder when nothing is remembered or the remembered folder
// no longer exists. The error_code keeps a failing check from throwing.
std::string ArchiveCommands::startFolder() const {
    std::string last = lastArchive();
    if (!last.empty()) {
        fs::path dir = PathFromUtf8(last).parent_path();
        std::error_code ec;
        if (!dir.empty() && fs::is_directory(dir, ec)) return PathToUtf8(dir);
    }
    return PathToUtf8(pf_ / files::kArchive);
}

void ArchiveCommands::rememberLast(const std::string& path) {
    storage_.writeString(kFormSection, kLastName, path);
}

// Copies the comment and the three conditions from the panel into the experiment. This runs before
// each archive write, so the file holds what the panel shows.
void ArchiveCommands::takePanel() {
    e_.SetComment(panel_->comment().toStdString());
    e_.conditions = {panel_->temperature(), panel_->pressure(), panel_->humidity()};
}

// The panel collapses when the comment is empty. The conditions are copied back only if the
// kIfParam file exists in the temp folder; otherwise the panel keeps its values.
void ArchiveCommands::showInPanel() {
    QString comment = QString::fromStdString(e_.Comment());
    panel_->setComment(comment);
    panel_->setCollapsed(comment.isEmpty());
    std::error_code ec;
    if (fs::exists(pf_ / files::kTemp / kIfParam, ec))
        panel_->setConditions(e_.conditions.Temperature, e_.conditions.Pressure, e_.conditions.Humidity);
}

bool ArchiveCommands::save() {
    DeleteDataMembers(pf_);
    if (!e_.hasCurves()) {
        emit alert(tr("Сообщение"), tr(kNoData));
        return false;
    }
    if (panel_->collapsed() && panel_->comment().isEmpty()) {
        // The next "Сохранить" finds the panel open and saves without a comment.
        emit alert(tr("Сообщение"), tr(kEnterComment));
        panel_->setCollapsed(false);
        panel_->focusComment();
        return false;
    }
    takePanel();
    // The proposed name joins the start folder with the current archive name, for example folder
    // /a and name b.dat give /a/b.dat. It is offered only when the experiment already has a name.
    std::string proposed = PathToUtf8(PathFromUtf8(startFolder()) / PathFromUtf8(e_.ArchiveName()));
    auto file = prompts_.saveFile(tr("Сохранить эксперимент в архив").toStdString(), tr(kFilter).toStdString(), startFolder(),
                                  e_.ArchiveName().empty() ? std::string() : proposed);
    bool saved = false;
    if (file) {
        fs::path path = PathFromUtf8(*file);
        // A name typed without an extension gets ".dat", so "run5" is saved and remembered as
        // "run5.dat".
        if (!path.has_extension()) path += ".dat";
        rememberLast(PathToUtf8(path));
        // The panel collapses before the write, whether the write then succeeds or fails.
        panel_->setCollapsed(true);
        try {
            BusyScope busy(this, tr(" Идет сохранение в архив..."));
            SaveToArchive(e_, pf_, path, false);
            saved = true;
        } catch (const std::exception& ex) {
            TellError(prompts_, ex);
        }
        // The archive name is signalled after both a successful and a failed save.
        emit archiveNameChanged(QString::fromStdString(e_.ArchiveName()));
    }
    emit finished();
    return saved;
}

bool ArchiveCommands::load(const fs::path& path) {
    try {
        if (!restore_->isEnabled()) {
            // The experiment as it was before the first archive of the run, for "Вернуть",
            // with the comment and conditions as the panel shows them.
            takePanel();
            // If this backup write throws, nothing is loaded. Because the action stays disabled,
            // the next load tries the backup again.
            SaveToArchive(e_, pf_, pf_ / files::kSrcData, true);
        }
        std::error_code ec;
        // The action follows whether kSrcData exists, not whether it was just written, so a backup
        // left by an earlier load also enables it.
        restore_->setEnabled(fs::exists(pf_ / files::kSrcData, ec));
        BusyScope busy(this, tr(" Идет загрузка из архива..."));
        // On failure the catch returns false before the panel or any signal is updated.
        LoadFromArchive(e_, pf_, path);
    } catch (const std::exception& ex) {
        TellError(prompts_, ex);
        return false;
    }
    showInPanel();
    emit archiveNameChanged(QString::fromStdString(e_.ArchiveName()));
    emit experimentReplaced();
    return true;
}

bool ArchiveCommands::open() {
    DeleteDataMembers(pf_);
    auto file = prompts_.openFile(tr("Открыть архив эксперимента").toStdString(), tr(kFilter).toStdString(), startFolder());
    bool done = false;
    if (file) {
        // The path is remembered before loading, so even a failed load sets the next start folder.
        rememberLast(*file);
        done = load(PathFromUtf8(*file));
    }
    emit finished();
    return done;
}

bool ArchiveCommands::openFile(const std::string& path) {
    rememberLast(path);
    bool done = load(PathFromUtf8(path));
    emit finished();
    return done;
}

bool ArchiveCommands::restore() {
    // The action is disabled first, so the backup is restored at most once. It stays disabled
    // until a later load enables it again.
    restore_->setEnabled(false);
    bool done = false;
    try {
        BusyScope busy(this, tr(" Идет загрузка из архива..."));
        LoadFromArchive(e_, pf_, pf_ / files::kSrcData);
        done = true;
    } catch (const std::exception& ex) {
        TellError(prompts_, ex);
    }
    if (done) {
        // Markers are recomputed for all three channels here. load() does not do this.
        for (int ch = 1; ch <= 3; ++ch)
            e_.channel(ch).UpdateMarkers();
        showInPanel();
        emit archiveNameChanged(QString::fromStdString(e_.ArchiveName()));
        emit experimentReplaced();
    }
    emit finished();
    return done;
}

// Clears without a question or an archive write, and signals an empty archive name.
void ArchiveCommands::clearData() {
    ClearMeasurements(e_);
    panel_->setComment({});
    panel_->setCollapsed(true);
    emit archiveNameChanged({});
    emit experimentReplaced();
    emit finished();
}

} // namespace kestro
