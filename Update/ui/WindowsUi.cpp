/*
 * Implements the update screens with one long-lived ProgressWindow whose page changes with each
 * call, and a new ChangeListWindow for each change list. Non-modal calls pump events at once so
 * the window paints before the caller's next step. Modal ones go through execModal, so a hook set
 * by setBeforeModal sees each dialog first.
 */
#include "WindowsUi.h"

#include "ChangeListWindow.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace kestro::update {

namespace {
QString Qs(const std::string& s) {
    return QString::fromStdString(s);
}
} // namespace

WindowsUi::WindowsUi() : progress_(std::make_unique<ProgressWindow>()) {}

WindowsUi::~WindowsUi() = default;

int WindowsUi::execModal(QDialog& dialog) {
    if (beforeModal_) beforeModal_(dialog);
    return dialog.exec();
}

void WindowsUi::showProgress(const std::string& productName) {
    progress_->setProductName(Qs(productName));
    progress_->setPage(ProgressWindow::Page::Progress);
    progress_->show();
    pump();
}

void WindowsUi::setProgressText(const std::string& text) {
    progress_->setProgressText(Qs(text));
    pump();
}

void WindowsUi::hideProgress() {
    progress_->hide();
    pump();
}

void WindowsUi::showMessage(const std::string& text) {
    progress_->setMessage(Qs(text));
    progress_->setPage(ProgressWindow::Page::Message);
    execModal(*progress_);
    // Accepting the modal message hides the window, and the page reset makes its next show start
    // on progress.
    progress_->setPage(ProgressWindow::Page::Progress);
}

void WindowsUi::showChangeList(const std::string& caption, const std::string& html) {
    ChangeListWindow window;
    window.setChanges(Qs(caption), Qs(html));
    execModal(window);
}

void WindowsUi::showInstalling(const std::string& productName) {
    progress_->setProductName(Qs(productName));
    progress_->setPage(ProgressWindow::Page::Waiting);
    progress_->show();
    pump();
}

void WindowsUi::showInstalled() {
    progress_->setPage(ProgressWindow::Page::Finished);
    execModal(*progress_);
}

void WindowsUi::pump() {
    // User input stays queued, so clicks and keys do not act while pumping.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace kestro::update
