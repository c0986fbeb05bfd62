#pragma once
// Whether each co-owner assented to every resolution so far: set for all at
// the opening of a meeting, cleared by votes, written at the closing.
#include <array>
#include <cstdint>

#include "data/store.hpp"

namespace meeting {
extern std::array<std::uint8_t, data::MAX_COOWNERS + 1> assentFlag;   // by co-owner number
void setAllAssentFlags();
}  // namespace meeting
