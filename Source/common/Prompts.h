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
    // Not a button: "Нет" is the preselected answer (Enter says no).
    kDefaultNo = 1u << 5,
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
    // A save dialog knows its default suffix from the filter's first pattern: a name typed without
    // one gets it, and an existing file of the name so completed is replaced only when the user
    // agrees. The result always carries the suffix.
    virtual std::optional<std::string> saveFile(const std::string& title, const std::string& filter,
                                                const std::string& folder, const std::string& proposed) = 0;
};

// The default suffix of a save dialog: the extension of the filter's first "*.ext" pattern ("dat"
// for "Файлы данных (*.dat)"); empty when the filter names none ("*.*" included).
inline std::string DefaultSuffix(const std::string& filter) {
    for (std::size_t p = filter.find("*."); p != std::string::npos; p = filter.find("*.", p + 2)) {
        std::size_t e = p + 2;
        while (e < filter.size() && filter[e] != ')' && filter[e] != ' ' && filter[e] != ';' && filter[e] != '|')
            ++e;
        std::string ext = filter.substr(p + 2, e - p - 2);
        if (!ext.empty() && ext != "*") return ext;
    }
    return {};
}

// A chosen file name with the default suffix added when its name holds no "." (the rule of the
// toolkit's file dialog, so the dialog and this agree).
inline std::string WithDefaultSuffix(const std::string& path, const std::string& suffix) {
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (suffix.empty() || name.empty() || name.find('.') != std::string::npos) return path;
    return path + "." + suffix;
}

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
    // The scripted name is what the user typed: it gets the default suffix as in the dialog.
    std::optional<std::string> saveFile(const std::string& title, const std::string& filter, const std::string&,
                                        const std::string&) override {
        asked.push_back({"save", title, {}});
        auto f = nextFile();
        if (f) f = WithDefaultSuffix(*f, DefaultSuffix(filter));
        return f;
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
