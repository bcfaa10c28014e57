/*
 * A modal, always-on-top dialog for a downloaded version, holding a large bold heading, a bold
 * title, a scrollable HTML change list, a restart note and a centered OK button that accepts. The
 * window title and the list stay empty until setChanges fills them.
 */
#include "ChangeListWindow.h"

#include "UpdateTexts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace kestro::update {

namespace {
// A text of UpdateTexts.h in the interface language.
QString Qs(const char* text) {
    return QString::fromStdString(Tr(text));
}
} // namespace

ChangeListWindow::ChangeListWindow(QWidget* parent) : QDialog(parent) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    resize(520, 460);
    auto* layout = new QVBoxLayout(this);

    auto* loaded = new QLabel(Qs(texts::kNewVersionLoaded), this);
    QFont big = loaded->font();
    big.setPointSize(big.pointSize() + 3);
    big.setBold(true);
    loaded->setFont(big);
    loaded->setAlignment(Qt::AlignCenter);
    layout->addWidget(loaded);

    auto* title = new QLabel(Qs(texts::kChangeListTitle), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);

    changes_ = new QTextBrowser(this);
    // Clicked links are not followed, so the change list's HTML stays in place.
    changes_->setOpenLinks(false);
    // Stretch factor 1 gives the change list all extra height when the window is resized.
    layout->addWidget(changes_, 1);

    auto* restart = new QLabel(Qs(texts::kRestartNeeded), this);
    restart->setWordWrap(true);
    restart->setAlignment(Qt::AlignCenter);
    layout->addWidget(restart);

    ok_ = new QPushButton(Qs(texts::kChangeListOk), this);
    // As the default button it answers Enter, closing the dialog through accept.
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    auto* row = new QHBoxLayout();
    row->addStretch();
    row->addWidget(ok_);
    row->addStretch();
    layout->addLayout(row);
}

void ChangeListWindow::setChanges(const QString& caption, const QString& html) {
    setWindowTitle(caption);
    changes_->setHtml(html);
}

} // namespace kestro::update
