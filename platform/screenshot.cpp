// Pictures of what the screen presents, as 8-bit indexed PNG files.  The
// mouse pointer is never part of them: a window backend draws it over the
// presented frame.
#include "platform/screenshot.hpp"

#include <png.h>

#include <array>
#include <cstdio>
#include <vector>

#include "platform/fonts.hpp"
#include "platform/graphics.hpp"
#include "platform/text_screen.hpp"

namespace screenshot {

namespace {

constexpr int TEXT_H = textscreen::ROWS * textscreen::CELL_H;  // 400

// The text mode shows the standard colours whatever the graphics palette was.
constexpr std::array<gfx::Rgb, 16> TEXT_PALETTE = {{
    {0, 0, 0},      {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
    {170, 0, 0},    {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
    {85, 85, 85},   {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
    {255, 85, 85},  {255, 85, 255}, {255, 255, 85}, {255, 255, 255},
}};

// Fills out with one palette index per pixel, so the colours themselves come from presentedColour.
// The low four attribute bits pick the ink and the next three the paper. The top bit is masked
// off: attribute 0x9F draws ink 15 on paper 1, just as 0x1F does.
void renderText(unsigned char* out) {
    const textscreen::Cell* cells = textscreen::cells();
    for (int row = 0; row < textscreen::ROWS; ++row) {
        for (int col = 0; col < textscreen::COLS; ++col) {
            const auto cell = cells[row * textscreen::COLS + col];
            const unsigned char fg = cell.attr & 15, bg = (cell.attr >> 4) & 7;
            const auto& glyph = fonts::BITMAP_8X16[cell.ch];
            for (int r = 0; r < textscreen::CELL_H; ++r) {
                // Lines of out are SCREEN_W bytes apart. With cells of 8 by 16 in a 640-pixel
                // line, the top line of the cell at row 2, column 3 starts at 32 * 640 + 24 =
                // 20504.
                unsigned char* px = out + (row * textscreen::CELL_H + r) * gfx::SCREEN_W + col * textscreen::CELL_W;
                const auto bits = glyph[static_cast<std::size_t>(r)];
                // The highest bit is the leftmost pixel: a glyph byte of 0x81 inks the first and
                // the last of eight.
                for (int c = 0; c < textscreen::CELL_W; ++c) px[c] = (bits & (0x80 >> c)) ? fg : bg;
            }
        }
    }
}

// Owns the file and the libpng structures, so each early return in writePng releases what exists
// by then. Whoever closes f sooner must set it to null, or the destructor would close it a second
// time.
struct PngFile {
    std::FILE* f = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngFile() {
        if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
        if (f) std::fclose(f);
    }
};

}  // namespace

// Text mode fills only the first 400 lines of out, and height tells the caller where the picture
// ends.
void render(unsigned char* out, int& width, int& height) {
    width = gfx::SCREEN_W;
    if (gfx::inGraphicsMode()) {
        height = gfx::SCREEN_H;
        const std::uint8_t* fb = gfx::framebuffer();
        std::copy(fb, fb + gfx::SCREEN_W * gfx::SCREEN_H, out);
    } else {
        height = TEXT_H;
        renderText(out);
    }
}

gfx::Rgb presentedColour(int index) {
    index &= 15;
    return gfx::inGraphicsMode() ? gfx::paletteColour(index) : TEXT_PALETTE[static_cast<std::size_t>(index)];
}

bool writePng(const std::string& path) {
    // Sized for the taller graphics mode, since render settles the height only once it runs.
    std::vector<unsigned char> pixels(static_cast<std::size_t>(gfx::SCREEN_W * gfx::SCREEN_H));
    int width = 0, height = 0;
    render(pixels.data(), width, height);
    std::array<png_color, 16> palette{};
    for (int i = 0; i < 16; ++i) {
        const gfx::Rgb c = presentedColour(i);
        palette[static_cast<std::size_t>(i)] = {c.r, c.g, c.b};
    }

    // Written beside the target and renamed, so a reader never sees half a picture.
    const std::string tmp = path + ".tmp";
    {
        // This scope ends before the rename, so the destructor has closed the file by the time it
        // takes its final name.
        PngFile file;
        file.f = std::fopen(tmp.c_str(), "wb");
        if (!file.f) return false;
        file.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        if (!file.png) return false;
        file.info = png_create_info_struct(file.png);
        if (!file.info) return false;
        // libpng reports a failure by jumping back here, where setjmp then returns non-zero.
        // Objects with destructors must be created above this line, because the jump would skip
        // the destructors of later ones.
        if (setjmp(png_jmpbuf(file.png))) {
            std::fclose(file.f);
            file.f = nullptr;
            std::remove(tmp.c_str());
            return false;
        }
        png_init_io(file.png, file.f);
        png_set_IHDR(file.png, file.info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                     PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_PLTE(file.png, file.info, palette.data(), static_cast<int>(palette.size()));
        png_write_info(file.png, file.info);
        const auto rowLength = static_cast<std::size_t>(width), rows = static_cast<std::size_t>(height);
        for (std::size_t y = 0; y < rows; ++y) png_write_row(file.png, pixels.data() + y * rowLength);
        png_write_end(file.png, file.info);
        // Flushing here brings out a write error, such as a full disk, while the temporary can
        // still be dropped and the old picture kept.
        if (std::fflush(file.f) != 0 || std::ferror(file.f)) {
            std::fclose(file.f);
            file.f = nullptr;
            std::remove(tmp.c_str());
            return false;
        }
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace screenshot
