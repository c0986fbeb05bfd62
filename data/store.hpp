#pragma once
// The one in-memory image of the co-ownership being worked on.  Records are
// numbered from 1; a link of 0 means none.  Arrays are sized once and never
// grow; index 0 of every record array is unused.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/short_text.hpp"

namespace data {

inline constexpr int MAX_LOTS = 1500;
inline constexpr int MAX_COOWNERS = 700;
inline constexpr int MAX_ADDRESSES = 700;
inline constexpr int MAX_CORRESPONDENTS = 700;
inline constexpr int MAX_BUILDINGS = 80;
inline constexpr int KEY_COUNT = 6;
inline constexpr int QPC_KEY = 1;      // the co-ownership quote-part: the only key that gives votes

using KeyValues = std::array<std::int32_t, KEY_COUNT + 1>;   // columns 1..6
// Sums of quote-parts, taken exactly on 64 bits (columns 1..6).
using KeySums = std::array<std::int64_t, KEY_COUNT + 1>;

struct Lot {
    ShortText<5> number;
    ShortText<3> building;
    KeyValues quoteParts{};
    std::int16_t owner = 0;
};

struct Coowner {
    ShortText<38> name;
    ShortText<3> building;
    std::int16_t address = 0;
    std::int16_t correspondent = 0;
};

struct PostalAddress {
    ShortText<50> line;
    ShortText<30> city;
    std::int32_t postalCode = 0;
};

struct Correspondent {
    ShortText<38> name;
};

struct Building {
    ShortText<3> name;
    KeyValues totals{};
    std::uint8_t selected = 0;
};

struct CoownershipStore {
    ShortText<30> coownershipName;
    ShortText<30> coownershipAddress;
    ShortText<5> coownershipPostalCode;
    ShortText<30> coownershipCity;
    std::array<ShortText<15>, KEY_COUNT + 1> keyNames;   // keys 2..6

    std::array<Lot, MAX_LOTS + 1> lots;
    std::array<Coowner, MAX_COOWNERS + 1> coowners;
    std::array<PostalAddress, MAX_ADDRESSES + 1> addresses;
    std::array<Correspondent, MAX_CORRESPONDENTS + 1> correspondents;
    std::array<Building, MAX_BUILDINGS + 1> buildings;

    std::int16_t lotCount = 0, coownerCount = 0, addressCount = 0, correspondentCount = 0, buildingCount = 0;

    std::array<std::int16_t, MAX_LOTS + 1> lotOrder{};
    std::array<std::int16_t, MAX_COOWNERS + 1> coownerOrder{};
    std::array<std::int32_t, MAX_COOWNERS + 1> coownerVotes{};
    KeyValues keyTotals{};
    std::int32_t voteTotalAfterReduction = 0;
    std::int32_t voteTotalAvailable = 0;
    std::int16_t majorityHolder = 0;
    std::int16_t coownersWithCorrespondent = 0, residentCount = 0, nonResidentCount = 0, missingLinkCount = 0;
    std::int16_t coownersWithoutAddress = 0, lotsWithoutCoowner = 0;
    bool buildingTableOverflow = false;   // more distinct references than MAX_BUILDINGS

    // Set by Ouverture: coownerVotes carries the meeting's reduction, and any
    // later recomputation of totals keeps it.
    bool meetingOpened = false;

    // File identity.
    ShortText<50> currentFileDisplayPath;
    ShortText<13> currentFileFullName;
    ShortText<80> currentBasePath;
    std::int32_t currentFileSize = 0;
    std::uint32_t currentFileTime = 0;
    // Host path of the last .FIC read or written: saving over any other
    // existing file asks first.
    std::string currentFileHostPath;
};

extern CoownershipStore store;

// A function with a store parameter works on the global store unless given
// another one (the file reader fills a store its caller owns); the others
// work on the global store.

// Empties every record: the lots' quote-parts, buildings and owners (their
// numbers and lotCount stay: whoever fills the lots sets them), the
// co-owners, addresses, correspondents and buildings; the key names become
// "Libre" and no meeting is opened.  The co-ownership's own fields and the
// file identity stay.
void clearStoreRecords(CoownershipStore& s = store);
// The file identity of a co-ownership never saved: "SANSNOM.FIC", no display
// path, no base path, no size or date.
void resetFileIdentityToUnnamed(CoownershipStore& s = store);
// No co-ownership at all, as Reset leaves it and as a read that failed
// leaves it: clearStoreRecords, no lots, the co-ownership's own fields
// empty, and resetFileIdentityToUnnamed.
void resetToNoCoownership(CoownershipStore& s = store);

// Look-ups without adding: 0 when absent.  An address matches only when its
// line, city and postal code are all equal.
std::int16_t findCoowner(std::string_view name);
std::int16_t findAddress(std::string_view line, std::string_view city, std::int32_t postalCode);
std::int16_t findCorrespondent(std::string_view name);

// Adding without looking, for a caller that knows the record is new (the
// reader keeps its own index while it fills an empty store): 0 when full.
std::int16_t addCoowner(CoownershipStore& s, std::string_view name, std::string_view building, std::int16_t address,
                        std::int16_t correspondent);
std::int16_t addAddress(CoownershipStore& s, std::string_view line, std::string_view city, std::int32_t postalCode);
std::int16_t addCorrespondent(CoownershipStore& s, std::string_view name);

// Find-or-add: 0 when the table is full (nothing is written then).
// findOrAddCoowner adds nothing unless the co-owner, its address and its
// correspondent all find room; a co-owner given no address at all (empty
// line and city, postal code 0) is linked to none.
struct FindResult { std::int16_t index; bool added; };
FindResult findOrAddCoowner(std::string_view name, std::string_view building, std::string_view addressLine,
                            std::string_view city, std::int32_t postalCode, std::string_view correspondentName);
std::int16_t findOrAddAddress(std::string_view line, std::string_view city, std::int32_t postalCode);
std::int16_t findOrAddCorrespondent(std::string_view name);

bool isCoownerUsed(int k);
void removeCoowner(int k);
void removeCoownersWithoutLots();
void sortCoownersByName(CoownershipStore& s = store);
void sortLotsByBuilding();
void countUnattributed();
void rebuildBuildingTable();
void computeTotalsAndVotes();
// Whether every figure derived from the lots fits its signed 32-bit field:
// each column's positive values and its negative values each add up within
// it (so does then any sum of some of the lots: a building, a co-owner, a
// vote), and so does the article 22 total of the first column.  A file that
// fails this is refused on reading rather than shown with totals held at a bound.
bool figuresFit(const CoownershipStore& s);
// Each co-owner's lots summed key by key, in one pass over the lots: entry k
// is co-owner k's (entry 0 and column 0 stay 0); a lot linked to no co-owner
// counts for nobody.  The sums are exact even where figuresFit fails, so the
// majority holder of such a store is still found.
using CoownerKeySums = std::array<KeySums, MAX_COOWNERS + 1>;
CoownerKeySums coownerKeySums(const CoownershipStore& s);
// Ouverture: the majority holder's votes become the others' total (once per opening).
void applyMeetingReduction();

}  // namespace data
