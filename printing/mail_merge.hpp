#pragma once
// The mail-merge export: one line per co-owner with its names, address and
// the sums of its quote-parts, as ".PUB" (CP437, ";" between fields) and,
// beside it, as ".CSV" for today's office suites (UTF-8, RFC 4180).
#include <string>
#include <string_view>
#include <unordered_map>

#include "data/store.hpp"

namespace printing {

// What the side file of the last read gives a co-owner: its second address
// line and its identifier.
struct SideFileEntry {
    std::string secondLine, identifier;
};
// By co-owner name; the first entry of a name is the one kept.
using SideFile = std::unordered_map<std::string, SideFileEntry>;

// The side file's entries from its bytes: three lines each, the name, the
// second address line and the identifier (cut to 255, 40 and 40 characters).
SideFile parseSideFile(std::string_view bytes);

// Both exports of the co-ownership, in the order of its co-owners' names.
std::string formatMailMerge(const data::CoownershipStore& store, const SideFile& side);
std::string formatMailMergeCsv(const data::CoownershipStore& store, const SideFile& side);

}  // namespace printing
