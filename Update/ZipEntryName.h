#pragma once
// The names inside an update zip decide where its files land. A name that is absolute, starts
// with a drive, or climbs out with ".." is refused, so a package never writes outside its folder.
#include <optional>
#include <string>
#include <string_view>

namespace kestro::update {

struct EntryPath {
    std::string relative; // "/"-separated, no "." or empty parts; empty for the root itself
    bool directory = false;
};

// The safe relative path of a zip entry name ("\" counts as a separator too); nothing, with the
// reason in `error`, for a name that would leave the target folder.
std::optional<EntryPath> SafeEntryPath(std::string_view name, std::string* error = nullptr);

} // namespace kestro::update
