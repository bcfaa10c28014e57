/*
 * Packs a folder's files into the archive container and reads a bundle back, turning every
 * container or member problem into a BundleError with a translated message. Reading a file checks
 * its size first and unpacks with member limits. The whole bundle is refused if the container
 * skipped any member. Only ExtractBundle writes: it clears the target folder's files, then writes
 * each member.
 */
#include "VerificationBundle.h"

#include "VerificationConditions.h"
#include "common/ByteReader.h"
#include "common/Cp1251.h"
#include "common/FileIO.h"

#include <algorithm>

namespace kestro {
namespace fs = std::filesystem;

namespace {

[[noreturn]] void Refuse(BundleProblem p, const std::string& member = {}) {
    std::string what = BundleProblemText(p);
    // Only the first "%1" is replaced; texts without it stay as they are.
    if (auto at = what.find("%1"); at != std::string::npos) what.replace(at, 2, member);
    throw BundleError(p, member, what);
}

std::string MemberPath(const std::string& folder, const std::string& name) {
    std::string path = Cp1251ToUtf8(folder);
    std::replace(path.begin(), path.end(), '\\', '/');
    // An empty folder adds no slash: folder "a\b" with name "x.dat" gives "a/b/x.dat", while an
    // empty folder gives "x.dat".
    if (!path.empty() && path.back() != '/') path += '/';
    return path + Cp1251ToUtf8(name);
}

} // namespace

const char* BundleProblemText(BundleProblem p) {
    switch (p) {
    case BundleProblem::Unreadable:
        return KESTRO_TR_NOOP("VerificationBundle", "Файл поверки не читается.");
    case BundleProblem::TooLarge:
        return KESTRO_TR_NOOP("VerificationBundle", "Файл слишком велик для файла поверки.");
    case BundleProblem::NotBundle:
        return KESTRO_TR_NOOP("VerificationBundle", "Файл не является файлом поверки.");
    case BundleProblem::UnsafeName:
        return KESTRO_TR_NOOP("VerificationBundle", "Файл поверки отклонён: файл \"%1\" в нём указывает за пределы рабочей папки.");
    case BundleProblem::DamagedMember:
        return KESTRO_TR_NOOP("VerificationBundle", "Файл поверки повреждён: файл \"%1\" в нём не распаковывается.");
    case BundleProblem::Empty:
        return KESTRO_TR_NOOP("VerificationBundle", "Файл поверки пуст.");
    case BundleProblem::MemberTooLarge:
        return KESTRO_TR_NOOP("VerificationBundle", "Файл поверки отклонён: файл \"%1\" в нём слишком велик для файла поверки.");
    case BundleProblem::TooManyMembers:
        return KESTRO_TR_NOOP("VerificationBundle", "Файл поверки отклонён: в нём слишком много файлов.");
    }
    // Reached only by a value outside the enum.
    return "";
}

std::string PackFolder(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::error_code ec;
        // An entry whose type or size cannot be read is left out rather than failing the pack.
        if (entry.is_regular_file(ec) && !ec && entry.file_size(ec) > 0 && !ec) files.push_back(entry.path());
    }
    // A stable order, so the same folder always gives the same bundle.
    std::sort(files.begin(), files.end());
    std::vector<ArchiveMember> members;
    for (const auto& f : files) {
        ArchiveMember m;
        // Names are stored in CP1251, the encoding that MemberPath converts back from.
        m.name = Utf8ToCp1251(PathToUtf8(f.filename()));
        m.data = ReadFileBytes(f, kMaxBundleBytes);
        members.push_back(std::move(m));
    }
    return PackContainer(members);
}

std::vector<ArchiveMember> ReadBundle(std::string_view bytes) {
    // Refused before unpacking, so an empty file gets its own message rather than NotBundle.
    if (bytes.empty()) Refuse(BundleProblem::Empty);
    UnpackResult r;
    try {
        r = UnpackContainer(bytes, ContainerLimits{kMaxBundleMembers, kMaxBundleMemberBytes});
    } catch (const ContainerTooManyMembers&) {
        Refuse(BundleProblem::TooManyMembers);
    } catch (const ContainerTooLarge&) {
        Refuse(BundleProblem::TooLarge); // members together more than a bundle can hold
    } catch (const FormatError&) {
        Refuse(BundleProblem::NotBundle);
    }
    // The three passes give a fixed priority: an unsafe name anywhere is reported before an
    // oversized member, and an oversized member before any other skipped member.
    for (const auto& s : r.skippedMembers)
        if (s.unsafeName) Refuse(BundleProblem::UnsafeName, MemberPath(s.folder, s.name));
    for (const auto& s : r.skippedMembers)
        if (s.tooLarge) Refuse(BundleProblem::MemberTooLarge, MemberPath(s.folder, s.name));
    // Any skipped member still left refuses the bundle, so members are returned only when none was
    // skipped.
    for (const auto& s : r.skippedMembers)
        Refuse(BundleProblem::DamagedMember, MemberPath(s.folder, s.name));
    return std::move(r.members);
}

std::vector<ArchiveMember> ReadBundleFile(const fs::path& path) {
    // The size is looked at before anything is read: a huge file is refused unread.
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) Refuse(BundleProblem::Unreadable);
    const auto size = fs::file_size(path, ec);
    if (ec) Refuse(BundleProblem::Unreadable);
    if (size > kMaxBundleBytes) Refuse(BundleProblem::TooLarge);
    // Reading one byte past the limit catches a file that grew after its size was taken.
    auto bytes = TryReadFileBytes(path, kMaxBundleBytes + 1);
    if (!bytes) Refuse(BundleProblem::Unreadable);
    if (bytes->size() > kMaxBundleBytes) Refuse(BundleProblem::TooLarge);
    return ReadBundle(*bytes);
}

void ExtractBundle(const std::vector<ArchiveMember>& members, const fs::path& folder) {
    fs::create_directories(folder);
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::error_code ec;
        // Subfolders are kept; a file that cannot be removed is left in place and no error is
        // raised.
        if (!entry.is_directory(ec)) fs::remove(entry.path(), ec);
    }
    // The folder was just emptied: no earlier write's temporary file to look for beside each one.
    for (const auto& m : members) {
        // Stored folders become subfolders, with the path converted the same way as the member
        // names in the messages.
        const fs::path target = folder / PathFromUtf8(MemberPath(m.folder, m.name));
        fs::create_directories(target.parent_path());
        WriteFileAtomically(target, m.data, AtomicWrite::IntoFreshFolder);
    }
}

} // namespace kestro
