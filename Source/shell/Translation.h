#pragma once
// The interface language of a program: its translation loaded at start.
#include "common/UiLanguage.h"

#include <QString>

namespace kestro {

// Loads the translation of `language` into the application: "kestro_en.qm" from the program's
// folder (the build's bin/ and the installed program folder alike) and Qt's own texts for the
// language when the system has them; the core's texts follow (common/Translate.h). Russian, the
// language the texts are written in, needs no file of ours. Returns false when our file for the
// language is missing or unreadable: the texts then stay Russian.
bool InstallTranslation(UiLanguage language, const QString& programDir);

} // namespace kestro
