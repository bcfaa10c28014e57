#pragma once
// "О приборе": asks the instrument for its information text (cmInfo, through the transmitter like
// every command) and shows the answer, which the program's parser reads in its information mode
// while the window is open. While a run occupies the instrument nothing is sent.
#include "instrument/FrameParser.h"
#include "instrument/Transmitter.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace kestro {

class TFormAbout2 : public QDialog, private FrameConsumer {
    Q_OBJECT
public:
    static constexpr const char* kBusyText = QT_TRANSLATE_NOOP("Kestro", "Во время эксперимента, данные о приборе не доступны.");

    // `tx` and `parser` are the program's; either may be null (nothing is asked then).
    TFormAbout2(Transmitter* tx, FrameParser* parser, bool busy, QWidget* parent = nullptr);
    ~TFormAbout2() override;

    QPlainTextEdit* memo() const { return Memo; }
    QPushButton* buttonCopy() const { return ButtonCopy; }
    QPushButton* buttonClose() const { return ButtonClose; }

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void infoText(const std::string& text) override;
    void stopReading();

    Transmitter* tx_;
    FrameParser* parser_;
    bool busy_;
    bool asked_ = false;
    QPlainTextEdit* Memo;
    QPushButton* ButtonCopy;
    QPushButton* ButtonClose;
};

} // namespace kestro
