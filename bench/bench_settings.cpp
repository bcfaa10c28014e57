// Reading the settings and method files at start must cost nothing noticeable.
#include "method/MethodSource.h"
#include "method/MethodState.h"
#include "settings/AppSettings.h"

#include <benchmark/benchmark.h>

// Builds the text once, outside the loop: CRLF lines, a method path with spaces, commas and
// Cyrillic, 200 filler keys, and an Electr section. Each pass parses and reads all of it.
static void BM_ParseSettings(benchmark::State& state) {
    std::string text = "[Default]\r\nMethod=/opt/kestro/Methods/Zn, Cd, Pb, Cu  в воде.mtd\r\nWarnings=1\r\n";
    for (int i = 0; i < 200; ++i)
        text += "Key" + std::to_string(i) + "=" + std::to_string(i * 7) + "\r\n";
    text += "[Electr]\r\nCanal=1\r\nI=1.5\r\nT=100\r\n";
    for (auto _ : state)
        benchmark::DoNotOptimize(kestro::ReadAppSettings(kestro::IniFile::parse(text)));
}
BENCHMARK(BM_ParseSettings);

// Each pass hands the same zeroed record, carrying only a ManualFile string, to one MethodState.
static void BM_MethodTakeLoaded(benchmark::State& state) {
    kestro::TMethodRec m = kestro::TMethodRec::zeroed();
    m.ManualFile.set("1 60 5 True 3");
    kestro::MethodState st;
    for (auto _ : state) {
        st.takeLoaded(m);
        benchmark::DoNotOptimize(st.Extra);
    }
}
BENCHMARK(BM_MethodTakeLoaded);
