/*
 * Unpacks an update zip held in memory or read from a file, in two passes over one libzip archive.
 * CheckEntries first checks every entry, covering name, link type, reserved paths, entry count and
 * total declared size. It returns the list that ExtractPackage then writes, so no file is created
 * when a check refuses the package. The unique_ptr types release the archive and entry handles on
 * every exit path, including a thrown PackageError.
 */
#include "PackageExtractor.h"

#include "common/FileIO.h"

#include <zip.h>

#include <fstream>
#include <memory>
#include <sys/stat.h>

namespace kestro::update {

namespace {

struct ArchiveClose {
    // zip_discard closes the archive without writing anything back, which fits an archive opened
    // read-only.
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct FileClose {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};
using Archive = std::unique_ptr<zip_t, ArchiveClose>;
using EntryFile = std::unique_ptr<zip_file_t, FileClose>;

std::vector<PackageEntry> CheckEntries(zip_t* zip, const PackageLimits& limits) {
    zip_int64_t count = zip_get_num_entries(zip, 0);
    if (count < 0) throw PackageError("the package's entries cannot be read");
    // The entry count is limited before the loop, so a huge central directory is refused before it
    // is walked.
    if (static_cast<std::uint64_t>(count) > limits.maxEntries)
        throw PackageError("the package holds " + std::to_string(count) + " entries, more than " +
                           std::to_string(limits.maxEntries));
    std::vector<PackageEntry> entries;
    std::uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zip, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS, &st) != 0 ||
            !(st.valid & ZIP_STAT_NAME))
            throw PackageError("entry " + std::to_string(i) + " of the package cannot be read");
        std::string why;
        // SafeEntryPath returns no path when the name is refused and fills why; a single refused
        // entry rejects the whole package.
        auto path = SafeEntryPath(st.name, &why);
        if (!path) throw PackageError("the package is refused: " + why);
        // Exact comparison with the relative path: an entry named like a downloaded file would
        // overwrite that file while it is being unpacked.
        for (const auto& r : limits.reserved)
            if (path->relative == r)
                throw PackageError("the package is refused: entry \"" + r +
                                   "\" would replace the package itself");
        PackageEntry e;
        e.index = static_cast<std::uint64_t>(i);
        e.path = *path;
        // An entry without a known size counts as 0 bytes. WriteEntry then refuses any data it
        // yields, since written exceeds 0.
        e.size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(zip, e.index, 0, &opsys, &attributes) == 0 &&
            opsys == ZIP_OPSYS_UNIX) {
            // For Unix-made entries the upper 16 bits of the external attributes hold the file
            // mode. Entries made on other systems are neither checked for links nor marked
            // executable.
            auto mode = attributes >> 16;
            if (S_ISLNK(mode))
                throw PackageError("the package is refused: entry \"" + std::string(st.name) +
                                   "\" is a link");
            // Any of the three execute bits is enough: mode 0744 marks the entry executable.
            e.executable = (mode & 0111) != 0;
        }
        // A folder entry carrying data is refused, since its bytes would be counted nowhere and
        // written nowhere.
        if (e.path.directory && e.size != 0)
            throw PackageError("the package is refused: folder entry \"" + std::string(st.name) +
                               "\" has data");
        total += e.size;
        // The running sum of declared sizes is checked after each entry, so the limit holds before
        // any byte is unpacked, for example 4 GiB with the default limits.
        if (total > limits.maxTotalBytes)
            throw PackageError("the package unpacks to more than " + std::to_string(limits.maxTotalBytes) +
                               " bytes");
        entries.push_back(std::move(e));
    }
    return entries;
}

