#pragma once
// Rules of the main window that need no widgets: captions, the about text, the Esc decision.
#include "common/Translate.h"
#include "curves/PeakTable.h"

#include <string>
#include <string_view>

namespace kestro {

inline constexpr const char* kMainCaption = "Kestro Professional";
// Shown through Qt's translation (QCoreApplication::translate("Kestro", ...)).
inline constexpr const char* kStatusMouseHint = kPeakTableMouseHint;
inline constexpr const char* kStatusCursorInitial = QT_TRANSLATE_NOOP("Kestro", "-99,99 В : -99,99 мкА");

// "Kestro Professional", plus " {name}" (file name without folder and extension) when an archive
// name is set.
std::string MainCaption(std::string_view archivePath);

// "Версия " (translated) + version (".0" appended when it has no ".") + "." + build number.
std::string AboutVersionText(std::string_view version, std::string_view buildNumber);

enum class ActiveWindow { Main, Channel, Other };

enum class EscAction {
    Nothing,
    StopMeasurement,        // stop the run and leave the running layout
    CloseActiveWindow,      // close the active (non-main, non-channel) window
    StopOperationsAndClose, // stop preparation and washing, mark idle, then close it
};

EscAction DecideEsc(bool instrumentBusy, bool stageOrSweepRunning, bool progressVisible, ActiveWindow active);

} // namespace kestro
