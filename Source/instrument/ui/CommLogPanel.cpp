/*
 * A bottom dock shows the CommLog lines in a read-only, fixed-width view. setShown keeps the log's
 * visibility flag, the dock and the shownChanged signal in step. A double-click in the view clears
 * the log.
 */
#include "CommLogPanel.h"

#include <QEvent>
#include <QFontDatabase>
#include <QMainWindow>
#include <QPlainTextEdit>

namespace kestro {

CommLogPanel::CommLogPanel(QMainWindow& main) : QDockWidget(tr("Служебный отчёт"), &main) {
    setObjectName("MemoLog");
    setFeatures(QDockWidget::DockWidgetClosable);
    view_ = new QPlainTextEdit(this);
    view_->setReadOnly(true);
    view_->setLineWrapMode(QPlainTextEdit::NoWrap);
    view_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The view keeps no more lines than the log does.
    view_->setMaximumBlockCount(static_cast<int>(CommLog::kMaxLines));
    view_->viewport()->installEventFilter(this);
    setWidget(view_);
    // The view changes only through these callbacks, so log() and clearLog() reach it through
    // log_.
    log_.onLine = [this](const std::string& line) { view_->appendPlainText(QString::fromStdString(line)); };
    log_.onClear = [this] { view_->clear(); };
    main.addDockWidget(Qt::BottomDockWidgetArea, this);
    // The log starts hidden, and log_ keeps its own visibility flag separately.
    hide();
    // The dock's own close button hides the log like Ctrl+F3 does.
    connect(this, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        // visibilityChanged(false) also fires when the dock is hidden behind another tab. The
        // checks act only on a real close and skip when the log is already marked hidden.
        if (!visible && !isVisible() && log_.visible()) setShown(false);
    });
}

void CommLogPanel::log(const QString& line) {
    log_.log(line.toStdString());
}

void CommLogPanel::clearLog() {
    log_.clear();
}

void CommLogPanel::toggle() {
    setShown(!log_.visible());
}

void CommLogPanel::hideLog() {
    if (log_.visible()) setShown(false);
}

void CommLogPanel::setShown(bool shown) {
    log_.setVisible(shown);
    setVisible(shown);
    emit shownChanged(shown);
}

QString CommLogPanel::text() const {
    return QString::fromStdString(log_.text());
}

bool CommLogPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        clearLog();
        // The event is consumed, so the double-click clears the log without also selecting a word.
        return true;
    }
    return QDockWidget::eventFilter(watched, event);
}

} // namespace kestro
