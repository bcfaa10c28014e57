/*
 * Runs the method menu commands on the session's current method. Files are picked through Prompts
 * and read or written by LoadMethod and SaveMethod; an exception is told to the user and becomes a
 * false result. After each successful change the host gets methodReplaced. The editor is built
 * once on first use, and show() runs it modally on a copy from the MethodEditSession, which
 * decides whether that copy is taken.
 */
#include "MethodCommands.h"

#include "common/FileIO.h"
#include "common/Prompts.h"
#include "common/ui/FileMessages.h"
#include "host/ui/MainWindowHost.h"
#include "instrument/SweepParams.h"
#include "method/MethodFile.h"
#include "method/ui/TrassDlg.h"
#include "settings/WorkstationSession.h"

#include <QFileInfo>

namespace kestro {

MethodCommands::MethodCommands(MainWindowHost& host, WorkstationSession& session, Prompts& prompts,
                               QObject* parent)
    : QObject(parent), host_(host), session_(session), prompts_(prompts), edit_(session.method()) {}

MethodCommands::~MethodCommands() = default;

TTrassDlg* MethodCommands::editor() {
    if (editor_) return editor_;
    editor_ = new TTrassDlg(prompts_, host_.window());
    // The packet of every sweep the editor lets through can be built.
    editor_->model().packetCheck = [](const TMethodRec& m, int slot) -> std::string {
        try {
            ComputeSweepParams(m, slot, false);
            return {};
        } catch (const SweepRefused& e) {
            return e.what();
        }
    };
    connect(editor_, &TTrassDlg::rowsChanged, this, [this] { host_.channels().restorePeakWindows(); });
    return editor_;
}

QString MethodCommands::methodsFolder() const {
    return QString::fromStdString(PathToUtf8(session_.folder() / files::kMethods));
}

bool MethodCommands::load() {
    auto file =
        prompts_.openFile(tr("Загрузка методики").toStdString(),
                          tr("Файлы методик анализа (*.mtd)").toStdString(), methodsFolder().toStdString());
    if (!file) return false;
    return loadFile(*file);
}

bool MethodCommands::loadFile(const std::string& file) {
    // The file name is recorded before the load, so it is set even when LoadMethod throws.
    session_.method().CurMethodFile = file;
    try {
        LoadMethod(session_.method(), PathFromUtf8(file));
    } catch (const std::exception& e) {
        TellError(prompts_, e);
        return false;
    }
    // The host refreshes status and actions before show() opens the editor on the new method.
    host_.methodReplaced();
    show();
    return true;
}

bool MethodCommands::save() {
    auto file = prompts_.saveFile(tr("Сохранение методики").toStdString(),
                                  tr("Файлы методик анализа (*.mtd)").toStdString(),
                                  methodsFolder().toStdString(), session_.method().CurMethodFile);
    if (!file) return false;
    std::string path = *file;
    // Only a name with no suffix gets one: "a" becomes "a.mtd", while "a.txt" stays as it is.
    if (QFileInfo(QString::fromStdString(path)).suffix().isEmpty()) path += ".mtd";
    try {
        SaveMethod(session_.method(), PathFromUtf8(path));
    } catch (const std::exception& e) {
        TellError(prompts_, e);
        return false;
    }
    host_.methodReplaced();
    return true;
}

void MethodCommands::show() {
    MethodState& st = session_.method();
    // Open already (a method loaded while it is shown): it takes the new copy and stays open.
    TTrassDlg* dlg = editor();
    // A dialog that is already open is in its modal exec further up the stack, so it only receives
    // the new method and this call returns.
    if (dlg->isVisible()) {
        dlg->setMethod(st.CurMethod, st.Extra);
        return;
    }
    dlg->setMethod(edit_.begin(), st.Extra);
    if (auto p = host_.pointBelow(ActionId::MethodShow)) dlg->move(*p);
    const bool accepted = dlg->exec() == QDialog::Accepted;
    const TMethodRec& edited = dlg->model().method0();
    // The filter order goes to the channel windows only on acceptance, and before the session
    // decides whether to take the copy.
    if (accepted && dlg->filterChanged()) host_.channels().setFilterOrder(edited.FilterOrder);
    MethodEditSession::Outcome o = edit_.finish(accepted, edited, dlg->model().extra());
    if (!o.taken) return;
    host_.channels().methodChanged(o.resetMarkers);
    host_.methodReplaced();
}

void MethodCommands::editVerificationMethod() {
    try {
        LoadMethod(session_.method(), session_.folder().verificationMethodPath());
    } catch (const std::exception& e) {
        TellError(prompts_, e);
        return;
    }
    host_.methodReplaced();
    show();
}

bool MethodCommands::takeStageLevel(int stage, int level) {
    // Nothing is stored when the editor was never made or is hidden, and the caller learns this
    // from false.
    if (!editor_ || !editor_->isVisible()) return false;
    editor_->setStageLevel(stage, level);
    return true;
}

} // namespace kestro
