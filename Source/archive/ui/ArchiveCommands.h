#pragma once
// The archive commands of the main window: "Открыть", "Сохранить", "Вернуть" and
// "Удалить данные измерения", with the comment panel, the restore file and the remembered
// last archive. Questions, messages and file choices go through Prompts; alerts are signalled.
#include "archive/Experiment.h"
#include "common/Prompts.h"
#include "settings/FormStorage.h"
#include "settings/ProgramFolder.h"

#include <QObject>
#include <QString>

class QAction;

namespace kestro {

class ConditionsPanel;

class ArchiveCommands : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kNoData = QT_TR_NOOP(
        "Нет данных для сохранения.\r\nПроведите серию измерений,\r\nлибо откройте архив измерений.");
    static constexpr const char* kEnterComment = QT_TR_NOOP(
        "Введите комментарий к архиву.\r\nДля сохранения архива без комментария, выберите пункт "
        "\"Сохранить архив\" ещё раз.");
    static constexpr const char* kFilter = QT_TR_NOOP("Файлы данных (*.dat);;Все файлы (*.*)");

    ArchiveCommands(Experiment& experiment, const ProgramFolder& folder, Prompts& prompts,
                    FormStorage& storage, ConditionsPanel* panel, QAction* restoreAction,
                    QObject* parent = nullptr);

    // Each returns whether the experiment was written or replaced.
    bool save();
    bool open();
    bool openFile(const std::string& path); // the command line's --open, without the dialog
    bool restore();
    void clearData();

    // The folder the dialogs start in: that of the last archive, else "Archive" of the program.
    std::string startFolder() const;
    std::string lastArchive() const;

signals:
    void alert(const QString& title, const QString& text);
    void statusText(const QString& text); // empty restores the previous text
    void experimentReplaced();            // the windows follow the experiment
    void finished();                      // colours, arrangement and charts again
    void archiveNameChanged(const QString& name);

private:
    bool load(const std::filesystem::path& path);
    void rememberLast(const std::string& path);
    void takePanel();
    void showInPanel();

    Experiment& e_;
    const ProgramFolder& pf_;
    Prompts& prompts_;
    FormStorage& storage_;
    ConditionsPanel* panel_;
    QAction* restore_;
};

} // namespace kestro
