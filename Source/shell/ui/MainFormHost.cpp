/*
 * Adapts MainForm to the MainWindowHost interface. Each override forwards straight to the form's
 * own method or to a widget it exposes, and adds no state or checks of its own. The controllers
 * that hold a MainWindowHost can then reach menus, actions, the status bar, panels and layout
 * switches without depending on MainForm.
 */
#include "MainFormHost.h"

#include "ChannelWindows.h"
#include "MainForm.h"
#include "archive/ui/ConditionsPanel.h"

#include <QDockWidget>
#include <QMenu>

namespace kestro {

MainFormHost::MainFormHost(MainForm& form) : MainWindowHost(&form), form_(form) {}

QWidget* MainFormHost::window() {
    return &form_;
}

// MainActions is indexed by the ActionId, so the form's actions_ must already exist when any
// caller asks.
QAction* MainFormHost::action(ActionId id) {
    return form_.actions()[id];
}

QMenu* MainFormHost::connectMenu() {
    return form_.connectMenu();
}

void MainFormHost::setStatusText(const QString& text) {
    form_.statusText()->setText(text);
}

QString MainFormHost::statusText() const {
    return form_.statusText()->text();
}

std::optional<QPoint> MainFormHost::pointBelow(ActionId id) const {
    return form_.pointBelow(id);
}

void MainFormHost::alert(const QString& title, const QString& text, std::optional<ActionId> anchor) {
    form_.alert(title, text, anchor);
}

// Docking goes straight to QMainWindow::addDockWidget, with the side as its first argument.
void MainFormHost::addPanel(QDockWidget* panel, Qt::DockWidgetArea side) {
    form_.addDockWidget(side, panel);
}

void MainFormHost::placeAfterTools(QWidget* panel) {
    form_.placeAfterTools(panel);
}

// Unlike setConditionsShown, this skips the form's method and talks to the conditions panel
// directly, so that panel must already be built.
void MainFormHost::setConditionsCollapsed(bool collapsed) {
    form_.conditions()->setCollapsed(collapsed);
}

void MainFormHost::setConditionsShown(bool shown) {
    form_.setConditionsShown(shown);
}

ChannelView& MainFormHost::channels() {
    return form_.channels();
}

void MainFormHost::setRunningLayout(bool running) {
    form_.setRunningLayout(running);
}

bool MainFormHost::runningLayout() const {
    return form_.runningLayout();
}

void MainFormHost::setGuidedLayout(bool guided) {
    form_.setGuidedLayout(guided);
}

bool MainFormHost::guidedLayout() const {
    return form_.guidedLayout();
}

void MainFormHost::setInstrumentState(bool busy, bool stageOrSweepRunning) {
    form_.setInstrumentState(busy, stageOrSweepRunning);
}

void MainFormHost::methodReplaced() {
    form_.refreshMethodState();
}

void MainFormHost::experimentReplaced() {
    form_.experimentReplaced();
}

void MainFormHost::guarded(const std::function<void()>& action) {
    form_.guarded(action);
}

} // namespace kestro
