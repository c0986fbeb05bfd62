/*
 * Brings PNG files and the presented screen into one in-memory form, a palette index per pixel
 * plus a colour table, so that a test can compare either with a stored picture. The libpng work
 * sits in one loader and one saver, and the checks are built on these two. Comparing a PNG goes
 * through the loader and then through the same check as a live screen, so both give the same
 * messages and leave the same files. The looser check at the end compares size and indices alone
 * and touches no file. Results come back as gtest assertion results, with the reason in the
 * message.
 */
#pragma once
// Indexed PNG pictures for tests: load one into palette indices, and compare
// a screen with a reference picture exactly (our output is indexed, so there
// is no tolerance).
//
//   EXPECT_TRUE(testsupport::matchesGolden(testsupport::currentScreen(),
//                                          TALMEDOR_SOURCE_DIR "/tests/graphics_data/expected/text_sheet.png"));
//
// A missing reference is written as a candidate and the check fails: look at
// it, then commit it.  On a mismatch the picture is written beside the
// reference as <name>-ACTUAL.png (ignored by git) and the message says where
// the pictures differ.
#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "platform/graphics.hpp"
#include "platform/screenshot.hpp"
#include "platform/text_screen.hpp"

namespace testsupport {

struct IndexedImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;                  // width * height palette indices
    std::vector<std::array<std::uint8_t, 3>> palette;  // as stored in PLTE
    // Rows follow each other without padding: with a width of 640, (3, 2) is byte 2 * 640 + 3 =
    // 1283. There is no range check, so x and y must lie inside the picture.
    std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// Reads an indexed PNG (any bit depth); false with a reason otherwise.
inline bool loadIndexedPng(const std::filesystem::path& path, IndexedImage& out, std::string* error = nullptr) {
    // Gives false itself, so an exit can set the reason and return in one statement; error may be
    // null.
    auto failWith = [&](const std::string& why) {
        if (error) *error = path.string() + ": " + why;
        return false;
    };
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return failWith("cannot open");
    // With null handlers libpng keeps its own error handling, which jumps back to the setjmp below
    // instead of returning a code.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return failWith("out of memory");
    }
    // Declared before the setjmp, so a jump back stays within its scope and it is still destroyed
    // on return.
    std::vector<png_bytep> rows;
    // Reached a second time, with a nonzero value, when a later libpng call fails. By then out may
    // be partly filled, so its contents count only when the result is true.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return failWith("not a readable PNG");
    }
    png_init_io(png, f);
    png_read_info(png, info);
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return failWith("not an indexed-colour PNG");
    }
    // Spreads 1, 2 or 4 bit indices to a byte each without scaling them: a 4 bit row of 640 pixels
    // takes 640 bytes, not 320. It has to be asked for before png_read_update_info, which puts it
    // into effect.
    if (png_get_bit_depth(png, info) < 8) png_set_packing(png);
    png_read_update_info(png, info);
    out.width = static_cast<int>(png_get_image_width(png, info));
    out.height = static_cast<int>(png_get_image_height(png, info));
    out.pixels.assign(static_cast<std::size_t>(out.width) * out.height, 0);
    rows.resize(static_cast<std::size_t>(out.height));
    // The rows point into out.pixels, which must not be resized until png_read_image is done.
    for (int y = 0; y < out.height; ++y) rows[static_cast<std::size_t>(y)] = out.pixels.data() + static_cast<std::size_t>(y) * out.width;
    png_read_image(png, rows.data());
    png_colorp plte = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &plte, &count);
    out.palette.clear();
    // The table belongs to info, so it is copied before the structures are destroyed.
    for (int i = 0; i < count; ++i) out.palette.push_back({plte[i].red, plte[i].green, plte[i].blue});
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return true;
}

// Writes 8 bits per index whatever depth the picture was loaded from; loading it again gives the
// same indices.
inline bool saveIndexedPng(const std::filesystem::path& path, const IndexedImage& img) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // The setjmp is evaluated only once both structures exist, so this one branch cleans up after
    // a failed creation and after a later write error.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(img.width), static_cast<png_uint_32>(img.height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> plte;
    for (auto c : img.palette) plte.push_back({c[0], c[1], c[2]});
    // An indexed PNG needs at least one palette entry, so a picture without a palette gets a
    // single black one.
    if (plte.empty()) plte.push_back({0, 0, 0});
    png_set_PLTE(png, info, plte.data(), static_cast<int>(plte.size()));
    png_write_info(png, info);
    for (int y = 0; y < img.height; ++y)
        png_write_row(png, img.pixels.data() + static_cast<std::size_t>(y) * img.width);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // Closing flushes what is still buffered, so a full disk may show only here.
    return std::fclose(f) == 0;
}

