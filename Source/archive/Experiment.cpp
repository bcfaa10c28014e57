/*
 * Builds an experiment's three channel sets on a shared method state and moves a whole experiment
 * into another. assignFrom copies from a const source and takeFrom moves the curve points; both go
 * through one template that picks the channel operation at compile time. Also trims the archive
 * name and the comment.
 */
#include "Experiment.h"
#include "common/Cp1251.h"
#include "settings/ProgramFolder.h"

#include <type_traits>

namespace kestro {

Experiment::Experiment(MethodState& method) : method_(&method) {
    for (int c = 0; c < 3; ++c)
        channels_[c] = std::make_unique<ChannelSet>(c + 1, method);
}

void Experiment::assignFrom(const Experiment& o) {
    takeAll(o);
}

void Experiment::takeFrom(Experiment& o) {
    takeAll(o);
}

// From a const experiment the curves are copied, from another one they are taken.
template <class Other> void Experiment::takeAll(Other& o) {
    *method_ = *o.method_;
    for (int c = 0; c < 3; ++c) {
        if constexpr (std::is_const_v<Other>)
            channels_[c]->assignFrom(*o.channels_[c]);
        else
            channels_[c]->takeFrom(*o.channels_[c]);
        // Scales are recomputed from the newly taken curves.
        channels_[c]->UpdateScale();
    }
    conditions = o.conditions;
    ArchiveFormat = o.ArchiveFormat;
    comment_ = o.comment_;
    archiveName_ = o.archiveName_;
}

void Experiment::SetArchiveName(const std::string& value) {
    auto cut = value.find_last_of("/\\");
    std::string name = cut == std::string::npos ? value : value.substr(cut + 1);
    // "C:\dir\x.arc" keeps "x.arc"; the restore file's own name is stored as empty.
    archiveName_ = name == files::kSrcData ? std::string() : name;
}

void Experiment::SetComment(const std::string& utf8) {
    std::string bytes = Utf8ToCp1251(utf8);
    // Cut in single-byte Windows-1251, so 255 bytes are 255 characters.
    if (bytes.size() > kMaxComment) bytes.resize(kMaxComment);
    comment_ = Cp1251ToUtf8(bytes);
}

bool Experiment::hasCurves() const {
    for (const auto& ch : channels_)
        for (Kind k : kKinds)
            for (int r = 0; r < kRepSlots; ++r)
                if (ch->curve(k, r).Count() > 0) return true;
    return false;
}

} // namespace kestro
