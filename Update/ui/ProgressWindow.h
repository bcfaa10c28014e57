#pragma once
// The updater's progress window "Обновление": a waiting page (installing), a progress page
// (checking), a message page with "Ок" and the finished page.
#include <QDialog>
#include <QStringList>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace kestro::update {

class ProgressWindow : public QDialog {
    Q_OBJECT
public:
    enum class Page { Waiting, Progress, Message, Finished };

    explicit ProgressWindow(QWidget* parent = nullptr);

    void setProductName(const QString& name);
    void setPage(Page page);
    void setProgressText(const QString& text);
    void setMessage(const QString& text);

    Page page() const { return page_; }
    QString productName() const;
    // The texts exactly as set (line ends as given).
    QString progressText() const { return progressText_; }
    QString messageText() const { return messageText_; }
    QPushButton* messageOkButton() const { return messageOk_; }
    QPushButton* finishedOkButton() const { return finishedOk_; }

private:
    QStackedWidget* pages_ = nullptr;
    QLabel* waitingProduct_ = nullptr;
    QLabel* progressLabel_ = nullptr;
    QLabel* messageLabel_ = nullptr;
    QPushButton* messageOk_ = nullptr;
    QPushButton* finishedOk_ = nullptr;
    Page page_ = Page::Progress;
    QString progressText_;
    QString messageText_;
};

// A text's "\r\n" and "\n\r" pairs as single line breaks, for a label.
QString DisplayLines(const QString& text);

} // namespace kestro::update