// The screen as it is presented now, with the palette a screenshot would carry.
inline IndexedImage currentScreen() {
    IndexedImage img;
    // Room for a full screen comes first, since the size is known only after render; the second
    // resize then cuts the buffer to width * height, as at() and the comparisons expect.
    img.pixels.resize(static_cast<std::size_t>(gfx::SCREEN_W) * gfx::SCREEN_H);
    screenshot::render(img.pixels.data(), img.width, img.height);
    img.pixels.resize(static_cast<std::size_t>(img.width) * img.height);
    // The palette comes from a screenshot written aside, of this process alone:
    // test processes run side by side.
    const auto tmp = std::filesystem::temp_directory_path() /
                     ("talmedor-current-screen-" + std::to_string(static_cast<long>(::getpid())) + ".png");
    IndexedImage shot;
    // If either step fails the palette stays empty, and matchesGolden then compares the indices
    // alone.
    if (screenshot::writePng(tmp.string()) && loadIndexedPng(tmp, shot)) img.palette = shot.palette;
    std::filesystem::remove(tmp);
    return img;
}

inline std::filesystem::path actualPathFor(const std::filesystem::path& expected) {
    return expected.parent_path() / (expected.stem().string() + "-ACTUAL.png");
}

// Exact comparison of indices and palette with the reference picture.
inline ::testing::AssertionResult matchesGolden(const IndexedImage& actual, const std::filesystem::path& expected) {
    const auto actualPath = actualPathFor(expected);
    // Fails even though a picture is now there; the next run compares with that candidate like any
    // other reference.
    if (!std::filesystem::exists(expected)) {
        std::filesystem::create_directories(expected.parent_path());
        saveIndexedPng(expected, actual);
        return ::testing::AssertionFailure()
               << "no reference " << expected.string() << "; wrote a candidate there: look at it, then commit it";
    }
    IndexedImage want;
    std::string error;
    if (!loadIndexedPng(expected, want, &error)) return ::testing::AssertionFailure() << error;

    std::ostringstream why;
    if (want.width != actual.width || want.height != actual.height) {
        why << "size " << actual.width << "x" << actual.height << ", expected " << want.width << "x" << want.height;
    } else {
        // The box starts inside out, so the first difference sets all four sides. Differences at
        // (12, 3) and (10, 4) give (10, 3)-(12, 4), with (12, 3) reported as the first because
        // rows are scanned from the top.
        int differing = 0, minX = actual.width, minY = actual.height, maxX = -1, maxY = -1;
        for (int y = 0; y < actual.height; ++y)
            for (int x = 0; x < actual.width; ++x) {
                if (actual.at(x, y) == want.at(x, y)) continue;
                if (differing == 0)
                    why << "first difference at (" << x << ", " << y << "): index " << int(actual.at(x, y))
                        << ", expected " << int(want.at(x, y)) << "; ";
                ++differing;
                minX = std::min(minX, x); maxX = std::max(maxX, x);
                minY = std::min(minY, y); maxY = std::max(maxY, y);
            }
        if (differing)
            why << differing << " pixels differ within (" << minX << ", " << minY << ")-(" << maxX << ", " << maxY << ")";
        else if (!actual.palette.empty() && actual.palette != want.palette)
            for (std::size_t i = 0; i < std::max(actual.palette.size(), want.palette.size()); ++i) {
                // An entry past the end of the shorter palette reads as black, so 16 colours match
                // the same 16 followed by two black ones. Only the first differing entry is
                // reported.
                auto get = [i](const IndexedImage& im) {
                    return i < im.palette.size() ? im.palette[i] : std::array<std::uint8_t, 3>{};
                };
                if (get(actual) == get(want)) continue;
                why << "palette entry " << i << " is (" << int(get(actual)[0]) << ", " << int(get(actual)[1]) << ", "
                    << int(get(actual)[2]) << "), expected (" << int(get(want)[0]) << ", " << int(get(want)[1])
                    << ", " << int(get(want)[2]) << ")";
                break;
            }
    }
    // An empty message is the verdict of equality; a picture left by an earlier mismatch is then
    // removed.
    if (why.str().empty()) {
        std::filesystem::remove(actualPath);
        return ::testing::AssertionSuccess();
    }
    saveIndexedPng(actualPath, actual);
    return ::testing::AssertionFailure() << expected.filename().string() << ": " << why.str() << "; wrote "
                                         << actualPath.string();
}

// The same for a PNG the program wrote (a scripted run's screenshot).
inline ::testing::AssertionResult pngMatchesGolden(const std::filesystem::path& actualPng,
                                                   const std::filesystem::path& expected) {
    IndexedImage actual;
    std::string error;
    // Loaded before the reference is looked at, so an unreadable picture never becomes a
    // candidate.
    if (!loadIndexedPng(actualPng, actual, &error)) return ::testing::AssertionFailure() << error;
    return matchesGolden(actual, expected);
}

// A picture the program wrote against another run's reference, which this
// check neither writes nor replaces: the reference belongs to that run.
inline ::testing::AssertionResult pngLooksLike(const std::filesystem::path& actualPng,
                                               const std::filesystem::path& reference) {
    IndexedImage actual, want;
    std::string error;
    if (!loadIndexedPng(reference, want, &error)) return ::testing::AssertionFailure() << error;
    if (!loadIndexedPng(actualPng, actual, &error)) return ::testing::AssertionFailure() << error;
    // The size is compared too, as 320x200 and 200x320 hold equally many pixels. Palettes are left
    // out: the same indices in other colours pass.
    if (actual.width != want.width || actual.height != want.height || actual.pixels != want.pixels)
        return ::testing::AssertionFailure() << actualPng.string() << " is not the picture of " << reference.string();
    return ::testing::AssertionSuccess();
}

}  // namespace testsupport
