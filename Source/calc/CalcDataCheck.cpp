/*
 * Builds the warning lines that explain why a channel's concentration shows 0. For each channel it
 * checks the sample volume, mineralisate volume and mass, and the standard volume when calculating
 * by standard without iron. It then checks each element row's addition volume and concentration
 * (by addition or iron) or its standard concentration (by standard). Each line names the channel
 * letter, the field and its value with 6 digits, then what the result shows.
 */
#include "CalcDataCheck.h"

#include "common/GeneralFormat.h"
#include "common/Translate.h"
#include "method/MethodConstants.h"

#include <algorithm>

namespace kestro {

std::vector<std::string> CalcDataWarnings(const TMethodRec& m,
                                          const std::array<const ChannelCalcData*, 3>& channels, int elements,
                                          int by, bool iron) {
    std::vector<std::string> out;
    for (int n = 0; n < kChannelCount; ++n) {
        const ChannelCalcData& d = *channels[static_cast<std::size_t>(n)];
        const std::string channel =
            Tr(QT_TRANSLATE_NOOP("Kestro", "Канал ")) + std::string(ChannelLetters[static_cast<std::size_t>(n)]) + ": ";
        auto check = [&](const char* name, double v, const std::string& what) {
            // Written as !(v > 0) so that a NaN is reported as well as zero and negative values.
            if (!(v > 0))
                out.push_back(channel + name + " = " + FormatGeneral(v, 6) + Tr(QT_TRANSLATE_NOOP("Kestro", " (должно быть больше 0): ")) + what);
        };
        const std::string all = Tr(QT_TRANSLATE_NOOP("Kestro", "концентрации этого канала не вычисляются и показаны как 0"));
        check("Valc", d.Valc, all);
        check("Vmnt", d.Vmnt, all);
        check("Mas", d.Mas, all);
        if (by == 0 && !iron) check("Vstd", d.Vstd, all);
        // With iron only the first element row is checked, and none at all when elements is 0.
        const int count = iron ? std::min(elements, 1) : elements;
        for (int j = 0; j < count; ++j) {
            const auto i = static_cast<std::size_t>(j);
            const std::string el = m.Elements[j].Name.str();
            const std::string what = Tr(QT_TRANSLATE_NOOP("Kestro", "концентрация ")) + el + Tr(QT_TRANSLATE_NOOP("Kestro", " не вычисляется и показана как 0"));
            // With by == -1 and no iron, neither branch runs, so no element value is checked.
            if (by == 1 || iron) {
                check(("Vadd." + el).c_str(), d.Vadd[i], what);
                check(("Cadd." + el).c_str(), d.Cadd[i], what);
            } else if (by == 0) {
                check(("Cstd." + el).c_str(), d.Cstd[i], what);
            }
        }
    }
    return out;
}

} // namespace kestro
