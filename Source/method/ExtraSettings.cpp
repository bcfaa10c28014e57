/*
 * Packs five method settings into one blank-separated text and reads them back word by word.
 * GetWord splits the text on blanks, DecimalWord and BoolWord read single words, and
 * ReadExtraSettings gives any missing or unreadable word its default.
 */
#include "ExtraSettings.h"

#include "common/AsciiCase.h"

#include <charconv>
#include <optional>

namespace kestro {
namespace {

std::optional<int> DecimalWord(std::string_view w) {
    if (w.empty()) return std::nullopt;
    // std::from_chars does not accept a leading '+', so it is removed first. "-5" still parses,
    // and a lone "+" becomes empty and fails.
    if (w.front() == '+') w.remove_prefix(1);
    int v = 0;
    auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    // Trailing characters and values beyond int are refused: "12a" and "99999999999" give nullopt.
    if (ec != std::errc() || p != w.data() + w.size()) return std::nullopt;
    return v;
}

std::optional<bool> BoolWord(std::string_view w) {
    if (EqualsIgnoringAsciiCase(w, "True")) return true;
    if (EqualsIgnoringAsciiCase(w, "False")) return false;
    // Any integer also counts, so "2" is true and "0" is false; "TRUE" matches ignoring case.
    if (auto v = DecimalWord(w)) return *v != 0;
    return std::nullopt;
}

} // namespace

// Only ' ' separates words, not tabs. Example: GetWord(2, "  2  120 x") is "120". An n of 0 or
// below never matches and gives empty.
std::string GetWord(int n, std::string_view text) {
    int index = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && text[pos] == ' ')
            ++pos;
        if (pos >= text.size()) break;
        std::size_t end = text.find(' ', pos);
        if (end == std::string_view::npos) end = text.size();
        if (++index == n) return std::string(text.substr(pos, end - pos));
        pos = end;
    }
    return {};
}

std::string ExtraSettingsText(const ExtraSettings& s) {
    std::string t = std::to_string(s.GasMode) + " " + std::to_string(s.WashTime) + " " +
                    std::to_string(s.WashVibr) + " " + (s.SweepVibrOn ? "True" : "False") + " " +
                    std::to_string(s.SweepVibrLevel);
    if (t.size() > 50) t.resize(50);
    return t;
}

ExtraSettings ReadExtraSettings(const TMethodRec& m, int lastEtap) {
    const std::string text = m.ManualFile.str();
    ExtraSettings s;
    int washVibrDefault = 0;
    // Example: with lastEtap 5 the default is the VibrLevel of slot 3. A lastEtap below 2 or past
    // the slots keeps 0.
    if (lastEtap - 2 >= 0 && lastEtap - 2 < kEtapSlots) washVibrDefault = m.Etaps[lastEtap - 2].VibrLevel;
    s.GasMode = DecimalWord(GetWord(1, text)).value_or(kGasNone);
    s.WashTime = DecimalWord(GetWord(2, text)).value_or(120);
    s.WashVibr = DecimalWord(GetWord(3, text)).value_or(washVibrDefault);
    s.SweepVibrOn = BoolWord(GetWord(4, text)).value_or(false);
    s.SweepVibrLevel = DecimalWord(GetWord(5, text)).value_or(0);
    return s;
}

} // namespace kestro
