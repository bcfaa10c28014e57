#include "ParamsFile.h"

#include "common/AsciiCase.h"
#include "method/MethodConstants.h"

#include <cstddef>

namespace kestro {
namespace {

constexpr const char* kSections[] = {"All", "A", "B", "C"};
constexpr const char* kChannelKeys[] = {"Valc", "Vmnt", "Mas", "Vstd"};
constexpr const char* kElementKeys[] = {"Cstd.", "Vadd.", "Cadd."};
constexpr const char* kUnits[] = {"мг/л", "мг/кг"};

bool KnownSection(std::string_view s) {
    for (const char* k : kSections)
        if (EqualsIgnoringAsciiCase(s, k)) return true;
    return false;
}

// A number key, or "Dim"; element keys need a name after the dot.
enum class KeyKind { Number, Unit, Unknown };
KeyKind KindOf(std::string_view key) {
    if (EqualsIgnoringAsciiCase(key, "Dim")) return KeyKind::Unit;
    for (const char* k : kChannelKeys)
        if (EqualsIgnoringAsciiCase(key, k)) return KeyKind::Number;
    for (std::string_view k : kElementKeys)
        if (key.size() > k.size() && EqualsIgnoringAsciiCase(key.substr(0, k.size()), k))
            return KeyKind::Number;
    return KeyKind::Unknown;
}

} // namespace

IniFile ParseParamsText(std::string_view text) {
    IniFile ini = IniFile::parse(text);
    int values = 0;
    for (const std::string& sec : ini.sections()) {
        if (!KnownSection(sec))
            throw ParamsFileError("unknown section [" + sec + "] (known: [All], [A], [B], [C])");
        for (const std::string& key : ini.keys(sec)) {
            const std::string value = *ini.value(sec, key);
            switch (KindOf(key)) {
            case KeyKind::Unknown:
                throw ParamsFileError("[" + sec + "] " + key +
                                      ": unknown key (known: Valc, Vmnt, Mas, Dim, Vstd, Cstd.<El>, "
                                      "Vadd.<El>, Cadd.<El>)");
            case KeyKind::Number:
                if (!IniFile::parseFloat(value))
                    throw ParamsFileError("[" + sec + "] " + key + " is not a number: \"" + value + "\"");
                break;
            case KeyKind::Unit: {
                bool known = false;
                for (const char* u : kUnits)
                    known = known || value == u;
                if (!known)
                    throw ParamsFileError("[" + sec + "] Dim must be мг/л or мг/кг, not \"" + value + "\"");
                break;
            }
            }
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
        for (const char* sec : {"All", ChannelLetters[static_cast<std::size_t>(n)].data()}) {
            auto take = [&](const std::string& key, double& field) {
                if (auto v = ini.value(sec, key)) {
                    field = *IniFile::parseFloat(*v);
                    ++applied;
                }
            };
            take("Valc", d.Valc);
            take("Vmnt", d.Vmnt);
            take("Mas", d.Mas);
            take("Vstd", d.Vstd);
            if (auto dim = ini.value(sec, "Dim")) {
                d.Dim.set(*dim);
                ++applied;
            }
            for (int j = 0; j < m.elementCount(); ++j) {
                const std::string el = m.Elements[j].Name.str();
                const auto i = static_cast<std::size_t>(j);
                take("Cstd." + el, d.Cstd[i]);
                take("Vadd." + el, d.Vadd[i]);
                take("Cadd." + el, d.Cadd[i]);
            }
        }
    }
    if (applied == 0)
        throw ParamsFileError("none of its values is for this method (no key names one of its elements)");
}

} // namespace kestro