void WriteEntry(zip_t* zip, const PackageEntry& e, const std::filesystem::path& file) {
    EntryFile in(zip_fopen_index(zip, e.index, 0));
    if (!in) throw PackageError("entry \"" + e.path.relative + "\": " + zip_strerror(zip));
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) throw PackageError("\"" + PathToUtf8(file) + "\" cannot be written");
    char buf[64 * 1024];
    std::uint64_t written = 0;
    for (;;) {
        zip_int64_t n = zip_fread(in.get(), buf, sizeof buf);
        if (n < 0)
            throw PackageError("entry \"" + e.path.relative +
                               "\" is damaged: " + zip_file_strerror(in.get()));
        if (n == 0) break;
        written += static_cast<std::uint64_t>(n);
        // Stops an entry from yielding more than its declared size, so the total checked in
        // CheckEntries also bounds what is written.
        if (written > e.size)
            throw PackageError("entry \"" + e.path.relative + "\" is larger than it declares");
        out.write(buf, n);
    }
    out.close();
    if (!out) throw PackageError("\"" + PathToUtf8(file) + "\" cannot be written");
    // Execute bits are added, not set, so the read and write bits from creation stay. A failure is
    // ignored and leaves the file without them.
    if (e.executable) {
        std::error_code ec;
        using std::filesystem::perms;
        std::filesystem::permissions(file, perms::owner_exec | perms::group_exec | perms::others_exec,
                                     std::filesystem::perm_options::add, ec);
    }
}

} // namespace

namespace {

// The zip held in memory; the bytes must outlive the archive.
Archive OpenArchive(std::string_view zipBytes) {
    zip_error_t err;
    zip_error_init(&err);
    // The last argument 0 tells libzip not to free the buffer, so the caller's bytes must outlive
    // the archive.
    zip_source_t* src = zip_source_buffer_create(zipBytes.data(), zipBytes.size(), 0, &err);
    if (!src) {
        zip_error_fini(&err);
        throw PackageError("out of memory");
    }
    Archive zip(zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &err));
    if (!zip) {
        // zip_open_from_source takes ownership of the source only on success, so on failure it is
        // freed here.
        zip_source_free(src);
        std::string text = zip_error_strerror(&err);
        zip_error_fini(&err);
        throw PackageError("the package is not a readable zip file: " + text);
    }
    zip_error_fini(&err);
    return zip;
}

} // namespace

std::vector<PackageEntry> ListPackage(std::string_view zipBytes, const PackageLimits& limits) {
    Archive zip = OpenArchive(zipBytes);
    return CheckEntries(zip.get(), limits);
}

std::size_t ExtractPackage(const std::filesystem::path& zipFile, const std::filesystem::path& target,
                           const PackageLimits& limits) {
    std::string bytes;
    try {
        // The whole file is read into memory, so the second overload unpacks exactly the bytes
        // that were read.
        bytes = ReadFileBytes(zipFile);
    } catch (const FileError& e) {
        throw PackageError(std::string("the package is not a readable zip file: ") + e.what());
    }
    return ExtractPackage(std::string_view(bytes), target, limits);
}

std::size_t ExtractPackage(std::string_view zipBytes, const std::filesystem::path& target,
                           const PackageLimits& limits) {
    Archive zip = OpenArchive(zipBytes);
    // All entries are checked before the target folder is created, so a refused package leaves no
    // folder behind either.
    auto entries = CheckEntries(zip.get(), limits);
    std::error_code ec;
    std::filesystem::create_directories(target, ec);
    std::size_t files = 0;
    for (const auto& e : entries) {
        auto path = target / PathFromUtf8(e.path.relative);
        if (e.path.directory) {
            std::filesystem::create_directories(path, ec);
            // The creation error is ignored, but the folder must exist afterwards: a file already
            // at that path makes the extraction fail.
            if (!std::filesystem::is_directory(path))
                throw PackageError("folder \"" + PathToUtf8(path) + "\" cannot be created");
            continue;
        }
        std::filesystem::create_directories(path.parent_path(), ec);
        WriteEntry(zip.get(), e, path);
        ++files;
    }
    // Counts file entries only; folder entries are created but not counted.
    return files;
}

} // namespace kestro::update
