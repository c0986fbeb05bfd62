// Placeholder definitions, replaced as each piece is written.
#include "ui/fields.hpp"

namespace ui {
const std::string_view TEXT_CHARS = "";
const std::string_view DIGIT_CHARS = "9012345678";
std::int16_t fieldCursor = 0;
std::uint8_t copyMode = 0;
ShortText<80> copyBuffer;
void drawField(int /*slot*/, int /*x*/, int /*y*/, int /*width*/, std::string_view /*label*/, std::string_view /*value*/) {}
int hitTestFields(int /*x*/, int /*y*/, int /*buttons*/, int /*first*/, int /*last*/) { return {};}
std::string editField(int /*slot*/, std::string_view /*allowed*/, std::string_view /*initial*/, int /*maxLength*/) { return {};}
}
