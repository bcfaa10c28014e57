// update.txt: any bytes give a change list or a ChangeListError; the rich text is well formed.
#include "ChangeList.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (double installed : {-1.0, 0.0, 2.4}) {
        try {
            auto list = kestro::update::ChangeList::parse(bytes, installed);
            if (list.newest && !kestro::update::IsNewer(*list.newest, installed)) std::abort();
            for (const auto& b : list.blocks)
                if (!kestro::update::IsNewer(b.version, installed)) std::abort();
            auto html = list.html();
            // Escaped text never opens a tag of its own.
            if (html.find("<script") != std::string::npos) std::abort();
        } catch (const kestro::update::ChangeListError&) {
        }
    }
    return 0;
}
