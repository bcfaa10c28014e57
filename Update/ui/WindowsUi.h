#pragma once
// The update sequence shown in the updater's windows.
#include "ProgressWindow.h"
#include "UpdaterUi.h"

#include <functional>
#include <memory>

namespace kestro::update {

class ChangeListWindow;

class WindowsUi : public UpdaterUi {
public:
    WindowsUi();
    ~WindowsUi() override;

    void showProgress(const std::string& productName) override;
    void setProgressText(const std::string& text) override;
    void hideProgress() override;
    void showMessage(const std::string& text) override;
    void showChangeList(const std::string& caption, const std::string& html) override;
    void showInstalling(const std::string& productName) override;
    void showInstalled() override;
    void pump() override;

    ProgressWindow& progressWindow() { return *progress_; }
    // Called with each window right before it is shown modally (tests answer it from here).
    void setBeforeModal(std::function<void(QDialog&)> hook) { beforeModal_ = std::move(hook); }

private:
    int execModal(QDialog& dialog);
    std::unique_ptr<ProgressWindow> progress_;
    std::function<void(QDialog&)> beforeModal_;
};

} // namespace kestro::update
