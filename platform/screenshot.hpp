#pragma once
// PNG pictures of the current screen: 640x480 in graphics mode, 640x400 in
// text mode, stored with the current palette as indexed colour.
#include <string>

#include "platform/graphics.hpp"

namespace screenshot {
bool writePng(const std::string& path);
// Indices of the screen as it would be presented (text mode rendered with its font).
void render(unsigned char* out, int& width, int& height);   // out holds 640*480
// The colour an index of render() stands for: the graphics palette, or in
// text mode the standard 16 text colours (the mode switch resets the DAC).
gfx::Rgb presentedColour(int index);
}
