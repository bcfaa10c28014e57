#pragma once
// The main window of the workstation: owns the session (settings, current method) for the
// life of the program and runs the start and exit rules around its windows.
#include "shell/WorkstationSession.h"

#include <QMainWindow>
#include <memory>

class QMdiArea;

namespace kestro {

class MainForm : public QMainWindow {
    Q_OBJECT
public:
    MainForm(WorkstationSession& session, bool serviceView, QWidget* parent = nullptr);

    // The steps of the first showing that do not need the instrument: the current method.
    void firstShow();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void updateCaption();
    WorkstationSession& session_;
    bool serviceView_;
    QMdiArea* mdi_ = nullptr;
};

} // namespace kestro
