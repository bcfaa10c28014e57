// INI files: any bytes parse; reading typed values and writing back never fails.
#include "common/IniFile.h"
#include "settings/AppSettings.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto ini = kestro::IniFile::parse(bytes);
    auto settings = kestro::ReadAppSettings(ini);
    // Every key of every section is read as an integer and as a float with default 0, so each
    // stored value goes through both converters; the results are thrown away.
    for (const auto& s : ini.sections())
        for (const auto& k : ini.keys(s)) {
            (void)ini.readInteger(s, k, 0);
            (void)ini.readFloat(s, k, 0);
        }
    // The settings are written back, and the new text is parsed and read again, so the writer's
    // output must itself be readable input.
    kestro::WriteAppSettings(ini, settings);
    auto again = kestro::IniFile::parse(ini.text());
    (void)kestro::ReadAppSettings(again);
    return 0;
}
