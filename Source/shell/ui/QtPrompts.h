/*
 * Declares the Qt shell's implementation of Prompts. It overrides the calls that ask, tell, beep
 * and choose a file to open or save, and it keeps one parent widget for all of them.
 */
#pragma once
// Prompts shown as message boxes and file dialogs.
#include "common/Prompts.h"

#include <string>

class QWidget;

namespace kestro {

class QtPrompts : public Prompts {
public:
    explicit QtPrompts(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }
    PromptAnswer ask(const std::string& title, const std::string& text, unsigned buttons,
                     PromptIcon icon) override;
    void tell(const std::string& title, const std::string& text, PromptIcon icon) override;
    void beep() override;
    std::optional<std::string> openFile(const std::string& title, const std::string& filter,
                                        const std::string& folder) override;
    std::optional<std::string> saveFile(const std::string& title, const std::string& filter,
                                        const std::string& folder, const std::string& proposed) override;

private:
    // Held as given and null by default; setParent can replace it at any time after construction.
    QWidget* parent_;
};

} // namespace kestro
