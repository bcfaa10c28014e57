// Update.config: any bytes parse; editing keeps what it does not touch and reads back.
#include "CheckDate.h"
#include "UpdateConfig.h"
#include "common/AsciiCase.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestro::update;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto cfg = UpdateConfig::parse(bytes, ScrambleConstant());
    (void)CheckDate::parse(bytes);
    (void)ParseServerWord(bytes, ScrambleConstant(), nullptr);

    auto dated = ConfigWithValue(bytes, "date", "13.12.2026");
    auto again = UpdateConfig::parse(dated, ScrambleConstant());
    if (!again.date || *again.date != (CheckDate{2026, 12, 13})) std::abort();
    if (again.servers.size() != cfg.servers.size()) std::abort();

    if (!cfg.servers.empty()) {
        // Every line of the host goes, also one that was refused (an unknown word after it).
        const std::string host = cfg.servers.front().host;
        std::size_t ofHost = 0;
        for (const auto& s : cfg.servers)
            if (kestro::EqualsIgnoringAsciiCase(s.host, host)) ++ofHost;
        int removed = 0;
        auto fewer = ConfigWithoutServer(bytes, host, ScrambleConstant(), &removed);
        if (removed < static_cast<int>(ofHost)) std::abort();
        if (UpdateConfig::parse(fewer, ScrambleConstant()).servers.size() != cfg.servers.size() - ofHost)
            std::abort();
    }
    return 0;
}
