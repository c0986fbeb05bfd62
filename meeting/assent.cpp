/*
 * Defines the flags and sets every slot to 1, index 0 included.
 */
#include "meeting/assent.hpp"

namespace meeting {
std::array<std::uint8_t, data::MAX_COOWNERS + 1> assentFlag{};

void setAllAssentFlags() { assentFlag.fill(1); }
}  // namespace meeting
