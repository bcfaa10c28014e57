/*
 * Routes every text through one global translator, or returns the source text while none is set.
 */
#include "Translate.h"

namespace kestro::update {

namespace {
Translator gTranslator = nullptr;
} // namespace

void SetTranslator(Translator translator) {
    gTranslator = translator;
}

std::string Tr(const char* sourceText) {
    return gTranslator ? gTranslator(sourceText) : std::string(sourceText);
}

std::string Tr(const char* sourceText, std::initializer_list<std::string_view> args) {
    const std::string text = Tr(sourceText);
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only "%1" to "%9" are placeholders, and one without an argument stays literal, so "%1 of
        // %2" with {"a"} gives "a of %2".
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            auto n = static_cast<std::size_t>(text[i + 1] - '1');
            if (n < args.size()) {
                out += *(args.begin() + n);
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

} // namespace kestro::update
