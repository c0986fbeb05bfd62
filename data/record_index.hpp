#pragma once
// An open-addressed index of records by a hash of their texts, for readers
// that fill an empty table and look each new record up once: far cheaper
// than scanning the table per line.  Slot value 0 is empty; records are
// numbered from 1, as in the store.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace data {

template <std::size_t SLOTS>
struct RecordIndex {
    static_assert((SLOTS & (SLOTS - 1)) == 0, "a power of two");
    std::array<std::int16_t, SLOTS> slots{};
    // The slot of the record `same` accepts, or the empty slot where it belongs.
    // The table must never be full: give it over twice the records it takes.
    template <typename Same>
    std::size_t probe(std::uint32_t hash, const Same& same) const {
        std::size_t i = hash & (SLOTS - 1);
        while (slots[i] != 0 && !same(static_cast<std::size_t>(slots[i]))) i = (i + 1) & (SLOTS - 1);
        return i;
    }
};

inline std::uint32_t hashText(std::string_view s, std::uint32_t h = 2166136261u) {
    for (char c : s) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

}  // namespace data
