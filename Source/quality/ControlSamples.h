#pragma once
// Control samples: analysis objects whose true content is known. "ControlSamples.ini" in the
// program folder gives, per object (one section each), the assigned value of each element in the
// result's unit and the acceptance range of the recovery in percent:
//
//   [Контрольный образец]
//   Range=80..120      ; for every element of the object (default 80..120)
//   Zn=0.05
//   Cd=0.005
//   Cd.Range=75..125   ; for one element
//
// A result of such an object shows its recovery, result / assigned × 100 %, and whether that
// lies within the range.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestro {

struct ControlValue {
    std::string object;
    std::string element;
    double assigned = 0; // result unit
    double low = 80;     // acceptance range of the recovery, %
    double high = 120;
};

struct Recovery {
    double percent = 0;
    double low = 0, high = 0;
    bool within = false;
};
// Empty when the result or the assigned value is not a positive finite number.
std::optional<Recovery> RecoveryOf(double result, const ControlValue& control);

class ControlSamples {
public:
    static constexpr const char* kFileName = "ControlSamples.ini";
    static constexpr std::size_t kMaxFileSize = 1024 * 1024;

    ControlSamples() = default;
    // Every value that cannot be used is left out and named in `problems`, one line each.
    static ControlSamples parse(std::string_view text, std::vector<std::string>* problems = nullptr);
    // A missing file is no control sample at all; a file that cannot be read (not a regular
    // file, too large, unreadable) is one line in `problems`.
    static ControlSamples load(const std::filesystem::path& file, std::vector<std::string>* problems = nullptr);

    const ControlValue* find(std::string_view object, std::string_view element) const;
    bool isControl(std::string_view object) const;
    const std::vector<ControlValue>& values() const { return values_; }

private:
    std::vector<ControlValue> values_;
};

} // namespace kestro
