#include "FormAbout2.h"

#include "instrument/ProtocolCodes.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

namespace kestro {

TFormAbout2::TFormAbout2(Link* link, FrameParser* shared, bool busy, QWidget* parent)
    : QDialog(parent), link_(link), shared_(shared), own_(this), busy_(busy) {
    setObjectName("TFormAbout2");
    setWindowTitle("О приборе");
    auto* lay = new QVBoxLayout(this);
    Memo = new QPlainTextEdit(this);
    Memo->setObjectName("Memo");
    Memo->setReadOnly(true);
    lay->addWidget(Memo);
    auto* buttons = new QHBoxLayout;
    ButtonCopy = new QPushButton("Копировать", this);
    ButtonClose = new QPushButton("Закрыть", this);
    buttons->addStretch();
    buttons->addWidget(ButtonCopy);
    buttons->addWidget(ButtonClose);
    lay->addLayout(buttons);
    resize(420, 320);
    // Only the information text is cut from what arrives: the parser in information mode alone.
    own_.state().RxIgnore = false;
    own_.state().InfoMode = true;
    connect(ButtonCopy, &QPushButton::clicked, this, [this] {
        QApplication::clipboard()->setText(Memo->toPlainText());
        accept();
    });
    connect(ButtonClose, &QPushButton::clicked, this, &QDialog::reject);
    if (link_) connect(link_, &Link::received, this, &TFormAbout2::onReceived);
}

TFormAbout2::~TFormAbout2() {
    if (shared_ && asked_) shared_->state().InfoMode = false;
}

void TFormAbout2::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (asked_) return;
    if (busy_) {
        Memo->setPlainText(kBusyText);
        return;
    }
    asked_ = true;
    if (shared_) shared_->state().InfoMode = true;
    Memo->clear();
    if (link_ && link_->isOpen()) link_->write(QByteArray(1, static_cast<char>(cmInfo)));
}

void TFormAbout2::done(int r) {
    if (shared_ && asked_) shared_->state().InfoMode = false;
    asked_ = false;
    QDialog::done(r);
}

void TFormAbout2::onReceived(const QByteArray& chunk) {
    if (!asked_ || (shared_ && shared_->state().RxIgnore)) return;
    own_.feed(std::string_view(chunk.constData(), static_cast<std::size_t>(chunk.size())));
}

void TFormAbout2::infoText(const std::string& text) {
    // The text arrives in chunks cut anywhere: it is joined, and the instrument's own line
    // ends make the lines.
    QString t = QString::fromStdString(text);
    t.replace("\r\n", "\n").replace('\r', '\n');
    QTextCursor c = Memo->textCursor();
    c.movePosition(QTextCursor::End);
    c.insertText(t);
    Memo->setTextCursor(c);
}

} // namespace kestro
