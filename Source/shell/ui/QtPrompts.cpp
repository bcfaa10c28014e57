#include "QtPrompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace kestro {

namespace {
QMessageBox::Icon ToIcon(PromptIcon i) {
    switch (i) {
    case PromptIcon::Information:
        return QMessageBox::Information;
    case PromptIcon::Warning:
        return QMessageBox::Warning;
    case PromptIcon::Error:
        return QMessageBox::Critical;
    case PromptIcon::Question:
        return QMessageBox::Question;
    case PromptIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}
QString Q(const std::string& s) {
    return QString::fromStdString(s);
}
} // namespace

std::string DefaultSuffix(const std::string& filter) {
    auto star = filter.find("*.");
    if (star == std::string::npos) return {};
    auto end = filter.find_first_of(" ;)*", star + 2);
    return filter.substr(star + 2, end == std::string::npos ? std::string::npos : end - star - 2);
}

PromptAnswer QtPrompts::ask(const std::string& title, const std::string& text, unsigned buttons,
                            PromptIcon icon) {
    QMessageBox box(ToIcon(icon), Q(title), Q(text), QMessageBox::NoButton, parent_);
    if (buttons & kYes) box.addButton(QMessageBox::Yes)->setText("Да");
    if (buttons & kNo) box.addButton(QMessageBox::No)->setText("Нет");
    if (buttons & kOk) box.addButton(QMessageBox::Ok)->setText("ОК");
    if (buttons & kRetry) box.addButton(QMessageBox::Retry)->setText("Повтор");
    if (buttons & kCancel) box.addButton(QMessageBox::Cancel)->setText("Отмена");
    switch (box.exec()) {
    case QMessageBox::Yes:
        return PromptAnswer::Yes;
    case QMessageBox::No:
        return PromptAnswer::No;
    case QMessageBox::Ok:
        return PromptAnswer::Ok;
    case QMessageBox::Retry:
        return PromptAnswer::Retry;
    default:
        return PromptAnswer::Cancel;
    }
}

void QtPrompts::tell(const std::string& title, const std::string& text, PromptIcon icon) {
    QMessageBox box(ToIcon(icon), Q(title), Q(text), QMessageBox::Ok, parent_);
    box.exec();
}

void QtPrompts::beep() {
    QApplication::beep();
}

std::optional<std::string> QtPrompts::openFile(const std::string& title, const std::string& filter,
                                               const std::string& folder) {
    QString f = QFileDialog::getOpenFileName(parent_, Q(title), Q(folder), Q(filter));
    if (f.isEmpty()) return std::nullopt;
    return f.toStdString();
}

std::optional<std::string> QtPrompts::saveFile(const std::string& title, const std::string& filter,
                                               const std::string& folder, const std::string& proposed) {
    QFileDialog dlg(parent_, Q(title), Q(proposed.empty() ? folder : proposed), Q(filter));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    // A name typed without its extension gets the filter's, and the question before an existing
    // file is overwritten is asked about that name.
    dlg.setDefaultSuffix(Q(DefaultSuffix(filter)));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
    return dlg.selectedFiles().front().toStdString();
}

} // namespace kestro
