#include "ArchiveStore.h"
#include "common/Cp1251.h"
#include "common/FileIO.h"
#include "method/MethodConstants.h"

#include <algorithm>
#include <array>

namespace kestro {

namespace fs = std::filesystem;

namespace {

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    auto lower = [](unsigned char c) {
        return (c >= 'A' && c <= 'Z') ? c + 32 : (c >= 0xC0 && c <= 0xDF) ? c + 32 : c;
    };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
               return lower(static_cast<unsigned char>(x)) == lower(static_cast<unsigned char>(y));
           });
}

// Which peak slots of which mean curves a "data2.dat" holds windows for, in the order of the
// member: channel 1..3, kind 0..3, slot 0..5.
using WindowSlots = std::array<std::array<std::array<bool, kPeakSlots>, 4>, 3>;

std::size_t WindowBytes(const WindowSlots& w) {
    std::size_t n = 0;
    for (const auto& ch : w)
        for (const auto& kind : ch)
            for (bool b : kind)
                n += b ? 16 : 0;
    return n;
}

// The layouts a member can have, most faithful first:
//  - the peak names of the mean curves as the data stream stored them (what a writer that follows
//    the names rule wrote, this program included);
//  - the peak names of the mean curves once read (the names rule applied by the reader);
//  - the names once read, only for kinds whose mean curve has points (archives this program wrote
//    before it followed the names rule).
// The member's size picks the layout: the first whose size it equals, else the first it holds.
void ApplyPeakWindows(Experiment& e, std::string_view bytes, const WindowSlots& stored) {
    WindowSlots named{}, withPoints{};
    for (int c = 1; c <= 3; ++c)
        for (Kind k : kKinds) {
            const TCurve& mean = e.channel(c).curve(k, 0);
            for (int i = 0; i < kPeakSlots; ++i) {
                const bool active = mean.Peaks[static_cast<std::size_t>(i)].active();
                named[c - 1][k][i] = active;
                withPoints[c - 1][k][i] = active && mean.Count() > 0;
            }
        }
    const std::array<const WindowSlots*, 3> layouts = {&stored, &named, &withPoints};
    const WindowSlots* chosen = nullptr;
    for (const WindowSlots* l : layouts)
        if (!chosen && WindowBytes(*l) == bytes.size()) chosen = l;
    for (const WindowSlots* l : layouts)
        if (!chosen && WindowBytes(*l) <= bytes.size()) chosen = l;
    if (!chosen)
        throw ArchiveError(std::string("\"") + kData2 + "\": " + std::to_string(bytes.size()) +
                           " bytes are too few for the peak windows of the curves (" +
                           std::to_string(WindowBytes(withPoints)) + " at least)");
    ByteReader r(bytes);
    for (int c = 1; c <= 3; ++c) {
        ChannelSet& ch = e.channel(c);
        for (Kind k : kKinds) {
            TCurve& mean = ch.curve(k, 0);
            for (int i = 0; i < kPeakSlots; ++i) {
                if (!(*chosen)[c - 1][k][i]) continue;
                auto& pk = mean.Peaks[static_cast<std::size_t>(i)];
                pk.LCrop = r.f64();
                pk.RCrop = r.f64();
            }
            ch.Average(k, false);
        }
    }
}

} // namespace

const ArchiveMember* ArchiveContents::member(std::string_view name) const {
    for (const auto& m : members)
        if (m.folder.empty() && SameNameIgnoringCase(m.name, name)) return &m;
    return nullptr;
}

std::string_view ArchiveContents::dataStream() const {
    if (!container) return stream;
    const ArchiveMember* data1 = member(kData1);
    return data1 ? std::string_view(data1->data) : std::string_view();
}

std::string WritePeakWindows(const Experiment& e) {
    ByteWriter w;
    for (int c = 1; c <= 3; ++c)
        for (Kind k : kKinds) {
            // Every named peak of the mean curve, measured or not: the names say what follows.
            const TCurve& mean = e.channel(c).curve(k, 0);
            for (const auto& pk : mean.Peaks) {
                if (!pk.active()) continue;
                w.f64(pk.LCrop);
                w.f64(pk.RCrop);
            }
        }
    return w.take();
}

std::string WriteBlankAsSampleFlag(const Experiment& e) {
    const ChannelSet& a = e.channel(1);
    bool same = a.curve(kBlank, 0).Peaks[0].E == a.curve(kSample, 0).Peaks[0].E;
    return std::string(1, same ? '\1' : '\0');
}

std::string WriteConditions(const Conditions& c) {
    ByteWriter w;
    w.i32(c.Temperature);
    w.i32(c.Pressure);
    w.i32(c.Humidity);
    return w.take();
}

ArchiveContents ReadArchiveBytes(std::string bytes) {
    ArchiveContents out;
    if (SignatureFormat(bytes) >= 0) {
        out.stream = std::move(bytes);
        return out;
    }
    if (bytes.size() < kSignatureSize) throw ArchiveError(Tr(kUnknownArchiveFormat));
    UnpackResult u;
    try {
        u = UnpackContainer(bytes);
    } catch (const ContainerTooLarge& e) {
        throw ArchiveError(Tr(QT_TRANSLATE_NOOP("Kestro", "Архив повреждён: ")) + e.what());
    } catch (const FormatError&) {
        throw ArchiveError(Tr(kUnknownArchiveFormat));
    }
    out.container = true;
    out.members = std::move(u.members);
    out.skippedMembers = u.skipped;
    if (!out.member(kData1))
        throw ArchiveError(Tr(QT_TRANSLATE_NOOP("Kestro", "В архиве нет файла данных \"Data1.dat\"")));
    return out;
}

