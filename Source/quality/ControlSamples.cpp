/*
 * Reads the control-sample INI into a flat list of ControlValue, one per object and element key.
 * Each entry carries its assigned value and the recovery range that applies to it: the element's
 * own ".Range" key, else the object's "Range" key, else 80..120. load vets the file before handing
 * the text to parse. find and isControl search the list linearly, and RecoveryOf turns a result
 * into a percentage of the assigned value checked against that range.
 */
#include "ControlSamples.h"
#include "common/TextDecoding.h"

#include "common/AsciiCase.h"
#include "common/FileIO.h"
#include "common/IniFile.h"

#include <cmath>
#include <system_error>
#include <tuple>

namespace kestro {
namespace {

constexpr std::string_view kRangeKey = "Range";
constexpr std::string_view kRangeSuffix = ".Range";

// The value without a trailing "; comment".
std::string_view Uncommented(std::string_view v) {
    // Everything from the first ';' on is dropped, then trailing spaces and tabs.
    v = v.substr(0, v.find(';'));
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t'))
        v.remove_suffix(1);
    return v;
}

// "80..120" (or "80-120"): low ≤ high, both from 0 to 1000 %.
std::optional<std::pair<double, double>> ParseRange(std::string_view v) {
    // ".." is tried first. Only without it is a '-' looked for, starting at index 1, so a sign at
    // the very start is not taken as the separator. For example, "75..125" gives 75 and 125, while
    // "80-120" splits at index 2 with skip 1.
    auto dots = v.find("..");
    std::size_t skip = 2;
    if (dots == std::string_view::npos) {
        dots = v.find('-', 1);
        skip = 1;
    }
    if (dots == std::string_view::npos) return std::nullopt;
    auto lo = IniFile::parseFloat(v.substr(0, dots));
    auto hi = IniFile::parseFloat(v.substr(dots + skip));
    // Rejects a low below 0, a high above 1000 and a reversed pair such as "120..80"; equal ends
    // such as "100..100" are accepted.
    if (!lo || !hi || *lo < 0 || *hi > 1000 || *lo > *hi) return std::nullopt;
    return std::pair{*lo, *hi};
}

bool EndsWithIgnoringCase(std::string_view s, std::string_view suffix) {
    // The key must be strictly longer than the suffix, so "Cd.Range" matches here.
    return s.size() > suffix.size() && EqualsIgnoringAsciiCase(s.substr(s.size() - suffix.size()), suffix);
}

} // namespace

std::optional<Recovery> RecoveryOf(double result, const ControlValue& c) {
    // A zero or negative result or assigned value gives no recovery, as does any infinite or NaN
    // input.
    if (!std::isfinite(result) || !(result > 0) || !std::isfinite(c.assigned) || !(c.assigned > 0))
        return std::nullopt;
    Recovery r;
    // For example, a result of 0.045 against an assigned 0.05 gives 90 %, which lies within
    // 80..120.
    r.percent = result / c.assigned * 100;
    // A tiny assigned value can push the quotient to infinity, and that is rejected here.
    if (!std::isfinite(r.percent)) return std::nullopt;
    r.low = c.low;
    r.high = c.high;
    r.within = r.percent >= c.low && r.percent <= c.high;
    return r;
}

ControlSamples ControlSamples::parse(std::string_view text, std::vector<std::string>* problems) {
    auto problem = [&](const std::string& section, const std::string& key, const std::string& value,
                       const char* why) {
        // Without a problems vector, unusable values are left out silently.
        if (problems) problems->push_back("[" + section + "] " + key + "=" + value + ": " + why);
    };
    const IniFile ini = IniFile::parse(text);
    ControlSamples out;
    for (const std::string& object : ini.sections()) {
        if (object.empty()) continue;
        // The object's range stays at 80..120 when its "Range" key is absent or unusable. Every
        // element of the object starts from it.
        double low = 80, high = 120;
        if (auto v = ini.value(object, kRangeKey)) {
            if (auto r = ParseRange(Uncommented(*v)))
                std::tie(low, high) = *r;
            else
                problem(object, std::string(kRangeKey), *v, "not a range LOW..HIGH in percent; 80..120 is used");
        }
        for (const std::string& key : ini.keys(object)) {
            // The range keys are not elements; every other key is read as an element's assigned
            // value.
            if (EqualsIgnoringAsciiCase(key, kRangeKey) || EndsWithIgnoringCase(key, kRangeSuffix)) continue;
            const std::string value = ini.value(object, key).value_or("");
            auto assigned = IniFile::parseFloat(Uncommented(value));
            if (!assigned || !(*assigned > 0)) {
                problem(object, key, value, "the assigned value must be a positive number");
                continue;
            }
            ControlValue c{object, key, *assigned, low, high};
            // The element's own range replaces the object's only when it parses. Otherwise it is
            // reported and the object's range is kept.
            if (auto v = ini.value(object, key + std::string(kRangeSuffix))) {
                if (auto r = ParseRange(Uncommented(*v)))
                    std::tie(c.low, c.high) = *r;
                else
                    problem(object, key + std::string(kRangeSuffix), *v,
                            "not a range LOW..HIGH in percent; the object's range is used");
            }
            out.values_.push_back(std::move(c));
        }
    }
    return out;
}

ControlSamples ControlSamples::load(const std::filesystem::path& file, std::vector<std::string>* problems) {
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    // A missing file, or one whose status cannot be read, yields an empty set with no problem
    // recorded.
    if (!std::filesystem::exists(status)) return {};
    auto fail = [&](const std::string& why) {
        if (problems) problems->push_back(PathToUtf8(file) + ": " + why);
        return ControlSamples{};
    };
    if (!std::filesystem::is_regular_file(status)) return fail("not a regular file; no control samples");
    const auto size = std::filesystem::file_size(file, ec);
    // The size is checked first so a huge file is never read. The read below is capped at one byte
    // over the limit, which catches a file that grew in between.
    if (ec || size > kMaxFileSize) return fail("larger than 1 MiB; no control samples");
    auto bytes = TryReadFileBytes(file, kMaxFileSize + 1);
    if (!bytes) return fail("cannot be read; no control samples");
    if (bytes->size() > kMaxFileSize) return fail("larger than 1 MiB; no control samples");
    // An empty file is not reported; parsing it simply gives no values.
    if (auto notText = NotTextReason(*bytes); notText && !bytes->empty())
        return fail("no text file: " + *notText + "; no control samples");
    return parse(*bytes, problems);
}

// The first match wins. The object is compared exactly and the element with ASCII case ignored.
const ControlValue* ControlSamples::find(std::string_view object, std::string_view element) const {
    for (const auto& c : values_)
        if (c.object == object && EqualsIgnoringAsciiCase(c.element, element)) return &c;
    return nullptr;
}

bool ControlSamples::isControl(std::string_view object) const {
    for (const auto& c : values_)
        if (c.object == object) return true;
    return false;
}

} // namespace kestro
