#pragma once
// Real PDF clients for the print tests: poppler's pdftotext, pdfinfo, pdffonts
// and pdftoppm, run as a user would run them, and a grey-level picture check.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

struct CommandRun {
    int exitCode = -1;
    std::string out;   // standard output
};

inline CommandRun runCommand(const std::string& command) {
    CommandRun r;
    std::FILE* p = ::popen(command.c_str(), "r");
    if (p == nullptr) return r;
    std::array<char, 4096> buf;
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    const int status = ::pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

inline std::string quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

// The text of every page, laid out as on the page, each page ended by a form feed.
inline std::string pdfText(const std::filesystem::path& pdf) {
    return runCommand("pdftotext -layout -enc UTF-8 " + quoted(pdf) + " - 2>&1").out;
}

inline int pdfPageCount(const std::filesystem::path& pdf) {
    const std::string info = runCommand("pdfinfo " + quoted(pdf) + " 2>&1").out;
    const std::size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

struct GreyImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
};

inline bool loadGreyPng(const std::filesystem::path& path, GreyImage& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_GRAY;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels.assign(PNG_IMAGE_SIZE(image), 0);
    const bool ok = png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

// One page of a PDF as poppler draws it in grey at the given resolution,
// compared with a reference picture.  Anti-aliasing may shift a little
// between poppler versions, so a pixel counts as different only beyond a
// step of 64 grey levels, and a few hundredths of a per cent of them are
// allowed.  A missing reference is written as a candidate (look at it,
// then commit it); a mismatch leaves <name>-ACTUAL.png beside it.
inline ::testing::AssertionResult pdfPageMatchesGolden(const std::filesystem::path& pdf, int page, int dpi,
                                                       const std::filesystem::path& expected) {
    const auto stem = std::filesystem::temp_directory_path() /
                      ("talmedor-page-" + std::to_string(::getpid()) + "-" + expected.stem().string());
    const CommandRun r = runCommand("pdftoppm -gray -png -r " + std::to_string(dpi) + " -f " + std::to_string(page) +
                                    " -l " + std::to_string(page) + " -singlefile " + quoted(pdf) + " " +
                                    quoted(stem) + " 2>&1");
    const std::filesystem::path png = stem.string() + ".png";
    if (r.exitCode != 0) return ::testing::AssertionFailure() << "pdftoppm failed: " << r.out;
    const auto actualPath = expected.parent_path() / (expected.stem().string() + "-ACTUAL.png");
    if (!std::filesystem::exists(expected)) {
        std::filesystem::create_directories(expected.parent_path());
        std::filesystem::copy_file(png, expected);
        std::filesystem::remove(png);
        return ::testing::AssertionFailure() << "no reference " << expected.string()
                                             << "; wrote a candidate there: look at it, then commit it";
    }
    GreyImage got, want;
    if (!loadGreyPng(png, got) || !loadGreyPng(expected, want)) {
        std::filesystem::remove(png);
        return ::testing::AssertionFailure() << "cannot read the pictures";
    }
    std::ostringstream why;
    if (got.width != want.width || got.height != want.height) {
        why << "size " << got.width << "x" << got.height << ", expected " << want.width << "x" << want.height;
    } else {
        std::size_t differing = 0;
        for (std::size_t i = 0; i < got.pixels.size(); ++i)
            if (std::abs(int(got.pixels[i]) - int(want.pixels[i])) > 64) ++differing;
        if (differing * 5000 > got.pixels.size()) why << differing << " pixels differ";
    }
    if (why.str().empty()) {
        std::filesystem::remove(png);
        std::filesystem::remove(actualPath);
        return ::testing::AssertionSuccess();
    }
    std::filesystem::copy_file(png, actualPath, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove(png);
    return ::testing::AssertionFailure() << expected.filename().string() << ": " << why.str() << "; wrote "
                                         << actualPath.string();
}

}  // namespace testsupport
