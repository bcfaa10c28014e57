/*
 * Keeps one process-wide translator pointer; Tr passes the core's context through it, or returns
 * the source text unchanged when none is set.
 */
#include "Translate.h"

namespace kestro {

namespace {
TextTranslator gTranslator = nullptr;
}

void SetTextTranslator(TextTranslator translator) {
    gTranslator = translator;
}

std::string Tr(const char* sourceText) {
    return gTranslator ? gTranslator(kCoreTextContext, sourceText) : std::string(sourceText);
}

} // namespace kestro
