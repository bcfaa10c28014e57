/*
 * Implements Prompts with Qt dialogs parented to parent_: message boxes for questions and notices,
 * the system beep, and file dialogs for opening and saving. Button flags become standard buttons
 * with translated captions, and the clicked button maps back to a PromptAnswer. Saving loops until
 * the user picks a name that does not exist yet or confirms replacing it.
 */
#include "QtPrompts.h"

#include <QCoreApplication>
#include <QDir>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace kestro {

namespace {
// PromptIcon::None, like any value not listed, gives no icon.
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
// fromStdString reads the bytes as UTF-8.
QString Q(const std::string& s) {
    return QString::fromStdString(s);
}
} // namespace

PromptAnswer QtPrompts::ask(const std::string& title, const std::string& text, unsigned buttons,
                            PromptIcon icon) {
    // The box starts with no buttons, and each flag set in buttons adds its own.
    QMessageBox box(ToIcon(icon), Q(title), Q(text), QMessageBox::NoButton, parent_);
    if (buttons & kYes) box.addButton(QMessageBox::Yes)->setText(QCoreApplication::translate("QtPrompts", "Да"));
    if (buttons & kNo) box.addButton(QMessageBox::No)->setText(QCoreApplication::translate("QtPrompts", "Нет"));
    if (buttons & kOk) box.addButton(QMessageBox::Ok)->setText(QCoreApplication::translate("QtPrompts", "ОК"));
    if (buttons & kRetry) box.addButton(QMessageBox::Retry)->setText(QCoreApplication::translate("QtPrompts", "Повтор"));
    if (buttons & kCancel) box.addButton(QMessageBox::Cancel)->setText(QCoreApplication::translate("QtPrompts", "Отмена"));
    // kDefaultNo counts only when kNo is also set: kYes|kNo|kDefaultNo makes No the default
    // button.
    if ((buttons & kDefaultNo) && (buttons & kNo)) box.setDefaultButton(QMessageBox::No);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return PromptAnswer::Yes;
    case QMessageBox::No:
        return PromptAnswer::No;
    case QMessageBox::Ok:
        return PromptAnswer::Ok;
    case QMessageBox::Retry:
        return PromptAnswer::Retry;
    // Cancel and any other result of exec come back as Cancel.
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
    const std::string suffix = DefaultSuffix(filter);
    // A proposed name takes precedence over the folder, and the first pass opens on it.
    QString start = proposed.empty() ? Q(folder) : Q(proposed);
    for (;;) {
        // The dialog adds the suffix to a name typed without one; whether the file so named
        // exists is asked here, after that, so typing "опыт" never replaces "опыт.dat" unasked.
        const QFileInfo at(start);
        // A start that names a file rather than a folder opens the dialog in that file's folder
        // with the name preselected. An empty start or a folder opens as it is.
        const bool named = !start.isEmpty() && !at.isDir();
        QFileDialog dlg(parent_, Q(title), named ? at.absolutePath() : start, Q(filter));
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setDefaultSuffix(Q(suffix));
        dlg.setOption(QFileDialog::DontConfirmOverwrite);
        if (named) dlg.selectFile(at.fileName());
        // Cancelling, or accepting with nothing selected, returns nullopt.
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
        // The suffix is applied again here so the existence check sees the full name.
        const std::string chosen = WithDefaultSuffix(dlg.selectedFiles().first().toStdString(), suffix);
        if (!QFileInfo::exists(Q(chosen))) return chosen;
        const QString question = QCoreApplication::translate("QtPrompts", "Файл \"%1\" уже существует.\nЗаменить его?")
                                     .arg(QDir::toNativeSeparators(Q(chosen)));
        if (ask(title, question.toStdString(), kYes | kNo, PromptIcon::Question) == PromptAnswer::Yes) return chosen;
        // After "Нет" the dialog reopens on the same name for another choice.
        start = Q(chosen);
    }
}

} // namespace kestro
