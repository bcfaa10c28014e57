// RTF templates (protocols, the verification report): any file is refused with TemplateError or
// filled; a filled template keeps a balanced structure whatever the values hold.
#include "reports/RtfTemplate.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestro;
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("fuzz_rtf_template_" + std::to_string(getpid()) + ".rtf");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::string rtf;
    try {
        rtf = ReadRtfTemplate(file);
    } catch (const TemplateError&) {
        return 0;
    }
    // Values that would break the document if inserted unescaped.
    const std::string filled = FillRtfTemplate(
        rtf, {{"#Number", "}{\\rtf1 \\par {"}, {"#FIO", "Иванов \\'e9 {x}"}, {"#Date1", "#Number"}, {"", "x"}});
    if (!RtfStructureProblem(filled).empty()) std::abort();
    return 0;
}
