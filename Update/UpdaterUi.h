#pragma once
// What the update sequence shows. The program implements it with its windows; tests record it.
#include <string>
#include <vector>

namespace kestro::update {

class UpdaterUi {
public:
    virtual ~UpdaterUi() = default;
    // The progress window on its progress page ("Подождите...\r\n"), the product name on its
    // waiting page.
    virtual void showProgress(const std::string& productName) = 0;
    virtual void setProgressText(const std::string& text) = 0;
    virtual void hideProgress() = 0;
    // A message in the progress window with its "Ок" button, modal.
    virtual void showMessage(const std::string& text) = 0;
    // The change list window, modal.
    virtual void showChangeList(const std::string& caption, const std::string& html) = 0;
    // The progress window on its waiting page while installing.
    virtual void showInstalling(const std::string& productName) = 0;
    // The finished page, modal (every file was replaced).
    virtual void showInstalled() = 0;
    // Handles pending window events (painting) during long work.
    virtual void pump() = 0;
};

} // namespace kestro::update
