// Archive files: any bytes are either read into an experiment or refused with a clear error;
// a refused file never changes the experiment, and what was read saves and reads back.
#include "archive/ArchiveStore.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestro;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    MethodState ms;
    Experiment e(ms);
    try {
        ArchiveContents contents = ReadArchiveBytes(bytes);
        LoadExperiment(e, contents, "fuzz.dat");
    } catch (const ArchiveError&) {
        return 0;
    }
    std::string again = WriteExperimentStream(e);
    if (again.size() != GetArchiveSize(e)) __builtin_trap();
    MethodState ms2;
    Experiment back(ms2);
    LoadExperiment(back, ReadArchiveBytes(again), "again.dat");
    return 0;
}
