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

inline constexpr double PT_PER_MM = 72.0 / 25.4;
inline constexpr double PAGE_WIDTH_PT = 210 * PT_PER_MM, PAGE_HEIGHT_PT = 297 * PT_PER_MM;
// Below this a page holds only its footer (the document's name, "Page n / N").
inline constexpr double FOOTER_TOP_PT = 277 * PT_PER_MM;

// Where a page puts its character cells, in points.  By default those of a
// sheet of 80 columns at 10 cpi and 66 lines at 1/6 inch: its 8 inches scaled
// into the 184 mm between the margins of 13 mm, its first line's top 14.5 mm
// down.  A wider sheet is scaled by 80 / its columns more.
struct CellGrid {
    static constexpr double SCALE = 184.0 / 203.2;
    double left = 13 * PT_PER_MM;      // the first column's left edge
    double top = 14.5 * PT_PER_MM;     // the first line's top edge
    double width = 7.2 * SCALE;        // one column (10 cpi)
    double height = 12.0 * SCALE;      // one line (1/6 inch)
};

// The words of a PDF as pdftotext -bbox finds them, page by page.
struct PdfWord {
    int page = 0;          // from 1
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;   // points from the page's top left corner
    std::string text;      // UTF-8
};

inline std::vector<PdfWord> pdfWords(const std::filesystem::path& pdf) {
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
    std::vector<PdfWord> words;
    int page = 0;
    for (std::size_t pos = 0;;) {
        const std::size_t pageAt = html.find("<page ", pos), wordAt = html.find("<word ", pos);
        if (wordAt == std::string::npos) break;
        if (pageAt < wordAt) {
            ++page;
            pos = pageAt + 6;
            continue;
        }
        const std::size_t tagEnd = html.find('>', wordAt), textEnd = html.find("</word>", wordAt);
        if (tagEnd == std::string::npos || textEnd == std::string::npos) break;
        const std::string tag = html.substr(wordAt, tagEnd - wordAt);
        words.push_back({page, attribute(tag, "xMin"), attribute(tag, "yMin"), attribute(tag, "xMax"),
                         attribute(tag, "yMax"), unescape(html.substr(tagEnd + 1, textEnd - tagEnd - 1))});
        pos = textEnd;
    }
    return words;
}

// Each page's footer: its words, in the order a reader finds them, joined by blanks.
inline std::vector<std::string> pdfFooters(const std::filesystem::path& pdf) {
    std::vector<std::string> footers(static_cast<std::size_t>(std::max(0, pdfPageCount(pdf))));
    for (const PdfWord& w : pdfWords(pdf)) {
        if (w.yMin < FOOTER_TOP_PT || w.page < 1 || static_cast<std::size_t>(w.page) > footers.size()) continue;
        std::string& f = footers[static_cast<std::size_t>(w.page - 1)];
        f += (f.empty() ? "" : " ") + w.text;
    }
    return footers;
}

// The least paper a PDF leaves between any of its glyphs and a side of its page, in millimetres.
struct Margins {
    double left = 1e9, right = 1e9, top = 1e9, bottom = 1e9;
};
inline Margins pdfMargins(const std::filesystem::path& pdf) {
    Margins m;
    for (const PdfWord& w : pdfWords(pdf)) {
        m.left = std::min(m.left, w.xMin / PT_PER_MM);
        m.right = std::min(m.right, (PAGE_WIDTH_PT - w.xMax) / PT_PER_MM);
        m.top = std::min(m.top, w.yMin / PT_PER_MM);
        m.bottom = std::min(m.bottom, (PAGE_HEIGHT_PT - w.yMax) / PT_PER_MM);
    }
    return m;
}

// The PDF's information as pdfinfo gives it: the value of one field.
inline std::string pdfInfo(const std::filesystem::path& pdf, const std::string& field) {
    std::istringstream info(runCommand("pdfinfo " + quoted(pdf) + " 2>&1").out);
    for (std::string line; std::getline(info, line);) {
        if (line.rfind(field + ":", 0) != 0) continue;
        const std::size_t from = line.find_first_not_of(' ', field.size() + 1);
        return from == std::string::npos ? std::string() : line.substr(from);
    }
    return {};
}

// The words a reader finds (pdftotext -bbox) put back in their cells: each
// word at the column and line its box falls in.  The same shape as the
// interpreter's text dump: blanks at line ends and empty lines at a page's
// end dropped, each page ended by a form feed.  The footers are left out.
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
        if (attribute(tag, "yMin") >= FOOTER_TOP_PT) {
            pos = textEnd;
            continue;
        }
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
