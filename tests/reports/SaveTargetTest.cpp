// The save dialog of a document: the proposal, the default suffix and the overwrite question.
#include "reports/SaveTarget.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace kestro;
using namespace kestro::test;

namespace {

// Records what the dialog was given and returns the name as typed: a dialog that neither adds the
// suffix nor asks before replacing, so the choice's own completion and question are what is seen.
struct DialogPrompts : ScriptedPrompts {
    std::string folder, proposed;
    std::optional<std::string> saveFile(const std::string& title, const std::string&, const std::string& f,
                                        const std::string& p) override {
        folder = f;
        proposed = p;
        asked.push_back({"save", title, {}});
        if (files.empty()) return std::nullopt;
        auto typed = files.front();
        files.erase(files.begin());
        return typed;
    }
};

} // namespace

TEST(ChooseSaveTarget, SuffixAndOverwriteQuestion) {
    TempDir dir;
    dir.write("Протокол.rtf", "an earlier protocol");
    const std::string folder = dir.path().string();
    SaveRequest r{"Сохранить протокол", "Файлы rtf (*.rtf)", folder, "Протокол анализа от 13.12.2026", ".rtf",
                  "Подтверждение", "Файл \"%1\" уже существует. Заменить?"};
    struct Case {
        const char* name;
        std::optional<std::string> chosen;
        std::vector<PromptAnswer> answers;
        std::optional<std::string> result;
        bool asked;
    } cases[] = {
        {"cancelled", std::nullopt, {}, std::nullopt, false},
        {"with the suffix: the dialog asked already", folder + "/Протокол.rtf", {}, folder + "/Протокол.rtf", false},
        {"suffix in capitals kept", folder + "/Новый.RTF", {}, folder + "/Новый.RTF", false},
        {"new name without the suffix", folder + "/Новый", {}, folder + "/Новый.rtf", false},
        {"existing name without the suffix, replaced", folder + "/Протокол", {PromptAnswer::Yes},
         folder + "/Протокол.rtf", true},
        {"existing name without the suffix, kept", folder + "/Протокол", {PromptAnswer::No}, std::nullopt, true},
    };
    for (const auto& c : cases) {
        DialogPrompts p;
        p.files = {c.chosen};
        p.answers = c.answers;
        const auto got = ChooseSaveTarget(p, r);
        EXPECT_EQ(got.has_value(), c.result.has_value()) << c.name;
        if (got && c.result) {
            EXPECT_EQ(got->string(), *c.result) << c.name;
        }
        EXPECT_EQ(p.folder, folder) << c.name;
        EXPECT_EQ(p.proposed, folder + "/Протокол анализа от 13.12.2026.rtf") << c.name;
        const bool asked = p.asked.size() == 2 && p.asked[1].kind == "ask";
        EXPECT_EQ(asked, c.asked) << c.name;
        if (asked) {
            EXPECT_EQ(p.asked[1].text, "Файл \"Протокол.rtf\" уже существует. Заменить?");
        }
    }
    EXPECT_EQ(dir.read("Протокол.rtf"), "an earlier protocol"); // choosing never writes
}
