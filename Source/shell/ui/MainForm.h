#pragma once
// The main window of the workstation: menus, tool bar, status bar, the conditions panel and the
// MDI area of the channel windows. It owns the session (settings, current method) for the life of
// the program and runs the start and exit rules around its windows. The controllers and windows
// around it see it only through host() (MainWindowHost).
#include "archive/Experiment.h"
#include "common/ColourHls.h"
#include "common/Prompts.h"
#include "common/UiLanguage.h"
#include "host/ui/MainActions.h"
#include "host/ui/MainWindowHost.h"
#include "settings/FormStorage.h"
#include "settings/WorkstationSession.h"
#include "shell/WinRestorer.h"

#include <QLabel>
#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>

class QDockWidget;
class QMdiArea;
class QMenu;
class QToolBar;
class QToolButton;

namespace kestro {

class ArchiveCommands;
class MethodCommands;
class ChannelWindows;
class ConditionsPanel;
class ToolGroup;

struct MainFormOptions {
    bool serviceView = false;
    QString buildNumber = "0";
    UiLanguage language = UiLanguage::Russian; // F1 opens the manual in this language
};

class MainForm : public QMainWindow {
    Q_OBJECT
public:
    MainForm(WorkstationSession& session, Prompts& prompts, MainFormOptions options,
             QWidget* parent = nullptr);
    ~MainForm() override;

    // The first showing: placement, the current method, the restore action.
    void firstShow();

    // What the controllers and windows around the main window use of it.
    MainWindowHost& host() { return *host_; }

    MainActions& actions() { return *actions_; }
    QMdiArea* mdiArea() const { return mdi_; }
    ConditionsPanel* conditions() const { return conditions_; }
    void setConditionsShown(bool shown);
    QMenu* connectMenu() const { return connectMenu_; }
    QLabel* statusCursor() const { return statusCursor_; }
    QLabel* statusText() const { return statusText_; }
    QLabel* statusThird() const { return statusThird_; }

    // The layout while a measurement runs; entered and left only through here.
    void setRunningLayout(bool running);
    bool runningLayout() const { return running_; }
    // The layout of a guided procedure: the tool bar and six menus hidden.
    void setGuidedLayout(bool guided);
    bool guidedLayout() const { return guided_; }

    // Placement for the windows around the main window (see MainWindowHost).
    std::optional<QPoint> pointBelow(ActionId id) const;
    void placeAfterTools(QWidget* panel) const;
    void alert(const QString& title, const QString& text, std::optional<ActionId> anchor);
    // Where alerts go: the desktop (or a toast) unless a test takes them.
    std::function<void(const QString& title, const QString& text, QWidget* anchor)> alertSink;

    void setArchiveName(const QString& path);
    const QString& archiveName() const { return archiveName_; }

    // Method commands; each returns whether it did its work.
    bool loadMethodInteractive();
    bool saveMethodInteractive();
    void showMethod();
    MethodCommands& methods() { return *methods_; }

    // Whether the instrument is occupied and a stage or sweep runs (set by the run).
    void setInstrumentState(bool busy, bool stageOrSweepRunning);
    // The current method was loaded or changed: status text, actions and channel windows follow.
    void refreshMethodState();
    // An archive was read into the experiment: the windows, the actions, colours and arrangement.
    void experimentReplaced();

    QString aboutText() const;

    Experiment& experiment() { return *experiment_; }
    ChannelWindows& channels() { return *windows_; }
    ArchiveCommands& archive() { return *archive_; }
    // "--open": an archive opened right after the first showing.
    bool openArchiveAtStart(const QString& path);
    // Runs a user action; an exception becomes the "Ошибка" message box.
    void guarded(const std::function<void()>& action);

signals:
    void coloursApplied(const kestro::KindColourSettings& settings);

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void buildMenus();
    void buildToolBar();
    void buildStatusBar();
    void wireActions();
    void wireCurveActions();
    void wireArchive();
    void followExperiment();
    void onArchiveFinished();
    void connectGuarded(QAction* action, std::function<void()> fn);
    void updateCaption();
    void updateMenusShown();
    bool handleKey(QKeyEvent* key);
    void showAbout();
    void openManual();

    WorkstationSession& session_;
    Prompts& prompts_;
    MainFormOptions options_;
    std::unique_ptr<MainActions> actions_;
    std::unique_ptr<MainWindowHost> host_;
    std::unique_ptr<TWinRestorer> restorer_;
    std::unique_ptr<FormStorage> formStorage_;
    std::unique_ptr<Experiment> experiment_;
    ChannelWindows* windows_ = nullptr;
    ArchiveCommands* archive_ = nullptr;
    MethodCommands* methods_ = nullptr;
    KindColourSettings colours_;
    QString savedStatus_;
    QMdiArea* mdi_ = nullptr;
    ConditionsPanel* conditions_ = nullptr;
    QDockWidget* conditionsDock_ = nullptr;
    QMenu* connectMenu_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QLabel* statusCursor_ = nullptr;
    QLabel* statusText_ = nullptr;
    QLabel* statusThird_ = nullptr;
    QList<QMenu*> runHiddenMenus_;
    QList<QMenu*> guidedHiddenMenus_;
    QList<QAction*> runHiddenTools_; // the separators
    QList<QToolButton*> runHiddenButtons_;
    QList<ToolGroup*> toolGroups_;
    QList<QAction*> toolGroupActions_;
    QString archiveName_;
    bool running_ = false;
    bool guided_ = false;
    bool busy_ = false;
    bool stageOrSweepRunning_ = false;
    bool closing_ = false;
    bool shown_ = false;
};

} // namespace kestro
