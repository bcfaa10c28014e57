// The results model over arbitrary signals, parameters, options and clicks: every cell is a number,
// a "±" pair, "Нет" or "—", never "NAN" or "INF", and nothing crashes.
#include "calc/CalcDlgModel.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {
// Reads the input front to back. Once fewer than 8 bytes remain, number() returns 0 without
// consuming them, and byte() returns 0 when none remain.
struct Bytes {
    const std::uint8_t* p;
    std::size_t n;
    double number() {
        double v = 0;
        if (n >= 8) {
            // Raw bytes become the double, so NaN, infinities and subnormals all reach the model.
            std::memcpy(&v, p, 8);
            p += 8;
            n -= 8;
        }
        return v;
    }
    std::uint8_t byte() {
        if (!n) return 0;
        --n;
        return *p++;
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestro;
    Bytes in{data, size};
    TMethodRec method = TMethodRec::zeroed();
    const char* names[] = {"Zn", "Cd", "Pb", "Fe"};
    // Zero to three elements, each drawn from four names, so repeats are possible.
    const int ne = in.byte() % 4;
    for (int j = 0; j < ne; ++j)
        method.Elements[j].Name.set(names[(in.byte() % 4)]);
    if (in.byte() % 4 == 0) method.Sweeps[0].Technique = static_cast<std::uint8_t>(Technique::LV);

    std::array<ChannelCalcData, 3> data3{};
    std::array<ChannelPeaks, 3> peaks{};
    std::array<CalcChannel, 3> ch{};
    for (int c = 0; c < 3; ++c) {
        ChannelCalcData& d = data3[static_cast<std::size_t>(c)];
        d.Valc = in.number();
        d.Vmnt = in.number();
        d.Mas = in.number();
        d.Vstd = in.number();
        for (int j = 0; j < 2; ++j) {
            d.Cadd[static_cast<std::size_t>(j)] = in.number();
            d.Vadd[static_cast<std::size_t>(j)] = in.number();
            d.Cstd[static_cast<std::size_t>(j)] = in.number();
        }
        ChannelPeaks& p = peaks[static_cast<std::size_t>(c)];
        for (Kind kind : kKinds) {
            for (int slot = 0; slot < 3; ++slot) {
                CurvePeaks& cp = p.curves[static_cast<std::size_t>(kind)][static_cast<std::size_t>(slot)];
                // pointCount lies in 0..2; a byte divisible by 5 grays the curve.
                cp.pointCount = in.byte() % 3;
                cp.grayed = in.byte() % 5 == 0;
                cp.I[0] = in.number();
                cp.Q[0] = in.number();
                cp.I[1] = in.number();
            }
            // Zero to seven mean points per kind, with x and y each read as a double.
            const int points = in.byte() % 8;
            for (int k = 0; k < points; ++k) {
                p.meanPoints[static_cast<std::size_t>(kind)].x.push_back(in.number());
                p.meanPoints[static_cast<std::size_t>(kind)].y.push_back(in.number());
            }
        }
        // A braced list evaluates left to right, so the two byte() calls read in a fixed order;
        // the pointers into data3 and peaks stay valid while m is used.
        ch[static_cast<std::size_t>(c)] = {&d, &p, in.byte() % 7, in.byte() % 4 == 0};
    }
    RepeatabilityRow row;
    row.Element = "Zn";
    row.Object = "Вода";
    for (auto& v : row.c)
        v = in.number();
    for (auto& v : row.d)
        v = in.number();
    for (auto& v : row.delta)
        v = in.number();

    ScriptedPrompts prompts;
    CalcDlgModel m(prompts);
    // Table, binding and formShow come first, so the events below run on a bound model.
    m.setTable(RepeatabilityTable({row}));
    m.bind(&method, ch, in.byte() % 3);
    m.formShow();
    // Each event consumes at least its selector byte, so the loop ends; selector 6 falls to
    // controlCheck.
    while (in.n) {
        switch (in.byte() % 7) {
        case 0:
            m.mouseDown(in.byte() % 5, in.byte() % 5);
            break;
        case 1:
            m.cbObjectsChange(in.byte() % 3);
            break;
        case 2:
            // Passes -1, 0 or 1.
            m.setStd(static_cast<int>(in.byte() % 3) - 1);
            break;
        case 3:
            m.setArea(in.byte() % 2);
            break;
        case 4:
            m.setFone(in.byte() % 2);
            break;
        case 5:
            m.setAverage(in.byte() % 2);
            break;
        default:
            m.controlCheck();
        }
    }
    // Cells are checked only after every event; abort makes the fuzzer record the input.
    for (const auto& r : m.cells())
        for (const auto& t : r)
            if (t.find("NAN") != std::string::npos || t.find("INF") != std::string::npos) {
                std::abort();
            }
    (void)m.copyAsText();
    return 0;
}
