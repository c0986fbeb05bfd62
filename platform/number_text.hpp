#pragma once
// Numbers as the screens, the files and the printer write them.
#include <cstdint>
#include <string>

namespace numtext {

// Decimal, right-aligned in width places (longer numbers are not cut), as
// Str(value:width) writes it.
std::string rightAligned(std::int64_t value, int width);

}  // namespace numtext
