#pragma once
// The change list window of a downloaded new version.
#include <QDialog>

class QPushButton;
class QTextBrowser;

namespace kestro::update {

class ChangeListWindow : public QDialog {
    Q_OBJECT
public:
    explicit ChangeListWindow(QWidget* parent = nullptr);
    void setChanges(const QString& caption, const QString& html);

    QTextBrowser* changes() const { return changes_; }
    QPushButton* okButton() const { return ok_; }

private:
    QTextBrowser* changes_ = nullptr;
    QPushButton* ok_ = nullptr;
};

} // namespace kestro::update
