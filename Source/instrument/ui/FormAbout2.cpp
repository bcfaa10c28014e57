/*
 * Shows the instrument's information text in a read-only memo. On the first showing, unless busy,
 * it puts the parser into information mode with the dialog as consumer, clears the memo and plays
 * the info packets. infoText() then appends each chunk that arrives. Closing through either
 * button, or destroying the dialog, ends information mode once, tracked by asked_.
 */
#include "FormAbout2.h"

#include "instrument/PacketBuilders.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

namespace kestro {

TFormAbout2::TFormAbout2(Transmitter* tx, FrameParser* parser, bool busy, QWidget* parent)
    : QDialog(parent), tx_(tx), parser_(parser), busy_(busy) {
    setObjectName("TFormAbout2");
    setWindowTitle(tr("О приборе"));
    auto* lay = new QVBoxLayout(this);
    Memo = new QPlainTextEdit(this);
    Memo->setObjectName("Memo");
    Memo->setReadOnly(true);
    lay->addWidget(Memo);
    auto* buttons = new QHBoxLayout;
    ButtonCopy = new QPushButton(tr("Копировать"), this);
    ButtonClose = new QPushButton(tr("Закрыть"), this);
    buttons->addStretch();
    buttons->addWidget(ButtonCopy);
    buttons->addWidget(ButtonClose);
    lay->addLayout(buttons);
    resize(420, 320);
    // Copy puts the whole memo text on the clipboard and then closes the dialog with accept.
    connect(ButtonCopy, &QPushButton::clicked, this, [this] {
        QApplication::clipboard()->setText(Memo->toPlainText());
        accept();
    });
    connect(ButtonClose, &QPushButton::clicked, this, &QDialog::reject);
}

TFormAbout2::~TFormAbout2() {
    stopReading();
}

void TFormAbout2::stopReading() {
    // Information mode is ended only if it was begun. Clearing asked_ makes done() followed by the
    // destructor end it just once.
    if (parser_ && asked_) parser_->endInformation();
    asked_ = false;
}

void TFormAbout2::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A second showing asks nothing. When busy, only the message is shown and asked_ stays false.
    if (asked_) return;
    if (busy_) {
        Memo->setPlainText(QCoreApplication::translate("Kestro", kBusyText));
        return;
    }
    asked_ = true;
    // Information mode starts before the packets are played, so the first reply already has a
    // consumer.
    if (parser_) parser_->beginInformation(*this);
    Memo->clear();
    if (tx_) tx_->play(InfoPackets());
}

void TFormAbout2::done(int r) {
    stopReading();
    QDialog::done(r);
}

void TFormAbout2::infoText(const std::string& text) {
    // The text arrives in chunks cut anywhere: it is joined, and the instrument's own line
    // ends make the lines.
    QString t = QString::fromStdString(text);
    // CRLF is replaced first, then a lone CR, so "a\r\nb\rc" becomes "a\nb\nc".
    t.replace("\r\n", "\n").replace('\r', '\n');
    QTextCursor c = Memo->textCursor();
    // Text is inserted at the end of the memo, whatever position the user last clicked.
    c.movePosition(QTextCursor::End);
    c.insertText(t);
    Memo->setTextCursor(c);
}

} // namespace kestro
