#pragma once
// The commands of the menu "Методика": loading and saving the current method, showing it in the
// method editor ("Текущая методика") and taking the edited copy over when it changed, and, in
// the service view, editing the verification method. The editor is created once and reused.
#include "method/MethodEditSession.h"

#include <QObject>
#include <QString>

namespace kestro {

class MainWindowHost;
class Prompts;
class TTrassDlg;
class WorkstationSession;

class MethodCommands : public QObject {
    Q_OBJECT
public:
    MethodCommands(MainWindowHost& host, WorkstationSession& session, Prompts& prompts,
                   QObject* parent = nullptr);
    ~MethodCommands() override;

    // "Загрузить методику": the open dialog, the file loaded, then the editor. False when
    // nothing was loaded.
    bool load();
    // A method file loaded as "Загрузить методику" loads the chosen one (a file handed over at
    // start); its error is told. False when nothing was loaded.
    bool loadFile(const std::string& file);
    // "Сохранить методику": the save dialog and the file; whether a file was written.
    bool save();
    // "Текущая методика": the editor on a copy of the current method.
    void show();
    // "Редактирование методики поверки": the verification method loaded, then the editor.
    void editVerificationMethod();

    // A shaker level chosen during a run: true when the editor is open and took it.
    bool takeStageLevel(int stage, int level);

    // The method editor, made when first needed: the workstation starts without laying it out.
    TTrassDlg* editor();

private:
    QString methodsFolder() const;

    MainWindowHost& host_;
    WorkstationSession& session_;
    Prompts& prompts_;
    MethodEditSession edit_;
    TTrassDlg* editor_ = nullptr;
};

} // namespace kestro
