/*
 * Checks how the interface language is chosen: from LC_ALL, LC_MESSAGES and LANG in that order,
 * where only an English locale gives English and any other, or none, gives Russian; from a --lang
 * option taken out of the arguments wherever it stands; and how Tr passes texts through an
 * installed translator.
 */
#include "common/Translate.h"
#include "common/UiLanguage.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace kestro;

// English needs the language code en exactly, followed by nothing, an underscore, a dot or an @;
// eno_XX, C and POSIX all fall to Russian.
TEST(UiLanguage, TheLocaleOfMessagesDecides) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        UiLanguage expected;
    } cases[] = {
        {nullptr, nullptr, "en_US.UTF-8", UiLanguage::English},
        {nullptr, nullptr, "en", UiLanguage::English},
        {nullptr, nullptr, "en_GB", UiLanguage::English},
        {nullptr, nullptr, "en@boldquot", UiLanguage::English},
        {nullptr, nullptr, "ru_RU.UTF-8", UiLanguage::Russian},
        {nullptr, nullptr, "C.UTF-8", UiLanguage::Russian},
        {nullptr, nullptr, "POSIX", UiLanguage::Russian},
        {nullptr, nullptr, "de_DE.UTF-8", UiLanguage::Russian},
        {nullptr, nullptr, "eno_XX", UiLanguage::Russian}, // a language code that only starts with "en"
        {nullptr, nullptr, nullptr, UiLanguage::Russian},
        {"ru_RU.UTF-8", "en_US.UTF-8", "en_US.UTF-8", UiLanguage::Russian}, // LC_ALL wins
        {"", "en_US.UTF-8", "ru_RU.UTF-8", UiLanguage::English},            // an empty one is unset
        {nullptr, "ru_RU.UTF-8", "en_US.UTF-8", UiLanguage::Russian},       // LC_MESSAGES before LANG
    };
    // The three values are passed in directly, so the result does not depend on the environment
    // the test runs in.
    for (const auto& c : cases)
        EXPECT_EQ(UiLanguageFromLocale(c.lcAll, c.lcMessages, c.lang), c.expected)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
            << (c.lang ? c.lang : "-");
}

TEST(UiLanguage, TheLangOptionIsTakenOutWhereverItStands) {
    struct Case {
        std::vector<std::string> args;
        std::optional<UiLanguage> expected;
        std::vector<std::string> rest;
    } cases[] = {
        {{"--lang", "en", "method", "show", "a.mtd"}, UiLanguage::English, {"method", "show", "a.mtd"}},
        {{"method", "show", "a.mtd", "--lang=ru"}, UiLanguage::Russian, {"method", "show", "a.mtd"}},
        {{"qelvo", "--lang", "ru", "x.dat"}, UiLanguage::Russian, {"qelvo", "x.dat"}},
        {{"method", "show", "a.mtd"}, std::nullopt, {"method", "show", "a.mtd"}},
        {{}, std::nullopt, {}},
    };
    // c is a copy because TakeLanguageOption removes the option and its value from the vector it
    // is given, leaving the rest in order.
    for (auto c : cases) {
        EXPECT_EQ(TakeLanguageOption(c.args), c.expected);
        EXPECT_EQ(c.args, c.rest);
    }
}

TEST(UiLanguage, AWrongLangValueIsRefusedNamingIt) {
    // Only lower-case en and ru are accepted: de, EN, an empty value and a --lang with nothing
    // after it are each refused with std::invalid_argument naming the option.
    for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
             {"--lang", "de"}, {"--lang=EN"}, {"--lang="}, {"show", "--lang"}}) {
        try {
            TakeLanguageOption(args);
            ADD_FAILURE() << "accepted " << args.back();
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("--lang"), std::string::npos) << e.what();
        }
    }
}

TEST(UiLanguage, CoreTextsGoThroughTheInstalledTranslator) {
    EXPECT_EQ(Tr("Версия "), "Версия "); // no translator: the source text
    // The translator gets a context and the source text; the result shows that Tr passes Kestro as
    // the context.
    SetTextTranslator([](const char* context, const char* text) {
        return std::string(context) + "|" + text;
    });
    EXPECT_EQ(Tr("Версия "), "Kestro|Версия ");
    // Passing nullptr removes the translator, so texts come back unchanged again.
    SetTextTranslator(nullptr);
    EXPECT_EQ(Tr("Версия "), "Версия ");
}
