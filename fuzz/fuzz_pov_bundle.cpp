// Verification bundles (".pov"): any bytes are refused with BundleError or unpacked into a folder
// of their own, never outside it; the unpacked folder is then read as a verification (conditions,
// results, verdict, report fields) without a crash.
#include "verification/VerificationBundle.h"
#include "verification/VerificationReport.h"
#include "verification/WorkingFiles.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestro;
    namespace fs = std::filesystem;
    static const fs::path root = fs::temp_directory_path() / ("fuzz_pov_bundle_" + std::to_string(getpid()));
    static const fs::path folder = root / "TempP";
    std::vector<ArchiveMember> members;
    try {
        members = ReadBundle(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const BundleError&) {
        return 0;
    }
    std::error_code ec;
    fs::remove_all(root, ec);
    fs::create_directories(folder);
    try {
        ExtractBundle(members, folder);
    } catch (const std::exception&) {
        // A name the file system will not take (too long); nothing outside the folder either way.
    }
    // Nothing beside the working folder.
    for (const auto& e : fs::directory_iterator(root))
        if (e.path() != folder) std::abort();
    const VerificationRecord record = ReadVerificationFolder(folder);
    if (VerificationSatisfactory(record) && !record.issues.empty()) std::abort();
    try {
        (void)ReportPlaceholders(record);
    } catch (const ReportDataError&) {
    }
    fs::remove_all(root, ec);
    return 0;
}
