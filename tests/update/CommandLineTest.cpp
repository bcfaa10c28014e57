// The updater's command line: command words, administration words, options it does not know.
#include "CommandLine.h"
#include "Translate.h"
#include "UpdateTexts.h"

#include <gtest/gtest.h>

namespace kestro::update {
namespace {

// Command words are matched regardless of case, and unknown words are ignored. Any unknown "-" or
// "--" option is an error, "--check" included. An administration word must come first, though
// "--app-dir" with its folder may precede it.
TEST(CommandLineParse, WordsOptionsAndAdministration) {
    struct Case {
        std::vector<std::string> args;
        std::string error; // "" when the line is right
        bool check, force, update;
        std::size_t admin; // arguments handed to the administration word
    } cases[] = {
        {{}, "", false, false, false, 0},
        {{"check"}, "", true, false, false, 0},
        {{"FORCE", "Update", "nonsense"}, "", false, true, true, 0}, // unknown words are ignored
        {{"--app-dir", "/x", "update"}, "", false, false, true, 0},
        {{"update", "--app-dir", "/x"}, "", false, false, true, 0},
        {{"--frobnicate"}, "Update: неизвестный параметр «--frobnicate»", false, false, false, 0},
        {{"check", "-x"}, "Update: неизвестный параметр «-x»", false, false, false, 0},
        {{"--check"}, "Update: неизвестный параметр «--check»", false, false, false, 0},
        {{"check", "--publish", "a", "b"}, "Update: параметр «--publish» пишется первым", false, false, false, 0},
        {{"--app-dir"}, "Update: после «--app-dir» нужна папка", false, false, false, 0},
        {{"--publish", "release", "key.pem"}, "", false, false, false, 3},
        {{"--app-dir", "/x", "--add-server", "h", "21", "u", "-p"}, "", false, false, false, 5},
    };
    for (const auto& k : cases) {
        std::string shown;
        // Joins the arguments so a failed expectation shows which case it was.
        for (const auto& a : k.args)
            shown += a + " ";
        auto line = CommandLine::parse(k.args);
        EXPECT_EQ(line.error, k.error) << shown;
        EXPECT_EQ(line.words.check, k.check) << shown;
        EXPECT_EQ(line.words.force, k.force) << shown;
        EXPECT_EQ(line.words.update, k.update) << shown;
        // admin holds the administration word and its arguments, with "--app-dir /x" left out;
        // that is 3 for "--publish", and 5 for "--add-server" with a trailing "-p" taken as an
        // argument.
        EXPECT_EQ(line.admin.size(), k.admin) << shown;
    }
    auto line = CommandLine::parse({"update", "--app-dir", "/opt/kestro"});
    EXPECT_EQ(line.appDir, std::filesystem::path("/opt/kestro"));
    EXPECT_TRUE(CommandLine::parse({"--help"}).help);
    EXPECT_NE(UsageText().find("Update --publish FOLDER KEYFILE"), std::string::npos);
}

TEST(CommandLineParse, MessagesGoThroughTheInstalledTranslator) {
    // Only the unknown-option text is translated; its %1 is then replaced by the offending option.
    SetTranslator([](const char* text) {
        return std::string(text) == texts::kUnknownOption ? std::string("Update: unknown option \"%1\"")
                                                          : std::string(text);
    });
    auto line = CommandLine::parse({"--frobnicate"});
    // The translator is removed right after parsing so later tests get the untranslated texts.
    SetTranslator(nullptr);
    EXPECT_EQ(line.error, "Update: unknown option \"--frobnicate\"");
    // An argument holding a placeholder stays as it is.
    EXPECT_EQ(Tr("%1 и %2", {"%2", "b"}), "%2 и b");
}

} // namespace
} // namespace kestro::update
