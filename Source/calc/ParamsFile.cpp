/*
 * Checks and applies the sample, standard and addition parameters. ParseParamsText parses the INI
 * text and refuses unknown or repeated sections, unknown keys, numbers it cannot read or that
 * exceed 1e6, and units other than the two listed. It also refuses a text with no values.
 * ApplyParams then reads the same keys again into each channel's data, [All] before the channel's
 * own letter section. It relies on the text having passed ParseParamsText, because it reads
 * numbers without checking them again.
 */
#include "ParamsFile.h"

#include "common/AsciiCase.h"
#include "method/MethodConstants.h"

#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace kestro {
namespace {

constexpr const char* kSections[] = {"All", "A", "B", "C"};
constexpr const char* kChannelKeys[] = {"Valc", "Vmnt", "Mas", "Vstd"};
constexpr const char* kElementKeys[] = {"Cstd.", "Vadd.", "Cadd."};
// Units are compared exactly and case-sensitively, unlike section and key names.
constexpr const char* kUnits[] = {"мг/л", "мг/кг"};

bool KnownSection(std::string_view s) {
    for (const char* k : kSections)
        if (EqualsIgnoringAsciiCase(s, k)) return true;
    return false;
}

// A number key, or "Dim"; element keys need a name after the dot.
enum class KeyKind { Number, Unit, Unknown };
// Channel keys must match whole, ignoring ASCII case. Element keys match by prefix and need at
// least one character after the dot. So Cstd. alone is Unknown, while Cstd.Xy is a Number key
// whatever element the method has.
KeyKind KindOf(std::string_view key) {
    if (EqualsIgnoringAsciiCase(key, "Dim")) return KeyKind::Unit;
    for (const char* k : kChannelKeys)
        if (EqualsIgnoringAsciiCase(key, k)) return KeyKind::Number;
    for (std::string_view k : kElementKeys)
        if (key.size() > k.size() && EqualsIgnoringAsciiCase(key.substr(0, k.size()), k))
            return KeyKind::Number;
    return KeyKind::Unknown;
}

// Volumes (ml), masses (g) and concentrations (mg/l) of a sample are far below this; a larger
// value is a typing error, and would overflow the calculation to nothing.
constexpr double kMaxMagnitude = 1e6;

// "10        ; aliquot, ml" is 10: a ";" or "#" after a blank starts a comment.
std::string WithoutComment(std::string value) {
    // The scan starts at index 1, and the comment sign must follow a blank. For example, "10\t#
    // ml" becomes 10, while "1;2" is kept whole.
    for (std::size_t i = 1; i < value.size(); ++i)
        if ((value[i] == ';' || value[i] == '#') && (value[i - 1] == ' ' || value[i - 1] == '\t')) {
            value.resize(i);
            break;
        }
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
        value.pop_back();
    return value;
}

std::optional<std::string> Value(const IniFile& ini, std::string_view sec, std::string_view key) {
    auto v = ini.value(sec, key);
    if (v) return WithoutComment(*v);
    return std::nullopt;
}

} // namespace

IniFile ParseParamsText(std::string_view text) {
    IniFile ini = IniFile::parse(text);
    int values = 0;
    std::vector<std::string> seen;
    // Section names are compared ignoring ASCII case, so [all] is taken as [All]. [all] together
    // with [ALL] counts as the same section given twice.
    for (const std::string& sec : ini.sections()) {
        if (!KnownSection(sec))
            throw ParamsFileError("unknown section [" + sec + "] (known: [All], [A], [B], [C])");
        // A section given twice: the reader would take only the first, the second silently lost.
        for (const std::string& before : seen)
            if (EqualsIgnoringAsciiCase(before, sec)) throw ParamsFileError("section [" + sec + "] is given twice");
        seen.push_back(sec);
        for (const std::string& key : ini.keys(sec)) {
            const std::string value = *Value(ini, sec, key);
            switch (KindOf(key)) {
            case KeyKind::Unknown:
                throw ParamsFileError("[" + sec + "] " + key +
                                      ": unknown key (known: Valc, Vmnt, Mas, Dim, Vstd, Cstd.<El>, "
                                      "Vadd.<El>, Cadd.<El>)");
            case KeyKind::Number: {
                const auto number = IniFile::parseFloat(value);
                if (!number)
                    throw ParamsFileError("[" + sec + "] " + key + " is not a number: \"" + value + "\"");
                // The bound is inclusive: 1e6 passes and 1000001 fails. A negative value passes
                // when its magnitude is within the bound.
                if (std::abs(*number) > kMaxMagnitude)
                    throw ParamsFileError("[" + sec + "] " + key + " = " + value + " is out of range (at most " +
                                          IniFile::formatFloat(kMaxMagnitude) + ")");
                break;
            }
            case KeyKind::Unit: {
                bool known = false;
                for (const char* u : kUnits)
                    known = known || value == u;
                if (!known)
                    throw ParamsFileError("[" + sec + "] Dim must be мг/л or мг/кг, not \"" + value + "\"");
                break;
            }
            }
            // Every accepted key counts, Dim included, so a text whose sections hold no keys fails
            // below.
            ++values;
        }
    }
    if (values == 0)
        throw ParamsFileError("it holds no sample, standard or addition value ([All], [A], [B], [C])");
    return ini;
}

void ApplyParams(const IniFile& ini, const TMethodRec& m, const std::array<ChannelCalcData*, 3>& channels) {
    int applied = 0;
    for (int n = 0; n < kChannelCount; ++n) {
        ChannelCalcData& d = *channels[static_cast<std::size_t>(n)];
        // [All] is applied first and the channel's letter section second, so a key set in both
        // ends with the channel's own value.
        for (const char* sec : {"All", ChannelLetters[static_cast<std::size_t>(n)].data()}) {
            auto take = [&](const std::string& key, double& field) {
                if (auto v = Value(ini, sec, key)) {
                    // The value is dereferenced unchecked: a number that ParseParamsText could not
                    // parse would already have been refused there.
                    field = *IniFile::parseFloat(*v);
                    ++applied;
                }
            };
            take("Valc", d.Valc);
            take("Vmnt", d.Vmnt);
            take("Mas", d.Mas);
            take("Vstd", d.Vstd);
            if (auto dim = Value(ini, sec, "Dim")) {
                // Dim was checked against the two units in ParseParamsText and is set here as it
                // stands.
                d.Dim.set(*dim);
                ++applied;
            }
            // Keys are built from the method's element names. Keys for elements the method lacks
            // are never looked up, so they are ignored without an error.
            for (int j = 0; j < m.elementCount(); ++j) {
                const std::string el = m.Elements[j].Name.str();
                const auto i = static_cast<std::size_t>(j);
                take("Cstd." + el, d.Cstd[i]);
                take("Vadd." + el, d.Vadd[i]);
                take("Cadd." + el, d.Cadd[i]);
            }
        }
    }
    // Counting runs per channel, so one key in [All] adds three. Zero means that no channel key
    // and no key for an element of this method was found.
    if (applied == 0)
        throw ParamsFileError("none of its values is for this method (no key names one of its elements)");
}

} // namespace kestro
