#pragma once
// The simulated cells: what each holds and the currents they give. Stripping peaks sit at the
// element potentials, their heights proportional to the element mass in the cell and to the
// accumulation time, on a smooth residual current.
#include <array>
#include <map>
#include <string>
#include <string_view>

namespace kestro::sim {

struct ElementInfo {
    double potential = 0;   // stripping peak potential, V
    double sensitivity = 1; // relative peak height per µg and second of accumulation
};

// Element masses in a cell, µg, by element name.
using Solution = std::map<std::string, double>;

enum class Waveform { DC, Staircase, DiffPulse, SquareWave };

class Chemistry {
public:
    static constexpr int kCells = 3;
    // Peak height in µA per µg and per second of accumulation, before the element, cell and
    // waveform factors.
    static constexpr double kPeakPerUgSecond = 0.01;
    // An element deposits only below its peak potential by this margin, V.
    static constexpr double kDepositionMargin = 0.15;

    Chemistry();

    void setSolution(int cell, Solution s);
    void setAllCells(const Solution& s);
    const Solution& solution(int cell) const { return cells_.at(static_cast<std::size_t>(cell)); }

    // Element table lookup ignoring letter case; false for an unknown element.
    bool element(std::string_view name, ElementInfo& out) const;
    void setElement(const std::string& name, ElementInfo info);

    double cellSensitivity(int cell) const { return sensitivity_.at(static_cast<std::size_t>(cell)); }
    void setCellSensitivity(int cell, double s) { sensitivity_.at(static_cast<std::size_t>(cell)) = s; }

    // Smooth residual currents, µA: of a DC reading, and of a pulse difference.
    static double ResidualDc(double E);
    static double ResidualDiff(double E);

    // Faradaic (peak) current of one cell at potential E, µA, after accumulating accSeconds at accE.
    double peaks(int cell, double E, Waveform w, double accE, double accSeconds) const;
    // Plateau current of a constant-potential record at E, µA.
    double plateau(int cell, double E) const;

private:
    std::array<Solution, kCells> cells_;
    std::array<double, kCells> sensitivity_ = {1.00, 0.97, 1.03};
    std::map<std::string, ElementInfo> elements_; // keys in upper case
};

std::string UpperAscii(std::string_view s);

} // namespace kestro::sim
