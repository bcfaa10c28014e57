#pragma once
// "О приборе": asks the instrument for its information text (cmInfo) and shows the answer.
// While a run occupies the instrument nothing is sent.
#include "instrument/FrameParser.h"
#include "instrument/Link.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace kestro {

class TFormAbout2 : public QDialog, private FrameConsumer {
    Q_OBJECT
public:
    static constexpr const char* kBusyText = "Во время эксперимента, данные о приборе не доступны.";

    // `shared` is the program's parser: its InfoMode is set while the window is open and its
    // RxIgnore is respected. Either may be null.
    TFormAbout2(Link* link, FrameParser* shared, bool busy, QWidget* parent = nullptr);
    ~TFormAbout2() override;

    QPlainTextEdit* memo() const { return Memo; }
    QPushButton* buttonCopy() const { return ButtonCopy; }
    QPushButton* buttonClose() const { return ButtonClose; }

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void infoText(const std::string& text) override;
    void onReceived(const QByteArray& chunk);

    Link* link_;
    FrameParser* shared_;
    FrameParser own_;
    bool busy_;
    bool asked_ = false;
    QPlainTextEdit* Memo;
    QPushButton* ButtonCopy;
    QPushButton* ButtonClose;
};

} // namespace kestro
