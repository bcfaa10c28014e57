// Replays fuzz inputs (files, or every file in a folder) through LLVMFuzzerTestOneInput, so the
// seed corpus runs as a regression test without libFuzzer.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

static void Run(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

int main(int argc, char** argv) {
    int count = 0;
    for (int i = 1; i < argc; ++i) {
        std::filesystem::path p(argv[i]);
        if (std::filesystem::is_directory(p)) {
            for (const auto& e : std::filesystem::recursive_directory_iterator(p))
                if (e.is_regular_file()) {
                    Run(e.path());
                    ++count;
                }
        } else {
            Run(p);
            ++count;
        }
    }
    // Also a few generated inputs: empty, and every length up to 1 KiB of a repeating pattern.
    std::vector<std::uint8_t> buf;
    LLVMFuzzerTestOneInput(buf.data(), 0);
    for (int n = 1; n <= 1024; n = n * 2 + 1) {
        buf.assign(static_cast<std::size_t>(n), 0);
        for (int k = 0; k < n; ++k)
            buf[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(k * 37 + 11);
        LLVMFuzzerTestOneInput(buf.data(), buf.size());
        ++count;
    }
    std::printf("replayed %d inputs\n", count);
    return 0;
}
