/*
 * Falls back to the home folder when Qt reports no documents location or when that folder does not
 * exist.
 */
#include "DocumentsFolder.h"

#include <QDir>
#include <QStandardPaths>

namespace kestro {

QString DocumentsFolder() {
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!docs.isEmpty() && QDir(docs).exists()) return docs;
    return QDir::homePath();
}

} // namespace kestro
