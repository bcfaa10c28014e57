/*
 * The host has no state of its own, so every query, layout switch and notification lands in the
 * form it holds. MainForm keeps its MainWindowHost in host_ and hands it out through host().
 */
#pragma once
// MainWindowHost as the main window implements it: every call goes to MainForm.
#include "host/ui/MainWindowHost.h"

namespace kestro {

class MainForm;

class MainFormHost final : public MainWindowHost {
    Q_OBJECT
public:
    explicit MainFormHost(MainForm& form);

    QWidget* window() override;
    QAction* action(ActionId id) override;
    QMenu* connectMenu() override;
    void setStatusText(const QString& text) override;
    QString statusText() const override;
    std::optional<QPoint> pointBelow(ActionId id) const override;
    void alert(const QString& title, const QString& text, std::optional<ActionId> anchor) override;
    void addPanel(QDockWidget* panel, Qt::DockWidgetArea side) override;
    void placeAfterTools(QWidget* panel) override;
    void setConditionsCollapsed(bool collapsed) override;
    void setConditionsShown(bool shown) override;
    // The form's ChannelWindows, handed out through the ChannelView interface.
    ChannelView& channels() override;
    void setRunningLayout(bool running) override;
    bool runningLayout() const override;
    void setGuidedLayout(bool guided) override;
    bool guidedLayout() const override;
    void setInstrumentState(bool busy, bool stageOrSweepRunning) override;
    void methodReplaced() override;
    void experimentReplaced() override;
    void guarded(const std::function<void()>& action) override;

private:
    // A reference, so it is never null or reseated, and the form must outlive this host.
    MainForm& form_;
};

} // namespace kestro
