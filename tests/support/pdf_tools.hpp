#pragma once
// Real PDF clients for the print tests: poppler's pdftotext, pdfinfo, pdffonts
// and pdftoppm, run as a user would run them, and a grey-level picture check.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>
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

// The text of every page as pdftotext lays it out, each page ended by a form
// feed.  Its blanks are a guess from the gaps: exact for short pages, not for
// full ones (see pdfTextInCells).
inline std::string pdfText(const std::filesystem::path& pdf) {
    return runCommand("pdftotext -layout -enc UTF-8 " + quoted(pdf) + " - 2>&1").out;
}

inline int pdfPageCount(const std::filesystem::path& pdf) {
    const std::string info = runCommand("pdfinfo " + quoted(pdf) + " 2>&1").out;
    const std::size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// Where a page puts its character cells, in points.
struct CellGrid {
    double left = 9.6;      // the first column's left edge
    double top = 24.0;      // the first line's top edge
    double width = 7.2;     // one column (10 cpi)
    double height = 12.0;   // one line (1/6 inch)
};

// The words a reader finds (pdftotext -bbox) put back in their cells: each
// word at the column and line its box falls in.  The same shape as the
// interpreter's text dump: blanks at line ends and empty lines at a page's
// end dropped, each page ended by a form feed.
inline std::string pdfTextInCells(const std::filesystem::path& pdf, const CellGrid& grid = {}) {
    const std::string html = runCommand("pdftotext -bbox -enc UTF-8 " + quoted(pdf) + " - 2>&1").out;
    auto attribute = [](const std::string& tag, const char* name) {
        const std::size_t at = tag.find(std::string(name) + "=\"");
        return at == std::string::npos ? 0.0 : std::atof(tag.c_str() + at + std::strlen(name) + 2);
    };
    auto unescape = [](std::string s) {
        const std::pair<const char*, const char*> entities[] = {
            {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&#39;", "'"}, {"&amp;", "&"}};
        for (const auto& [from, to] : entities)
            for (std::size_t at; (at = s.find(from)) != std::string::npos;) s.replace(at, std::strlen(from), to);
        return s;
    };
    std::string out;
    std::vector<std::vector<std::string>> lines;   // cells of UTF-8 characters
    auto endPage = [&] {
        while (!lines.empty() && lines.back().empty()) lines.pop_back();
        for (auto& cells : lines) {
            std::string line;
            for (const std::string& c : cells) line += c.empty() ? " " : c;
            while (!line.empty() && line.back() == ' ') line.pop_back();
            out += line + "\n";
        }
        out += "\f";
        lines.clear();
    };
    std::size_t pos = 0;
    bool inPage = false;
    for (;;) {
        const std::size_t page = html.find("<page ", pos), word = html.find("<word ", pos),
                          close = html.find("</page>", pos);
        const std::size_t next = std::min({page, word, close});
        if (next == std::string::npos) break;
        if (next == page || next == close) {
            if (inPage) endPage();
            inPage = next == page;
            pos = next + 6;
            continue;
        }
        const std::size_t tagEnd = html.find('>', word), textEnd = html.find("</word>", word);
        if (tagEnd == std::string::npos || textEnd == std::string::npos) break;
        const std::string tag = html.substr(word, tagEnd - word);
        const std::string text = unescape(html.substr(tagEnd + 1, textEnd - tagEnd - 1));
        const double middle = (attribute(tag, "yMin") + attribute(tag, "yMax")) / 2;
        const auto line = static_cast<std::size_t>(std::max(0.0, (middle - grid.top) / grid.height));
        auto column = static_cast<std::size_t>(std::max(0.0, std::round((attribute(tag, "xMin") - grid.left) / grid.width)));
        if (lines.size() <= line) lines.resize(line + 1);
        for (std::size_t i = 0; i < text.size();) {
            std::size_t n = 1;
            while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
            auto& cells = lines[line];
            if (cells.size() <= column) cells.resize(column + 1);
            cells[column++] = text.substr(i, n);
            i += n;
        }
        pos = textEnd;
    }
    return out;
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
