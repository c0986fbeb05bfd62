#pragma once
#include <string_view>

namespace shell {
// Shown by the title box and the information boxes.
inline constexpr std::string_view VERSION_TEXT = "3.00 EMS";
}  // namespace shell
