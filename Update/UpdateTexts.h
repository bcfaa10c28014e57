#pragma once
// The updater's own texts, shown exactly as written here.
namespace kestro::update::texts {

inline constexpr const char* kProgressCaption = "Обновление";
inline constexpr const char* kPleaseWait = "Подождите...\r\n";
inline constexpr const char* kAlreadyRunning = "Процесс обновления уже запущен";
inline constexpr const char* kNoInternet = "Соединение с Интернет отсутствует";
inline constexpr const char* kCannotConnect = "Невозможно соединится с сервером...";
inline constexpr const char* kChecking = "Проверка новой версии...";
inline constexpr const char* kFound =
    "Найдена новая версия.\n\rИдёт копирование файлов.\n\rПожайлуйста подождите...";
inline constexpr const char* kUpdatedPrefix = "Приложение обновлено\n\rНовая версия ";
inline constexpr const char* kNoNewVersion = "Новой версии приложения не найдено...";
inline constexpr const char* kOkButton = "Ок";

inline constexpr const char* kChangeListCaptionPrefix = "Обновление приложения ";
inline constexpr const char* kNewVersionLoaded = "Загружена новая версия программы.";
inline constexpr const char* kChangeListTitle = "Список изменений";
inline constexpr const char* kRestartNeeded =
    "Что бы обновления вступили в силу, необходимо перезапустить приложение";
inline constexpr const char* kChangeListOk = "ОК";
inline constexpr const char* kVersionPrefix = "Версия: ";

inline constexpr const char* kWait = "Подождите";
inline constexpr const char* kInstalling = "Идёт обновление приложения";
inline constexpr const char* kInstalled = "Приложение обновлено";
inline constexpr const char* kStartAgain = "Запустите приложение заново";

// Reasons added below "Невозможно соединится с сервером..." so a service engineer sees why.
inline constexpr const char* kNoConfig = "Не найден файл настроек Update.config";
inline constexpr const char* kNoServers = "В Update.config не указан ни один сервер";
inline constexpr const char* kNoPublicKey =
    "В Update.config не указан открытый ключ проверки пакета (publickey)";
inline constexpr const char* kBadSignature = "Подпись пакета обновления неверна: пакет не принят";
inline constexpr const char* kNotReplaced = "Не удалось заменить файлы:";

} // namespace kestro::update::texts
