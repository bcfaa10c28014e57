#pragma once
// The sample, standard and addition data of the three channels from a text file (what
// `kestro analyse --params` reads): INI sections [All] for every channel and [A], [B], [C] for one,
// with the keys Valc, Vmnt, Mas, Dim, Vstd and, per element, Cstd.<El>, Vadd.<El>, Cadd.<El>.
// A file that holds nothing usable is refused before anything is measured.
#include "common/IniFile.h"
#include "curves/ChannelCalcData.h"
#include "method/MethodRec.h"

#include <array>
#include <stdexcept>
#include <string_view>

namespace kestro {

class ParamsFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads and checks the text: only the sections and keys above, every number finite, every unit
// "мг/л" or "мг/кг". Throws ParamsFileError saying what is wrong (the text is not checked for
// being text here: the file reader does that).
IniFile ParseParamsText(std::string_view text);

// Applies checked data: [All] first, then the channel's own section. Keys of elements the method
// does not have are left out. Throws ParamsFileError when no value applies to this method.
void ApplyParams(const IniFile& params, const TMethodRec& method,
                 const std::array<ChannelCalcData*, 3>& channels);

} // namespace kestro
