/*
 * Points the core's text lookup at Qt's translation and installs, for the chosen language, Qt's
 * own translation and then the program's, both parented to the application object.
 */
#include "Translation.h"

#include "common/Translate.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace kestro {

namespace {
std::string QtTranslate(const char* context, const char* sourceText) {
    return QCoreApplication::translate(context, sourceText).toStdString();
}
} // namespace

bool InstallTranslation(UiLanguage language, const QString& programDir) {
    SetTextTranslator(QtTranslate);
    const QString code = UiLanguageCode(language);
    // Qt's own texts (standard buttons, file dialogs) in the same language, when installed.
    auto* qt = new QTranslator(QCoreApplication::instance());
    // A missing Qt file is not an error: the translator is dropped and standard texts stay
    // untranslated.
    if (qt->load("qtbase_" + code, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
    // Russian returns here, after Qt's texts were still loaded for it.
    if (language == UiLanguage::Russian) return true;
    auto* ours = new QTranslator(QCoreApplication::instance());
    if (!ours->load("kestro_" + code, programDir)) {
        delete ours;
        return false;
    }
    QCoreApplication::installTranslator(ours);
    return true;
}

} // namespace kestro
