#pragma once
// "Подождите": a small borderless window on top, centred on the screen, while a link opens.
// The mark "*" shows that the second attempt is running.
#include <QDialog>

class QLabel;

namespace kestro {

class TFormWait : public QDialog {
    Q_OBJECT
public:
    explicit TFormWait(QWidget* parent = nullptr);
    void showText(const QString& text);
    void setMark(bool shown);
    QLabel* text() const { return text_; }
    QLabel* mark() const { return mark_; }

private:
    QLabel* text_;
    QLabel* mark_;
};

} // namespace kestro
