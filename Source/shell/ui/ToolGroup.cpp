/*
 * Builds a framed column with a row of tool buttons above a small caption label, and recolours
 * that label while the pointer is over any of the buttons. The group installs itself as the event
 * filter of each button it adds. Entering, leaving or hiding a button therefore calls
 * setHighlighted, which changes only the header's palette.
 */
#include "ToolGroup.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace kestro {

const QColor ToolGroup::kHeaderColour(0xDC, 0xDC, 0xDC);
const QColor ToolGroup::kHighlightColour(0xA6, 0xCA, 0xF0);

ToolGroup::ToolGroup(const QString& name, const QString& caption, QWidget* parent) : QFrame(parent) {
    setObjectName("ToolGroup_" + name);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(1, 0, 1, 1);
    lay->setSpacing(1);
    buttons_ = new QHBoxLayout;
    buttons_->setContentsMargins(0, 0, 0, 0);
    buttons_->setSpacing(0);
    lay->addLayout(buttons_);
    header_ = new QLabel(caption, this);
    header_->setObjectName("Header_" + name);
    header_->setAlignment(Qt::AlignCenter);
    // A QLabel paints no Window background unless it fills it, so without this the header colours
    // would not show.
    header_->setAutoFillBackground(true);
    QFont f = header_->font();
    // The caption is 85% of the inherited size; for example, 9 pt becomes 7.65 pt.
    f.setPointSizeF(f.pointSizeF() * 0.85);
    header_->setFont(f);
    lay->addWidget(header_);
    setHighlighted(false);
}

QToolButton* ToolGroup::addTool(QAction* action, const QString& caption) {
    auto* b = new QToolButton(this);
    b->setDefaultAction(action);
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setObjectName("Tool_" + action->objectName());
    // The button keeps its short caption when the action changes.
    connect(action, &QAction::changed, b, [b, caption] { b->setText(caption); });
    // Without the filter the group would not see the button's Enter and Leave events.
    b->installEventFilter(this);
    buttons_->addWidget(b);
    tools_ << b;
    return b;
}

void ToolGroup::setHeaderShown(bool shown) {
    header_->setVisible(shown);
}

bool ToolGroup::hasShownTools() const {
    // isHidden tells only whether a button was hidden itself, so the answer does not depend on
    // whether the group is shown.
    for (QToolButton* b : tools_)
        if (!b->isHidden()) return true;
    return false;
}

bool ToolGroup::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter)
        setHighlighted(true);
    else if (event->type() == QEvent::Leave || event->type() == QEvent::Hide)
        setHighlighted(false);
    // Returning the base result passes every event on to the button unchanged.
    return QFrame::eventFilter(watched, event);
}

void ToolGroup::setHighlighted(bool on) {
    QPalette p = header_->palette();
    p.setColor(QPalette::Window, on ? kHighlightColour : kHeaderColour);
    p.setColor(QPalette::WindowText, on ? QColor(Qt::black) : QColor(0x40, 0x40, 0x40));
    header_->setPalette(p);
}

} // namespace kestro
