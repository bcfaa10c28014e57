// The channel's configuration file: display settings, marker windows and the sample, standard
// and addition data, 299 bytes, read when the set is created and written at program end.
#include "ChannelSet.h"
#include "common/FileIO.h"
#include "common/Translate.h"

#include <cstring>

namespace kestro {

namespace {
// The byte length of the layout written by saveConfig. A shorter file is treated as missing.
constexpr std::size_t kConfigSize = 299;
}

void ChannelSet::loadConfig(const std::filesystem::path& progDir) {
    const std::string name = windowName();
    // Reads up to one byte more than the layout, and only its first kConfigSize bytes are parsed.
    auto bytes = TryReadFileBytes(progDir / PathFromUtf8(name + ".cfg"), kConfigSize + 1);
    std::array<double, 2 * kPeakSlots> crops{};
    bool read = false;
    // A file cut short is as unusable as a missing one: defaults and the same message.
    if (bytes && bytes->size() >= kConfigSize) {
        ByteReader in(*bytes);
        int dv = in.i32();
        // An index outside 0..kScaleAuto falls back to 0, the 1:1 scale.
        DvIndex = (dv >= 0 && dv <= kScaleAuto) ? dv : 0;
        Zero = in.f32();
        ShiftY = in.f64();
        for (double& c : crops)
            c = in.f64();
        data.Valc = in.f64();
        data.Vmnt = in.f64();
        data.Mas = in.f64();
        // The unit is copied raw, byte for byte, just as saveConfig writes it.
        std::memcpy(&data.Dim, in.bytes(sizeof data.Dim).data(), sizeof data.Dim);
        data.Vstd = in.f64();
        for (double& v : data.Cstd)
            v = in.f64();
        for (double& v : data.Vadd)
            v = in.f64();
        for (double& v : data.Cadd)
            v = in.f64();
        tableShown = in.u8() != 0;
        lineStraight = in.u8() != 0;
        read = true;
    } else {
        LoadCfgErrorMessage =
            Tr(QT_TRANSLATE_NOOP("Kestro", "Конфигурационный файл ")) + name + Tr(QT_TRANSLATE_NOOP("Kestro", ".cfg не найден! ")) +
            Tr(QT_TRANSLATE_NOOP("Kestro", "Программа может работать неправильно!"));
    }
    // Runs after a read and on defaults alike, so the derived flags, offsets and scale follow
    // whatever values are now held.
    leftAxis.automatic = DvIndex == kScaleAuto;
    shiftDown = ShiftY != 0;
    applyRepetitionOffsets();
    UpdateScale();
    // Crops are applied only from a file that was read. Otherwise the markers keep their current
    // windows.
    if (read)
        for (int i = 0; i < kPeakSlots; ++i)
            markers_[i].SetCrops(crops[2 * i], crops[2 * i + 1]);
    filter.ResetFilter();
    setLineType(lineStraight);
}

// Writes the fields in exactly the order loadConfig reads them, so the two functions must change
// together and kConfigSize must match.
void ChannelSet::saveConfig(const std::filesystem::path& progDir) const {
    ByteWriter w;
    w.i32(DvIndex);
    w.f32(Zero);
    w.f64(ShiftY);
    for (const auto& m : markers_) {
        w.f64(m.LeftCrop());
        w.f64(m.RightCrop());
    }
    w.f64(data.Valc);
    w.f64(data.Vmnt);
    w.f64(data.Mas);
    w.write(data.Dim);
    w.f64(data.Vstd);
    for (double v : data.Cstd)
        w.f64(v);
    for (double v : data.Vadd)
        w.f64(v);
    for (double v : data.Cadd)
        w.f64(v);
    w.u8(tableShown ? 1 : 0);
    w.u8(lineStraight ? 1 : 0);
    WriteFileAtomically(progDir / PathFromUtf8(windowName() + ".cfg"), w.data());
}

} // namespace kestro
