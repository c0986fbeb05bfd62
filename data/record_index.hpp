#pragma once
// An open-addressed index of records by a hash of their texts, for readers
// that fill an empty table and look each new record up once: far cheaper
// than scanning the table per line.  Slot value 0 is empty; records are
// numbered from 1, as in the store.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

// Eight bytes at a time: names are long and looked up once per row.
inline std::uint32_t hashText(std::string_view s, std::uint32_t seed = 2166136261u) {
    constexpr std::uint64_t MULTIPLIER = 0x9E3779B97F4A7C15ull;
    std::uint64_t h = seed ^ (s.size() * MULTIPLIER);
    auto mix = [&h](std::uint64_t word) {
        h = (h ^ word) * MULTIPLIER;
        h ^= h >> 29;
    };
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, s.data() + i, 8);
        mix(word);
    }
    if (i < s.size()) {
        std::uint64_t word = 0;
        std::memcpy(&word, s.data() + i, s.size() - i);
        mix(word);
    }
    return static_cast<std::uint32_t>(h ^ (h >> 32));
}

}  // namespace data
