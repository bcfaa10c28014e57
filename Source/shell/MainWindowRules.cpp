/*
 * Functions for the main window's caption, the about box's version line and the Esc key, taking
 * everything from their arguments.
 */
#include "MainWindowRules.h"

#include "common/FileIO.h"

namespace kestro {

std::string MainCaption(std::string_view archivePath) {
    std::string caption = kMainCaption;
    if (archivePath.empty()) return caption;
    // Archive names may come from Windows ("C:\Data\Опыт 5.dat"): both separators end a folder.
    std::string_view name = archivePath;
    if (auto slash = name.find_last_of("/\\"); slash != std::string_view::npos) name.remove_prefix(slash + 1);
    // dot > 0 keeps a name whose only dot comes first whole: "/x/.cfg" gives " {.cfg}", and
    // "C:\Data\run 5.dat" gives " {run 5}".
    if (auto dot = name.find_last_of('.'); dot != std::string_view::npos && dot > 0)
        name = name.substr(0, dot);
    return caption + " {" + std::string(name) + "}";
}

std::string AboutVersionText(std::string_view version, std::string_view buildNumber) {
    std::string v(version);
    // "3" with build "17" gives "3.0.17" after the translated prefix.
    if (v.find('.') == std::string::npos) v += ".0";
    return Tr(QT_TRANSLATE_NOOP("Kestro", "Версия ")) + v + "." + std::string(buildNumber);
}

EscAction DecideEsc(bool instrumentBusy, bool stageOrSweepRunning, bool progressVisible,
                    ActiveWindow active) {
    // A running measurement with its progress shown is stopped whatever window is active;
    // otherwise Esc acts only when neither the main nor a channel window is active.
    if (instrumentBusy && stageOrSweepRunning && progressVisible) return EscAction::StopMeasurement;
    if (active != ActiveWindow::Other) return EscAction::Nothing;
    return instrumentBusy ? EscAction::StopOperationsAndClose : EscAction::CloseActiveWindow;
}

} // namespace kestro
