#pragma once
// The language of the interface. The program's texts are written in Russian; an English
// translation is loaded when the user asks for it ("--lang en") or the locale is English.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestro {

enum class UiLanguage { Russian, English };

// "ru" or "en"; nothing for another word.
std::optional<UiLanguage> ParseUiLanguage(std::string_view word);
const char* UiLanguageCode(UiLanguage language);

// The language of messages the environment asks for: the first of LC_ALL, LC_MESSAGES and LANG
// that is set and not empty (null for unset). English when it names English ("en",
// "en_GB.UTF-8"); Russian for anything else, the C locale included, since Russian is the
// program's own language.
UiLanguage UiLanguageFromLocale(const char* lcAll, const char* lcMessages, const char* lang);

// Takes "--lang WORD" or "--lang=WORD" out of the arguments, wherever it stands. Nothing when
// absent; throws std::invalid_argument, naming the value, for a word other than "ru" or "en" or a
// missing value.
std::optional<UiLanguage> TakeLanguageOption(std::vector<std::string>& args);

// The language chosen by the arguments (taken out of them) or, without "--lang", the environment's.
UiLanguage ChooseUiLanguage(std::vector<std::string>& args);

} // namespace kestro
