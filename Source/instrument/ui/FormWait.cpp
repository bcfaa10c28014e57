/*
 * A small frameless window that stays on top. showText() sets the message, resizes the window to
 * fit, centres it on the primary screen's available area, then shows, raises and repaints it.
 * setMark() shows or hides the "*" label.
 */
#include "FormWait.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace kestro {

TFormWait::TFormWait(QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool) {
    setObjectName("TFormWait");
    setModal(false);
    // The selector uses the object name, so the border and background apply to the window and not
    // to its labels.
    setStyleSheet("#TFormWait{border:1px solid #808080;background:#ffffff;}");
    auto* lay = new QVBoxLayout(this);
    auto* head = new QLabel(tr("<b>Подождите</b>"), this);
    auto* row = new QHBoxLayout;
    text_ = new QLabel(this);
    mark_ = new QLabel("*", this);
    mark_->hide();
    row->addWidget(text_, 1);
    row->addWidget(mark_);
    lay->addWidget(head);
    lay->addLayout(row);
    setMinimumWidth(320);
}

void TFormWait::showText(const QString& text) {
    text_->setText(text);
    // The window is resized before centring, so rect() already has the new size.
    adjustSize();
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    show();
    raise();
    // Paints at once, so the text appears even if the event loop is not reached soon afterwards.
    repaint();
}

void TFormWait::setMark(bool shown) {
    mark_->setVisible(shown);
}

} // namespace kestro
