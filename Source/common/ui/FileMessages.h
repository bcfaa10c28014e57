#pragma once
// What a window says when a file could not be read or written: in the program's language, naming
// the file, with a reason taken from the file system (the system's own message is in English).
#include "common/Prompts.h"

#include <QString>

#include <exception>
#include <string>

namespace kestro {

// The message for the text of a FileError ("Cannot open file "PATH". …"); any other text is
// returned as it is.
QString FileErrorMessage(const std::string& what);
// The message for an error caught around a user action: a FileError as above, any other error
// with its own text.
QString ErrorMessage(const std::exception& e);
// Tells that message in the "Ошибка" box.
void TellError(Prompts& prompts, const std::exception& e);

} // namespace kestro
