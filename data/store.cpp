// Placeholder definitions, replaced as each piece is written.
#include "data/store.hpp"

namespace data {
CoownershipStore store;
void clearStore() {}
void clearFileIdentity() {}
std::int16_t findOrAddAddress(std::string_view /*line*/, std::string_view /*city*/, std::int32_t /*postalCode*/) { return {};}
std::int16_t findOrAddCorrespondent(std::string_view /*name*/) { return {};}
bool isCoownerUsed(int /*k*/) { return {};}
void removeCoowner(int /*k*/) {}
void removeCoownersWithoutLots() {}
void sortCoownersByName() {}
void sortLotsByBuilding() {}
void countUnattributed() {}
void rebuildBuildingTable() {}
void computeTotalsAndVotes() {}
void applyMeetingReduction() {}
}
namespace data {
FindResult findOrAddCoowner(std::string_view, std::string_view, std::string_view, std::string_view, std::int32_t,
                            std::string_view) { return {}; }
}
