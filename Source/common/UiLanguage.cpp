/*
 * Picks the interface language from a --lang argument, or else from the locale environment
 * variables. The argument is removed so that later parsing never sees it.
 */
#include "UiLanguage.h"

#include <cstdlib>
#include <stdexcept>

namespace kestro {

std::optional<UiLanguage> ParseUiLanguage(std::string_view word) {
    if (word == "ru") return UiLanguage::Russian;
    if (word == "en") return UiLanguage::English;
    return std::nullopt;
}

const char* UiLanguageCode(UiLanguage language) {
    return language == UiLanguage::English ? "en" : "ru";
}

UiLanguage UiLanguageFromLocale(const char* lcAll, const char* lcMessages, const char* lang) {
    // The first set, non-empty variable decides alone and later ones are never consulted, so
    // LC_ALL=C with LANG=en_US gives Russian.
    for (const char* value : {lcAll, lcMessages, lang}) {
        if (!value || !*value) continue;
        const std::string_view v(value);
        // "en", "en_US.UTF-8" and "en@x" count as English; "eng" and "en-US" do not.
        const bool english = v.substr(0, 2) == "en" && (v.size() == 2 || v[2] == '_' || v[2] == '.' || v[2] == '@');
        return english ? UiLanguage::English : UiLanguage::Russian;
    }
    return UiLanguage::Russian;
}

std::optional<UiLanguage> TakeLanguageOption(std::vector<std::string>& args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string value;
        std::size_t count = 1;
        if (args[i] == "--lang") {
            if (i + 1 >= args.size()) throw std::invalid_argument("--lang needs a value: ru or en");
            value = args[i + 1];
            count = 2;
        } else if (args[i].rfind("--lang=", 0) == 0) {
            value = args[i].substr(7);
        } else {
            continue;
        }
        const auto language = ParseUiLanguage(value);
        if (!language) throw std::invalid_argument("--lang takes ru or en, not \"" + value + "\"");
        // Only the first occurrence is removed: two items for "--lang WORD", one for
        // "--lang=WORD"; a later --lang stays in args.
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i + count));
        return language;
    }
    return std::nullopt;
}

UiLanguage ChooseUiLanguage(std::vector<std::string>& args) {
    if (auto chosen = TakeLanguageOption(args)) return *chosen;
    return UiLanguageFromLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

} // namespace kestro
