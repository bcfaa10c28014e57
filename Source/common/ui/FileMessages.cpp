/*
 * Turns a FileError's English text into a translated message. FileErrorMessage parses the verb and
 * the path out of the text, then asks the file system again why that path cannot be read or
 * written. The reason shown is therefore worked out now, not taken from the error.
 */
#include "FileMessages.h"

#include "common/FileIO.h"

#include <QCoreApplication>
#include <filesystem>
#include <unistd.h>

namespace kestro {

namespace fs = std::filesystem;

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("FileMessages", text);
}

QString Name(const fs::path& p) {
    return QString::fromStdString(PathToUtf8(p));
}

QString ReadReason(const fs::path& p) {
    std::error_code ec;
    const fs::file_status st = fs::status(p, ec);
    // The checks run from the most basic cause to the vaguest, and the first one that holds is
    // reported.
    if (!fs::exists(st)) return Tr("Файл не найден.");
    if (fs::is_directory(st)) return Tr("Это папка, а не файл.");
    if (!fs::is_regular_file(st)) return Tr("Это не обычный файл.");
    if (::access(p.c_str(), R_OK) != 0) return Tr("Нет прав на чтение файла.");
    return Tr("Файл не читается.");
}

QString WriteReason(const fs::path& p) {
    std::error_code ec;
    // A path without a folder part is checked against the current directory.
    const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
    if (fs::is_directory(p, ec)) return Tr("Это папка, а не файл.");
    if (!fs::is_directory(folder, ec)) return Tr("Папка \"%1\" не найдена.").arg(Name(folder));
    if (::access(folder.c_str(), W_OK) != 0 || (fs::exists(p, ec) && ::access(p.c_str(), W_OK) != 0))
        return Tr("Нет прав на запись в папку \"%1\".").arg(Name(folder));
    return Tr("Файл не записывается (возможно, диск заполнен).");
}

} // namespace

QString FileErrorMessage(const std::string& what) {
    // FileIO words its errors "Cannot open|create|write file "PATH". REASON".
    const std::string prefix = "Cannot ";
    const std::size_t open = what.find(" file \"");
    const std::size_t close = what.rfind("\".");
    // The path runs from just after ' file "' (7 characters) to the last '".'; any text not in
    // this shape is shown unchanged.
    if (what.rfind(prefix, 0) != 0 || open == std::string::npos || close == std::string::npos || close <= open + 7)
        return QString::fromStdString(what);
    const std::string verb = what.substr(prefix.size(), open - prefix.size());
    const fs::path path = PathFromUtf8(what.substr(open + 7, close - open - 7));
    // Only "open" is treated as a read failure; "create", "write" and any other verb get the write
    // reasons.
    if (verb == "open")
        return Tr("Не удаётся открыть файл \"%1\".").arg(Name(path)) + "\n" + ReadReason(path);
    return Tr("Не удаётся записать файл \"%1\".").arg(Name(path)) + "\n" + WriteReason(path);
}

QString ErrorMessage(const std::exception& e) {
    if (dynamic_cast<const FileError*>(&e)) return FileErrorMessage(e.what());
    return QString::fromUtf8(e.what());
}

void TellError(Prompts& prompts, const std::exception& e) {
    prompts.tell(Tr("Ошибка").toStdString(), ErrorMessage(e).toStdString(), PromptIcon::Error);
}

} // namespace kestro
