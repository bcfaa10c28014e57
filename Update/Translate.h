#pragma once
// The updater's user-visible texts go through Qt's translation. The core does not link Qt: its
// texts are marked with QT_TRANSLATE_NOOP("Update", ...) so the translation tools find them, and
// Tr() hands them to the translator the program installs at start (QCoreApplication::translate).
// Without one, as in the core's tests, a text is its Russian source text.
#include <initializer_list>
#include <string>
#include <string_view>

#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

namespace kestro::update {

// The translation context of every updater text.
inline constexpr const char* kTranslationContext = "Update";

using Translator = std::string (*)(const char* sourceText);
void SetTranslator(Translator translator);

std::string Tr(const char* sourceText);
// Tr(sourceText) with "%1", "%2", ... replaced by the arguments, in one pass (an argument that
// itself holds "%2" stays as it is).
std::string Tr(const char* sourceText, std::initializer_list<std::string_view> args);

} // namespace kestro::update
