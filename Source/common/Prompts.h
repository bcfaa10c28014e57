#pragma once
// Every question, message and file choice the program puts to the user goes through this
// interface. The windows use a message-box implementation; tests answer by script, so nothing
// modal ever blocks a test.
#include <optional>
#include <string>
#include <vector>

namespace kestro {

enum class PromptAnswer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };
enum class PromptIcon { None, Information, Warning, Error, Question };

// Buttons of a question, as a set of answers.
enum PromptButtons : unsigned {
    kOk = 1u << 0,
    kCancel = 1u << 1,
    kYes = 1u << 2,
    kNo = 1u << 3,
    kRetry = 1u << 4,
};

class Prompts {
public:
    virtual ~Prompts() = default;
    virtual PromptAnswer ask(const std::string& title, const std::string& text, unsigned buttons,
                             PromptIcon icon) = 0;
    virtual void tell(const std::string& title, const std::string& text, PromptIcon icon) = 0;
    // A short tone before a refusal (the desktop's bell).
    virtual void beep() {}
    // File dialogs: filter in the form "Description (*.ext)"; empty result = cancelled.
    virtual std::optional<std::string> openFile(const std::string& title, const std::string& filter,
                                                const std::string& folder) = 0;
    virtual std::optional<std::string> saveFile(const std::string& title, const std::string& filter,
                                                const std::string& folder, const std::string& proposed) = 0;
};

// A scripted implementation for tests and headless runs: answers are taken in order (the
// fallback answer when the script is used up) and everything asked is recorded.
class ScriptedPrompts : public Prompts {
public:
    struct Record {
        std::string kind, title, text;
    };
    std::vector<PromptAnswer> answers;
    std::vector<std::optional<std::string>> files;
    PromptAnswer fallback = PromptAnswer::Cancel;
    std::vector<Record> asked;

    PromptAnswer ask(const std::string& title, const std::string& text, unsigned, PromptIcon) override {
        asked.push_back({"ask", title, text});
        if (answers.empty()) return fallback;
        PromptAnswer a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
    void tell(const std::string& title, const std::string& text, PromptIcon) override {
        asked.push_back({"tell", title, text});
    }
    void beep() override { asked.push_back({"beep", {}, {}}); }
    std::optional<std::string> openFile(const std::string& title, const std::string&,
                                        const std::string&) override {
        asked.push_back({"open", title, {}});
        return nextFile();
    }
    std::optional<std::string> saveFile(const std::string& title, const std::string&, const std::string&,
                                        const std::string&) override {
        asked.push_back({"save", title, {}});
        return nextFile();
    }

private:
    std::optional<std::string> nextFile() {
        if (files.empty()) return std::nullopt;
        auto f = files.front();
        files.erase(files.begin());
        return f;
    }
};

} // namespace kestro
