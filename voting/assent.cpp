/*
 * Keeps one flag per index up to data::MAX_COOWNERS, all set together.
 */
#include "voting/assent.hpp"

namespace voting {
std::array<std::uint8_t, data::MAX_COOWNERS + 1> assentFlag{};

void setAllAssentFlags() { assentFlag.fill(1); }
}  // namespace voting
