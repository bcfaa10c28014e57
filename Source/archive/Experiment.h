#pragma once
// One experiment as the archive keeps it: the current method, the curve sets of the three
// channels, the analyst's comment and the laboratory conditions.
#include "curves/ChannelSet.h"
#include "curves/CurveSets.h"
#include "method/MethodState.h"

#include <array>
#include <memory>
#include <string>

namespace kestro {

struct Conditions {
    std::int32_t Temperature = 0; // "Температура, гр. С"
    std::int32_t Pressure = 0;    // "Атм. давление, м.р.с."
    std::int32_t Humidity = 0;    // "Отн. влажность, %"
    bool operator==(const Conditions&) const = default;
};

class Experiment {
public:
    static constexpr std::size_t kMaxComment = 255;

    // The method state is shared with the rest of the program and must outlive the experiment.
    explicit Experiment(MethodState& method);
    Experiment(const Experiment&) = delete;
    Experiment& operator=(const Experiment&) = delete;

    MethodState& method() { return *method_; }
    const MethodState& method() const { return *method_; }
    ChannelSet& channel(int n) { return *channels_[n - 1]; } // 1..3
    const ChannelSet& channel(int n) const { return *channels_[n - 1]; }
    ChannelTrio trio() { return {channels_[0].get(), channels_[1].get(), channels_[2].get()}; }

    // Takes everything from another experiment (a fully read one): method, curves, markers,
    // channel data and display state, comment, conditions, archive name and format.
    void assignFrom(const Experiment& other);
    // The same, taking the other experiment's curve points instead of copying them.
    void takeFrom(Experiment& other);

    // Keeps the file name only; the restore file's name is stored as empty.
    void SetArchiveName(const std::string& value);
    const std::string& ArchiveName() const { return archiveName_; }
    // At most 255 characters are kept (counted in Windows-1251 bytes).
    void SetComment(const std::string& utf8);
    const std::string& Comment() const { return comment_; }

    bool hasCurves() const;

    Conditions conditions;
    int ArchiveFormat = 0; // 0 current layout, 1 older layout (of the last data stream read)
    int currentChannel = 3;

private:
    template <class Other> void takeAll(Other& o);
    MethodState* method_;
    std::array<std::unique_ptr<ChannelSet>, 3> channels_;
    std::string comment_;
    std::string archiveName_;
};

} // namespace kestro
