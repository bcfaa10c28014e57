/*
 * Entries are merged from three sources into one list with no duplicates, sorted by name. A name
 * is found in a text, and "host:port" text is parsed for TCP links.
 */
#include "InstrumentEntry.h"

#include "DeviceNames.h"

#include <algorithm>
#include <charconv>

namespace kestro {

std::string InstrumentEntry::number() const {
    return DisplayNumber(name, originalName());
}

std::vector<InstrumentEntry> BuildInstrumentList(const std::vector<InstrumentEntry>& paired,
                                                 const std::vector<InstrumentEntry>& found,
                                                 const std::vector<InstrumentEntry>& links,
                                                 std::string_view filter) {
    std::vector<InstrumentEntry> out;
    // An entry counts as already listed if its name matches, or if it has the same kind and the
    // same non-empty address. This lets an address seen under two names appear only once.
    auto known = [&out](const InstrumentEntry& e) {
        return std::any_of(out.begin(), out.end(), [&e](const InstrumentEntry& o) {
            return o.name == e.name || (!e.address.empty() && o.kind == e.kind && o.address == e.address);
        });
    };
    // Paired devices go in first, so a device that the search also found is kept as paired and its
    // found copy is skipped.
    for (InstrumentEntry e : paired) {
        if (!NameMatchesFilter(e.name, filter) || known(e)) continue;
        e.paired = true;
        e.state = EntryState::NotConnected;
        out.push_back(std::move(e));
    }
    for (InstrumentEntry e : found) {
        if (!NameMatchesFilter(e.name, filter) || known(e)) continue;
        e.paired = false;
        e.state = EntryState::Unpaired;
        out.push_back(std::move(e));
    }
    // Link instruments skip the model filter: serial, TCP and simulator entries always show unless
    // a name or address is already taken.
    for (InstrumentEntry e : links) {
        if (known(e)) continue;
        e.paired = true;
        e.state = EntryState::NotConnected;
        out.push_back(std::move(e));
    }
    std::stable_sort(out.begin(), out.end(), [](const InstrumentEntry& a, const InstrumentEntry& b) {
        return NameLess(a.name, b.name);
    });
    return out;
}

std::optional<std::string> FirstPairedNameIn(const std::vector<InstrumentEntry>& list,
                                             std::string_view text) {
    for (const auto& e : list)
        if (e.paired && !e.name.empty() && text.find(e.name) != std::string_view::npos) return e.name;
    return std::nullopt;
}

bool ParseHostPort(std::string_view text, std::string& host, unsigned& port) {
    // The last colon splits the text, so "[::1]:5000" gives host "::1" and port 5000.
    auto colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == text.size()) return false;
    unsigned p = 0;
    auto digits = text.substr(colon + 1);
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), p);
    // from_chars takes no sign or trailing text, so "80x" and "+80" fail. On any false result,
    // host and port are left untouched.
    if (ec != std::errc() || ptr != digits.data() + digits.size() || p == 0 || p > 65535) return false;
    host = std::string(text.substr(0, colon));
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    port = p;
    return true;
}

} // namespace kestro
