#pragma once
// The program's icon for the window, rendered from app/talmedor.svg when the
// program is built: SIZE x SIZE pixels, 4 bytes each (R, G, B, A), row by row.
#include <cstdint>

namespace appicon {
inline constexpr int SIZE = 64;
extern const std::uint8_t RGBA[SIZE * SIZE * 4];
}  // namespace appicon
