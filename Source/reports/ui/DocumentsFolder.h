#pragma once
#include <QString>

namespace kestro {

// The user's documents folder, where documents are proposed to be saved; the home folder when
// the desktop has none.
QString DocumentsFolder();

} // namespace kestro
