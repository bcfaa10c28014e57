#pragma once
// A group of tool bar buttons with its coloured header panel under them. The header lights up
// while the pointer is over a button of the group, so the analyst sees which family of commands
// the button belongs to.
#include <QFrame>
#include <QList>

class QAction;
class QHBoxLayout;
class QLabel;
class QToolButton;

namespace kestro {

class ToolGroup : public QFrame {
    Q_OBJECT
public:
    ToolGroup(const QString& name, const QString& caption, QWidget* parent = nullptr);

    // A button for `action` with a short caption that stays when the action changes.
    QToolButton* addTool(QAction* action, const QString& caption);

    QLabel* header() const { return header_; }
    void setHeaderShown(bool shown);
    bool hasShownTools() const;

    static const QColor kHeaderColour;
    static const QColor kHighlightColour;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setHighlighted(bool on);

    QHBoxLayout* buttons_ = nullptr;
    QLabel* header_ = nullptr;
    QList<QToolButton*> tools_;
};

} // namespace kestro
