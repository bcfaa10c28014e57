/*
 * Writes the updater's messages to a stream as plain text and never reads an answer. Message and
 * progress texts pass through PlainLines, the change list is stripped of tags and entities, and
 * the fixed sentences come from Tr. Each method that ends a message flushes, so the text reaches a
 * terminal at once.
 */
#include "ConsoleUi.h"

#include "UpdateTexts.h"

#include <ostream>

namespace kestro::update {

std::string PlainLines(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            char next = i + 1 < text.size() ? text[i + 1] : '\0';
            // A "\r\n" or "\n\r" pair is one line end, but "\n\n" or "\r\r" stays two:
            // "a\r\n\r\nb" becomes "a\n\nb".
            if ((next == '\r' || next == '\n') && next != c) ++i;
            out += '\n';
        } else {
            out += c;
        }
    }
    // Trailing line ends are dropped because each caller adds exactly one "\n" of its own.
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

void ConsoleUi::showProgress(const std::string& productName) {
    if (!productName.empty()) out_ << productName << "\n";
}

void ConsoleUi::setProgressText(const std::string& text) {
    out_ << PlainLines(text) << "\n" << std::flush;
}

void ConsoleUi::showMessage(const std::string& text) {
    out_ << PlainLines(text) << "\n" << std::flush;
}

void ConsoleUi::showChangeList(const std::string& caption, const std::string& html) {
    // The list as text: tags dropped, entities of the escaped text restored.
    std::string text;
    bool inTag = false;
    for (std::size_t i = 0; i < html.size(); ++i) {
        char c = html[i];
        if (c == '<') {
            inTag = true;
            // An "<li>" tag adds a bullet; all other tag text, up to the next ">", is dropped.
            if (html.compare(i, 4, "<li>") == 0) text += "  • ";
        } else if (c == '>') {
            inTag = false;
        } else if (!inTag) {
            text += c;
        }
    }
    // "&amp;" is replaced last, so "&amp;lt;" ends as "&lt;" and is not decoded a second time into
    // "<".
    for (auto [from, to] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}}) {
        for (auto pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + 1))
            text.replace(pos, std::string_view(from).size(), to);
    }
    out_ << caption << "\n"
         << Tr(texts::kNewVersionLoaded) << "\n"
         << Tr(texts::kChangeListTitle) << "\n"
         << text << Tr(texts::kRestartNeeded) << "\n"
         << std::flush;
}

void ConsoleUi::showInstalling(const std::string& productName) {
    out_ << Tr(texts::kWait) << "\n" << Tr(texts::kInstalling) << "\n";
    if (!productName.empty()) out_ << productName << "\n";
    out_ << std::flush;
}

void ConsoleUi::showInstalled() {
    out_ << Tr(texts::kInstalled) << "\n" << Tr(texts::kStartAgain) << "\n" << std::flush;
}

} // namespace kestro::update
