/*
 * Holds each user-facing text of the updater as a Russian source string, marked with
 * QT_TRANSLATE_NOOP in context "Update". The macro leaves the string unchanged, and that constant
 * is what code passes to Tr(). Qt finds a translation by the exact source text, so changing a
 * space or the order of "\r\n" in a constant drops its translation until the translation file
 * matches again. Texts ending in a space are prefixes that code completes with a version or a
 * name. "%1" and "%2" take Tr()'s arguments in order.
 */
#pragma once
// The updater's own texts, marked with QT_TRANSLATE_NOOP and shown through Tr() (Translate.h);
// "%1", "%2" are filled in by Tr().
#include "Translate.h"

namespace kestro::update::texts {

inline constexpr const char* kProgressCaption = QT_TRANSLATE_NOOP("Update", "Обновление");
inline constexpr const char* kPleaseWait = QT_TRANSLATE_NOOP("Update", "Подождите...\r\n");
// Shown only with "force", when the host cannot take the single-instance lock.
inline constexpr const char* kAlreadyRunning = QT_TRANSLATE_NOOP("Update", "Процесс обновления уже запущен");
// Shown only with "force", when the host finds no connection for the configured servers.
inline constexpr const char* kNoInternet = QT_TRANSLATE_NOOP("Update", "Соединение с Интернет отсутствует");
// %1 is the program folder in UTF-8. It is shown only with "force", and nothing is downloaded when
// this applies.
inline constexpr const char* kFolderReadOnly = QT_TRANSLATE_NOOP(
    "Update", "Папка программы %1 закрыта для записи: программу обновляет тот, кто её установил "
              "(пакет Debian обновляется через apt)");
// Shown with "force" when no server check succeeded, followed by each collected problem on its own
// line.
inline constexpr const char* kCannotConnect = QT_TRANSLATE_NOOP("Update", "Невозможно соединится с сервером...");
inline constexpr const char* kChecking = QT_TRANSLATE_NOOP("Update", "Проверка новой версии...");
// Becomes the progress text once update.txt names a newer version, before the manifest and package
// are fetched.
inline constexpr const char* kFound =
    QT_TRANSLATE_NOOP("Update", "Найдена новая версия.\n\rИдёт копирование файлов.\n\rПожайлуйста подождите...");
// The trailing space matters: the newest version from update.txt is appended right after it.
inline constexpr const char* kUpdatedPrefix = QT_TRANSLATE_NOOP("Update", "Приложение обновлено\n\rНовая версия ");
// Like kCannotConnect, this is followed by the problems gathered so far, such as a skipped server
// line or an earlier server's failure.
inline constexpr const char* kNoNewVersion = QT_TRANSLATE_NOOP("Update", "Новой версии приложения не найдено...");
inline constexpr const char* kOkButton = QT_TRANSLATE_NOOP("Update", "Ок");

// Completed with the product name from Update.config to form the change list's caption.
inline constexpr const char* kChangeListCaptionPrefix = QT_TRANSLATE_NOOP("Update", "Обновление приложения ");
inline constexpr const char* kNewVersionLoaded = QT_TRANSLATE_NOOP("Update", "Загружена новая версия программы.");
inline constexpr const char* kChangeListTitle = QT_TRANSLATE_NOOP("Update", "Список изменений");
inline constexpr const char* kRestartNeeded =
    QT_TRANSLATE_NOOP("Update", "Что бы обновления вступили в силу, необходимо перезапустить приложение");
inline constexpr const char* kChangeListOk = QT_TRANSLATE_NOOP("Update", "ОК");
inline constexpr const char* kVersionPrefix = QT_TRANSLATE_NOOP("Update", "Версия: ");

inline constexpr const char* kWait = QT_TRANSLATE_NOOP("Update", "Подождите");
inline constexpr const char* kInstalling = QT_TRANSLATE_NOOP("Update", "Идёт обновление приложения");
inline constexpr const char* kInstalled = QT_TRANSLATE_NOOP("Update", "Приложение обновлено");
inline constexpr const char* kStartAgain = QT_TRANSLATE_NOOP("Update", "Запустите приложение заново");

// Reasons added below "Невозможно соединится с сервером..." so a service engineer sees why.
inline constexpr const char* kNoConfig = QT_TRANSLATE_NOOP("Update", "Не найден файл настроек Update.config");
// Added only when Update.config was found but lists no server. A missing file gives no such line.
inline constexpr const char* kNoServers = QT_TRANSLATE_NOOP("Update", "В Update.config не указан ни один сервер");
// Used both when publickey is absent and when it cannot be decoded.
inline constexpr const char* kNoPublicKey =
    QT_TRANSLATE_NOOP("Update", "В Update.config не указан открытый ключ проверки пакета (publickey)");
// The verifier's own reason follows in parentheses.
inline constexpr const char* kBadSignature = QT_TRANSLATE_NOOP("Update", "Подпись пакета обновления неверна: пакет не принят");
// Followed by the names of the files that could not be replaced, one per line.
inline constexpr const char* kNotReplaced = QT_TRANSLATE_NOOP("Update", "Не удалось заменить файлы:");

// Trust of a published version: what refuses a server's release.
inline constexpr const char* kNoManifest = QT_TRANSLATE_NOOP(
    "Update", "На сервере нет описания версии update.manifest: обновление без подписанной версии не "
              "принимается (опубликуйте его командой Update --publish)");
// This and the following trust reasons reach the problems prefixed with the server's position and
// ": ".
inline constexpr const char* kManifestNotSigned = QT_TRANSLATE_NOOP(
    "Update", "Описание версии update.manifest не подписано (нет update.manifest.sig): обновление не принято");
inline constexpr const char* kChangesNotSigned = QT_TRANSLATE_NOOP(
    "Update", "Список изменений update.txt не совпадает с подписанным описанием версии: обновление не принято");
// %1 is the newest version listed in update.txt, formatted. %2 is the manifest's version exactly
// as written.
inline constexpr const char* kVersionMismatch = QT_TRANSLATE_NOOP(
    "Update", "update.txt объявляет версию %1, а подписана версия %2: обновление не принято");
// Reported only after a resumed download that did not match has been fetched whole a second time.
inline constexpr const char* kPackageMismatch = QT_TRANSLATE_NOOP(
    "Update", "Пакет update.zip не совпадает с подписанным описанием версии: пакет не принят");
inline constexpr const char* kTlsRefused = QT_TRANSLATE_NOOP(
    "Update", "%1: сервер не включил TLS, а Update.config требует TLS для этого сервера: сервер пропущен");

// Reasons why update.manifest cannot be read.
inline constexpr const char* kManifestUnreadable =
    QT_TRANSLATE_NOOP("Update", "Описание версии update.manifest не читается: %1");
// These reasons fill the %1 of kManifestUnreadable.
inline constexpr const char* kManifestEmpty = QT_TRANSLATE_NOOP("Update", "файл пуст");
// %1 is kMaxManifestSize in bytes.
inline constexpr const char* kManifestTooLarge = QT_TRANSLATE_NOOP("Update", "файл больше %1 байт");
inline constexpr const char* kManifestNotText =
    QT_TRANSLATE_NOOP("Update", "в файле есть байты, которых не бывает в тексте ASCII");
inline constexpr const char* kManifestNoHeader =
    QT_TRANSLATE_NOOP("Update", "первая строка должна быть «%1»");
inline constexpr const char* kManifestNoEquals = QT_TRANSLATE_NOOP("Update", "строка %1 не вида ключ=значение");
// %1 is the line number, counting the header as 1. %2 is the repeated key.
inline constexpr const char* kManifestRepeatedKey =
    QT_TRANSLATE_NOOP("Update", "строка %1: ключ «%2» уже был");
inline constexpr const char* kManifestMissingKey = QT_TRANSLATE_NOOP("Update", "нет ключа «%1»");
inline constexpr const char* kManifestBadVersion = QT_TRANSLATE_NOOP("Update", "версия «%1» не число");
// %1 is the size text, cut to 40 bytes. %2 is kMaxPackageSize.
inline constexpr const char* kManifestBadSize =
    QT_TRANSLATE_NOOP("Update", "размер пакета «%1» не число от 1 до %2");
inline constexpr const char* kManifestBadHash =
    QT_TRANSLATE_NOOP("Update", "значение «%1» не SHA-256 (64 шестнадцатеричные цифры строчными буквами)");

// Installing all or nothing.
inline constexpr const char* kInstallFailed =
    QT_TRANSLATE_NOOP("Update", "Обновление не установлено: программа осталась прежней версии.");
// Appended after the failed file list: the staged set is kept, so the next "update" tries again.
inline constexpr const char* kInstallRetried =
    QT_TRANSLATE_NOOP("Update", "Установка будет повторена при следующем выходе из программы.");
inline constexpr const char* kFolderInTheWay = QT_TRANSLATE_NOOP("Update", "на месте файла папка");

// Update.config.
inline constexpr const char* kServerLineUnknownWord = QT_TRANSLATE_NOOP(
    "Update", "Update.config, строка %1: после сервера допускается только слово tls, а не «%2»: сервер пропущен");

// The command line.
inline constexpr const char* kUnknownOption = QT_TRANSLATE_NOOP("Update", "Update: неизвестный параметр «%1»");
inline constexpr const char* kOptionNotFirst =
    QT_TRANSLATE_NOOP("Update", "Update: параметр «%1» пишется первым");
inline constexpr const char* kOptionNeedsValue = QT_TRANSLATE_NOOP("Update", "Update: после «%1» нужна папка");
inline constexpr const char* kUsageTitle = QT_TRANSLATE_NOOP("Update", "Запуск:");

// Publishing a release.
inline constexpr const char* kPublishUsage = QT_TRANSLATE_NOOP("Update", "Запуск: Update --publish ПАПКА КЛЮЧ.pem");
inline constexpr const char* kPublishCannotRead = QT_TRANSLATE_NOOP("Update", "%1 не читается: %2");
inline constexpr const char* kPublishNoVersion =
    QT_TRANSLATE_NOOP("Update", "в update.txt нет ни одной строки version=…: нечего публиковать");
inline constexpr const char* kPublishBadPackage =
    QT_TRANSLATE_NOOP("Update", "update.zip не будет принят программой обновления: %1");
inline constexpr const char* kPublishSigned =
    QT_TRANSLATE_NOOP("Update", "Подписана версия %1: update.zip (%2 байт), update.txt");
inline constexpr const char* kPublishWritten = QT_TRANSLATE_NOOP("Update", "Записаны %1 и %2");
inline constexpr const char* kPublishUpload = QT_TRANSLATE_NOOP(
    "Update", "Выложите в папку сервера в двоичном режиме: update.txt, update.zip, update.manifest, "
              "update.manifest.sig");

} // namespace kestro::update::texts
