/*
 * Builds a collapsible panel: a header button toggles a body holding a comment editor and three
 * spin boxes for temperature, pressure and humidity. Callers read and set these values through
 * plain accessors. Collapsing hides only the body and flips the header arrow. An event filter on
 * the comment's viewport turns a double click into select-all plus a copy to the clipboard.
 */
#include "ConditionsPanel.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace kestro {

ConditionsPanel::ConditionsPanel(QWidget* parent) : QWidget(parent) {
    setObjectName("PanelComm");
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(2, 2, 2, 2);
    header_ = new QToolButton(this);
    header_->setText(tr("Условия эксперимента"));
    header_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    header_->setArrowType(Qt::DownArrow);
    header_->setAutoRaise(true);
    header_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    lay->addWidget(header_);

    body_ = new QWidget(this);
    auto* form = new QFormLayout(body_);
    form->setContentsMargins(4, 0, 4, 4);
    comment_ = new QPlainTextEdit(body_);
    comment_->setObjectName("MemoComment");
    comment_->setPlaceholderText(tr("Комментарий"));
    comment_->setFixedHeight(70);
    // The filter goes on the viewport because a QPlainTextEdit receives its mouse events there,
    // not on the editor itself.
    comment_->viewport()->installEventFilter(this);
    form->addRow(comment_);
    auto spin = [this](const char* name, int lo, int hi, int value) {
        auto* s = new QSpinBox(body_);
        s->setObjectName(name);
        s->setRange(lo, hi);
        s->setValue(value);
        return s;
    };
    // The defaults 20, 760 and 60 hold until setConditions or the user changes them. QSpinBox
    // clamps values outside each range, so a stored temperature of 150 shows as 100.
    temp_ = spin("Edit_temp", -50, 100, 20);
    meas_ = spin("Edit_Meas", 0, 2000, 760);
    vl_ = spin("Edit_Vl", 0, 100, 60);
    form->addRow(tr("Температура, гр. С"), temp_);
    form->addRow(tr("Атм. давление, м.р.с."), meas_);
    form->addRow(tr("Отн. влажность, %"), vl_);
    lay->addWidget(body_);
    lay->addStretch(1);
    // The header toggles through setCollapsed, so the arrow, the body's visibility and collapsed_
    // change together.
    connect(header_, &QToolButton::clicked, this, [this] { setCollapsed(!collapsed_); });
}

QString ConditionsPanel::comment() const {
    return comment_->toPlainText();
}
void ConditionsPanel::setComment(const QString& text) {
    comment_->setPlainText(text);
}
void ConditionsPanel::focusComment() {
    comment_->setFocus(Qt::OtherFocusReason);
}
int ConditionsPanel::temperature() const {
    return temp_->value();
}
int ConditionsPanel::pressure() const {
    return meas_->value();
}
int ConditionsPanel::humidity() const {
    return vl_->value();
}

void ConditionsPanel::setConditions(int temperature, int pressure, int humidity) {
    temp_->setValue(temperature);
    meas_->setValue(pressure);
    vl_->setValue(humidity);
}

// collapsed_ starts false with the body shown and a DownArrow, matching the constructor. The
// RightArrow marks the collapsed state.
void ConditionsPanel::setCollapsed(bool c) {
    collapsed_ = c;
    body_->setVisible(!c);
    header_->setArrowType(c ? Qt::RightArrow : Qt::DownArrow);
}

bool ConditionsPanel::eventFilter(QObject* watched, QEvent* event) {
    // A double click on the comment selects all of it and copies it.
    if (watched == comment_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        comment_->selectAll();
        QApplication::clipboard()->setText(comment_->toPlainText());
        // Returning true consumes the double click, so the editor's own word selection does not
        // replace the select-all.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kestro
