/*
 * One dialog with four pages in a QStackedWidget, switched by setPage through the page's index.
 * The setters keep the raw text and show it in the labels with line-end pairs folded. The OK
 * buttons of the message and finished pages both accept, which ends a modal exec.
 */
#include "ProgressWindow.h"

#include "ConsoleUi.h"
#include "UpdateTexts.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kestro::update {

namespace {

// A text of UpdateTexts.h in the interface language.
QString Qs(const char* text) {
    return QString::fromStdString(Tr(text));
}

// Bold is set explicitly, so a label is plain unless bold is true; pointDelta is added to the
// inherited point size.
QLabel* CenteredLabel(const QString& text, QWidget* parent, int pointDelta = 0, bool bold = false) {
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    QFont f = l->font();
    f.setPointSize(f.pointSize() + pointDelta);
    f.setBold(bold);
    l->setFont(f);
    return l;
}

QWidget* ButtonRow(QPushButton* button, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* h = new QHBoxLayout(row);
    // With zero margins the row adds no space inside the page's own margins, and the stretches on
    // both sides center the button.
    h->setContentsMargins(0, 0, 0, 0);
    h->addStretch();
    h->addWidget(button);
    h->addStretch();
    return row;
}

} // namespace

QString DisplayLines(const QString& text) {
    return QString::fromStdString(PlainLines(text.toStdString()));
}

ProgressWindow::ProgressWindow(QWidget* parent) : QDialog(parent) {
    setWindowTitle(Qs(texts::kProgressCaption));
    // CustomizeWindowHint with no close-button hint leaves the title bar without a close button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint);
    setMinimumSize(380, 170);
    pages_ = new QStackedWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);

    // Pages must be added in the order of Page (Waiting, Progress, Message, Finished), because
    // setPage uses the enum value as the stack index.
    auto* waiting = new QWidget(pages_);
    auto* wl = new QVBoxLayout(waiting);
    wl->addWidget(CenteredLabel(Qs(texts::kWait), waiting, 4, true));
    wl->addWidget(CenteredLabel(Qs(texts::kInstalling), waiting, 1));
    waitingProduct_ = CenteredLabel(QString(), waiting, 1, true);
    wl->addWidget(waitingProduct_);
    pages_->addWidget(waiting);

    auto* progress = new QWidget(pages_);
    auto* pl = new QVBoxLayout(progress);
    progressLabel_ = CenteredLabel(QString(), progress, 1);
    pl->addWidget(progressLabel_);
    pages_->addWidget(progress);

    auto* message = new QWidget(pages_);
    auto* ml = new QVBoxLayout(message);
    messageLabel_ = CenteredLabel(QString(), message, 1);
    // The message text is selectable so it can be copied.
    messageLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    messageOk_ = new QPushButton(Qs(texts::kOkButton), message);
    connect(messageOk_, &QPushButton::clicked, this, &QDialog::accept);
    ml->addWidget(messageLabel_, 1);
    ml->addWidget(ButtonRow(messageOk_, message));
    pages_->addWidget(message);

    auto* finished = new QWidget(pages_);
    auto* fl = new QVBoxLayout(finished);
    fl->addWidget(CenteredLabel(Qs(texts::kInstalled), finished, 4, true));
    fl->addWidget(CenteredLabel(Qs(texts::kStartAgain), finished, 1));
    finishedOk_ = new QPushButton(Qs(texts::kOkButton), finished);
    connect(finishedOk_, &QPushButton::clicked, this, &QDialog::accept);
    fl->addWidget(ButtonRow(finishedOk_, finished));
    pages_->addWidget(finished);

    // A new window starts on the progress page with the please-wait text.
    setProgressText(Qs(texts::kPleaseWait));
    setPage(Page::Progress);
}

void ProgressWindow::setProductName(const QString& name) {
    waitingProduct_->setText(name);
}

QString ProgressWindow::productName() const {
    return waitingProduct_->text();
}

void ProgressWindow::setPage(Page page) {
    page_ = page;
    pages_->setCurrentIndex(static_cast<int>(page));
    // Focus on the page's OK button lets Enter or Space press it.
    if (page == Page::Message) messageOk_->setFocus();
    if (page == Page::Finished) finishedOk_->setFocus();
}

void ProgressWindow::setProgressText(const QString& text) {
    progressText_ = text;
    // The stored text keeps its line ends for progressText(); only the label gets the DisplayLines
    // form.
    progressLabel_->setText(DisplayLines(text));
}

void ProgressWindow::setMessage(const QString& text) {
    messageText_ = text;
    messageLabel_->setText(DisplayLines(text));
}

} // namespace kestro::update
