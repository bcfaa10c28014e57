// The results journal "ResultsJournal.db": any file is read, verified and appended to, or refused
// with JournalError, within the journal's budget, and never changed when it is refused.
#include "quality/ResultsJournal.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestro;
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("fuzz_results_journal_" + std::to_string(getpid()) + ".db");
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    try {
        (void)ReadJournal(file);
    } catch (const JournalError&) {
    }
    try {
        (void)VerifyJournal(file);
    } catch (const JournalError&) {
    }
    JournalEntry e;
    e.element = "Zn";
    e.unit = "мг/л";
    e.result = 0.05;
    bool appended = false;
    try {
        appended = !AppendToJournal(file, {e}, "2026-01-01T00:00:00Z").empty();
    } catch (const JournalError&) {
    }
    if (!appended) {
        // A refused journal is left as it was.
        std::ifstream in(file, std::ios::binary);
        const std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (after != bytes && !bytes.empty()) std::abort();
    }
    std::error_code ec;
    std::filesystem::remove(file, ec);
    return 0;
}