void LoadExperiment(Experiment& target, const ArchiveContents& contents, const std::string& archivePath,
                    LoadEvaluation eval) {
    MethodState stagedMethod = target.method();
    Experiment staged(stagedMethod);
    staged.currentChannel = target.currentChannel;
    WindowSlots stored{};
    for (int c = 1; c <= 3; ++c)
        staged.channel(c).onMeanCurveRead = [&stored, c](Kind kind, const TCurve& mean) {
            for (int i = 0; i < kPeakSlots; ++i)
                stored[c - 1][kind][i] = mean.Peaks[static_cast<std::size_t>(i)].active();
        };
    try {
        ReadExperimentStream(staged, contents.dataStream(), archivePath, eval);
        for (int c = 1; c <= 3; ++c)
            staged.channel(c).onMeanCurveRead = nullptr;
        if (const ArchiveMember* d2 = contents.member(kData2)) {
            ApplyPeakWindows(staged, d2->data, stored);
            const ArchiveMember* d3 = contents.member(kData3);
            if (d3) {
                if (!d3->data.empty() && d3->data[0] != 0) BlankAsSample(staged.trio());
                if (const ArchiveMember* ifp = contents.member(kIfParam)) {
                    ByteReader r(ifp->data);
                    staged.conditions.Temperature = r.i32();
                    staged.conditions.Pressure = r.i32();
                    staged.conditions.Humidity = r.i32();
                }
            }
        }
    } catch (const FormatError& ex) {
        throw ArchiveError(Tr(QT_TRANSLATE_NOOP("Kestro", "Архив повреждён: ")) + ex.what());
    }
    target.takeFrom(staged);
}

void SaveToArchive(Experiment& e, const ProgramFolder& pf, const fs::path& path, bool rez) {
    std::string stream = WriteExperimentStream(e);
    if (rez) {
        WriteFileAtomically(path, stream);
        e.SetArchiveName(PathToUtf8(path));
        return;
    }
    // The members are made in memory and packed from there: the archive is written even when the
    // program folder is full and their working copies in "Temp" cannot be.
    std::vector<ArchiveMember> ours = {{"", kData1, std::move(stream)},
                                       {"", kData2, WritePeakWindows(e)},
                                       {"", kData3, WriteBlankAsSampleFlag(e)},
                                       {"", kIfParam, WriteConditions(e.conditions)}};
    const fs::path temp = pf / files::kTemp;
    try {
        fs::create_directories(temp);
        // Copies of what the archive holds: they need not wait for the disk as the archive does.
        for (const auto& m : ours)
            WriteWorkingCopy(temp / m.name, m.data);
    } catch (const std::exception&) {
        // Working copies only: the archive below holds the same members.
    }
    std::vector<ArchiveMember> members;
    for (auto& m : ours)
        if (!m.data.empty()) members.push_back(std::move(m)); // empty files are left out
    // Other files found in "Temp" travel with the archive, as they always have; our own members
    // (possibly stale copies) and interrupted writes do not.
    std::size_t total = 0;
    for (const auto& m : members)
        total += m.data.size();
    std::error_code ec;
    for (fs::directory_iterator it(temp, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code e2;
        const std::string name = Utf8ToCp1251(PathToUtf8(it->path().filename()));
        if (!it->is_regular_file(e2) || it->file_size(e2) == 0 || e2 || IsAtomicWriteTemporary(name))
            continue;
        bool own = false;
        for (const char* n : {kData1, kData2, kData3, kIfParam})
            own = own || SameNameIgnoringCase(name, n);
        if (own) continue;
        // A stray file that would make the archive larger than an experiment is left out.
        if (it->file_size(e2) > kMaxExperimentBytes - total) continue;
        ArchiveMember m;
        m.name = name;
        m.data = ReadFileBytes(it->path(), kMaxExperimentBytes - total);
        total += m.data.size();
        members.push_back(std::move(m));
    }
    WriteFileAtomically(path, PackContainer(members));
    e.SetArchiveName(PathToUtf8(path));
}

std::string ReadArchiveFile(const fs::path& path) {
    return ReadWholeFile(path, kMaxExperimentBytes);
}

void LoadFromArchive(Experiment& e, const ProgramFolder& pf, const fs::path& path, LoadEvaluation eval) {
    std::string bytes = ReadArchiveFile(path);
    ArchiveContents contents = ReadArchiveBytes(std::move(bytes));
    LoadExperiment(e, contents, PathToUtf8(path), eval);
    pf.delTemp(files::kTemp);
    if (!contents.container) return;
    fs::path temp = pf / files::kTemp;
    for (const auto& m : contents.members) {
        fs::path dir = temp;
        if (!m.folder.empty()) {
            std::string folder = Cp1251ToUtf8(m.folder);
            std::replace(folder.begin(), folder.end(), '\\', '/');
            dir /= PathFromUtf8(folder);
        }
        // Unpacking problems do not undo an experiment that was read.
        try {
            fs::create_directories(dir);
            WriteFileAtomically(dir / PathFromUtf8(Cp1251ToUtf8(m.name)), m.data, AtomicWrite::IntoFreshFolder);
        } catch (const std::exception&) {
        }
    }
}

void DeleteDataMembers(const ProgramFolder& pf) {
    for (const char* n : {"data4.dat", kData3, kData2, kData1}) {
        std::error_code ec;
        fs::remove(pf / files::kTemp / n, ec);
    }
}

} // namespace kestro
