#pragma once
// What the main window offers the controllers and windows around it (the run, the calculation,
// the connection, the instrument operations, and the method editor, the printing and the
// verification wizard): its actions by typed id, the status text, where a dialog, a panel or an
// alert goes, the channel windows, and the layouts. They never include the main window's header
// nor look a widget up by its name; the main window implements this, tests may too.
#include "ChannelView.h"
#include "MainActions.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>
#include <optional>

class QDockWidget;
class QMenu;
class QWidget;

namespace kestro {

class MainWindowHost : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The window that dialogs and panels belong to.
    virtual QWidget* window() = 0;
    // The action of an id (throws std::out_of_range for an id outside the table).
    virtual QAction* action(ActionId id) = 0;
    // The menu "Подключение", where the instruments are listed.
    virtual QMenu* connectMenu() = 0;

    // The progress and hint panel of the status bar.
    virtual void setStatusText(const QString& text) = 0;
    virtual QString statusText() const = 0;

    // The global point under the tool button of an action, where a dialog or a small window
    // opens; none when the action has no visible button.
    virtual std::optional<QPoint> pointBelow(ActionId id) const = 0;
    // A short alert for the analyst, near the tool button of `anchor` when it has one shown.
    virtual void alert(const QString& title, const QString& text, std::optional<ActionId> anchor = {}) = 0;
    // A docked panel on a side of the window (the instrument list, the log, a wizard).
    virtual void addPanel(QDockWidget* panel, Qt::DockWidgetArea side) = 0;
    // A floating panel over the tool bar, after its last button still shown (the progress panel).
    virtual void placeAfterTools(QWidget* panel) = 0;
    // The panel "Условия эксперимента": collapsed to its header, or hidden altogether.
    virtual void setConditionsCollapsed(bool collapsed) = 0;
    virtual void setConditionsShown(bool shown) = 0;

    virtual ChannelView& channels() = 0;

    // The layout while a measurement runs (buttons, menus and method commands hidden).
    virtual void setRunningLayout(bool running) = 0;
    virtual bool runningLayout() const = 0;
    // The layout of a guided procedure: the tool bar and the menus of methods, electrodes,
    // registration, processing, results and archive hidden.
    virtual void setGuidedLayout(bool guided) = 0;
    virtual bool guidedLayout() const = 0;
    // Whether the instrument is occupied and a stage or sweep runs (Esc and the head keys read it).
    virtual void setInstrumentState(bool busy, bool stageOrSweepRunning) = 0;

    // The current method was loaded or changed: status text, actions and channel windows follow.
    virtual void methodReplaced() = 0;
    // The experiment was read anew as a whole (an archive loaded into it): the channel windows,
    // the actions kept in step with them, the colours and the arrangement follow.
    virtual void experimentReplaced() = 0;
    // Runs a user action; an exception becomes the "Ошибка" message box.
    virtual void guarded(const std::function<void()>& action) = 0;

signals:
    void liftRequested(unsigned char command); // $A0 up, $A2 down
    void stopMeasurementRequested();           // Esc during a stage or sweep
    void stopOperationsRequested();            // Esc in another window while the instrument is busy
    void serviceLogToggled();
    void methodLoaded();
    // The curves or their evaluation changed (a sweep, an exclusion, moved windows, a curve
    // command, an archive): whatever is worked out from them follows. Comes in bursts.
    void curvesChanged();
};

} // namespace kestro
