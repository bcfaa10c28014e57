#pragma once
// The updater's texts on a terminal, for runs without a display (a service engineer over ssh).
// Nothing waits for an answer.
#include "UpdaterUi.h"

#include <iosfwd>

namespace kestro::update {

class ConsoleUi : public UpdaterUi {
public:
    explicit ConsoleUi(std::ostream& out) : out_(out) {}
    void showProgress(const std::string& productName) override;
    void setProgressText(const std::string& text) override;
    void hideProgress() override {}
    void showMessage(const std::string& text) override;
    void showChangeList(const std::string& caption, const std::string& html) override;
    void showInstalling(const std::string& productName) override;
    void showInstalled() override;
    void pump() override {}

private:
    std::ostream& out_;
};

// The text of a message as one line per line: "\r\n" and "\n\r" become line ends.
std::string PlainLines(const std::string& text);

} // namespace kestro::update
