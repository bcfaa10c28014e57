#pragma once
// Texts of the core that reach the user go through Qt's translation, though the core does not link
// Qt: they are marked QT_TRANSLATE_NOOP("Kestro", ...) so that the translation tools find them,
// and Tr() hands them to the translator a program installs at start. Without one (the core's
// tests, the files the program writes) a text is its Russian source text.
#include <string>

#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

namespace kestro {

// The translation context of the core's texts.
inline constexpr const char* kCoreTextContext = "Kestro";

using TextTranslator = std::string (*)(const char* context, const char* sourceText);
void SetTextTranslator(TextTranslator translator);

// The text in the interface language; `sourceText` must be marked where it is written.
std::string Tr(const char* sourceText);

} // namespace kestro
