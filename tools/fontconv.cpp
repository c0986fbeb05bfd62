// Converts the console fonts (PSF1 or PSF2, gzip) and the stroked font
// (.jhf) into the CP437-indexed tables of platform/fonts.hpp.
//
//   fontconv <8x8.psf.gz> <8x16.psf.gz> <stroked.jhf> <out.cpp>
//
// Console fonts are indexed by Unicode, so each CP437 byte is looked up
// through its code point.  Glyphs a font lacks are drawn here and listed on
// the standard output, so the build log says which ones are ours.  The
// stroked font covers ASCII only; the accented letters the program prints
// are composed from the base letter and a stroked accent.
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "../platform/cp437.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "fontconv: %s\n", message.c_str());
    std::exit(1);
}

Bytes readGzip(const char* path) {
    gzFile f = gzopen(path, "rb");
    if (!f) fail(std::string("cannot open ") + path);
    Bytes out;
    std::array<std::uint8_t, 65536> buf{};
    for (;;) {
        int n = gzread(f, buf.data(), static_cast<unsigned>(buf.size()));
        if (n < 0) {
            gzclose(f);
            fail(std::string("cannot read ") + path);
        }
        if (n == 0) break;
        out.insert(out.end(), buf.begin(), buf.begin() + n);
    }
    gzclose(f);
    return out;
}

// ---------------------------------------------------------------------------
// Console fonts

struct ConsoleFont {
    int width = 0, height = 0, bytesPerGlyph = 0;
    std::vector<Bytes> glyphs;
    std::map<char32_t, int> byCodePoint;  // first glyph that carries the code point
    std::vector<std::vector<char32_t>> codePoints;  // per glyph, in the table's order
};

std::uint32_t le32(const Bytes& d, std::size_t at) {
    return d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) | (static_cast<std::uint32_t>(d[at + 3]) << 24);
}

ConsoleFont parsePsf(const Bytes& d, const char* path) {
    ConsoleFont font;
    std::size_t tableAt = 0;
    bool utf8Table = false, hasTable = false;
    if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
        const int mode = d[2];
        font.width = 8;
        font.height = d[3];
        font.bytesPerGlyph = d[3];
        const int count = (mode & 1) ? 512 : 256;
        hasTable = (mode & 6) != 0;
        tableAt = 4 + static_cast<std::size_t>(count) * font.bytesPerGlyph;
        if (d.size() < tableAt) fail(std::string(path) + ": truncated font");
        for (int i = 0; i < count; ++i)
            font.glyphs.emplace_back(d.begin() + 4 + i * font.bytesPerGlyph, d.begin() + 4 + (i + 1) * font.bytesPerGlyph);
    } else if (d.size() >= 32 && le32(d, 0) == 0x864AB572u) {
        const std::uint32_t headerSize = le32(d, 8), flags = le32(d, 12), count = le32(d, 16);
        font.bytesPerGlyph = static_cast<int>(le32(d, 20));
        font.height = static_cast<int>(le32(d, 24));
        font.width = static_cast<int>(le32(d, 28));
        hasTable = (flags & 1) != 0;
        utf8Table = true;
        tableAt = headerSize + static_cast<std::size_t>(count) * font.bytesPerGlyph;
        if (d.size() < tableAt || count > 65536) fail(std::string(path) + ": truncated font");
        for (std::uint32_t i = 0; i < count; ++i) {
            auto at = d.begin() + static_cast<long>(headerSize + i * font.bytesPerGlyph);
            font.glyphs.emplace_back(at, at + font.bytesPerGlyph);
        }
    } else {
        fail(std::string(path) + ": not a PSF font");
    }
    if (font.width != 8) fail(std::string(path) + ": glyphs must be 8 pixels wide");
    if (!hasTable) fail(std::string(path) + ": the font has no Unicode table");

    // Only single code points count; sequences (after the separator) are combinations.
    std::size_t i = tableAt;
    int glyph = 0;
    bool inSequence = false;
    const int count = static_cast<int>(font.glyphs.size());
    while (glyph < count && i < d.size()) {
        char32_t cp;
        if (utf8Table) {
            std::uint8_t b = d[i];
            if (b == 0xFF) { ++glyph; inSequence = false; ++i; continue; }
            if (b == 0xFE) { inSequence = true; ++i; continue; }
            std::string_view s(reinterpret_cast<const char*>(d.data()), d.size());
            cp = cp437::decodeUtf8(s, i);
        } else {
            if (i + 1 >= d.size()) break;
            const unsigned v = d[i] | (d[i + 1] << 8);
            i += 2;
            if (v == 0xFFFF) { ++glyph; inSequence = false; continue; }
            if (v == 0xFFFE) { inSequence = true; continue; }
            cp = v;
        }
        if (!inSequence) {
            font.byCodePoint.emplace(cp, glyph);
            font.codePoints.resize(font.glyphs.size());
            font.codePoints[static_cast<std::size_t>(glyph)].push_back(cp);
        }
    }
    return font;
}

// Our own drawings for what the 8x8 font lacks.
struct Drawing { char32_t cp; const char* rows[8]; };
constexpr Drawing DRAWN_8X8[] = {
    {0x25BA, {"#.......", "###.....", "#####...", "#######.", "#####...", "###.....", "#.......", "........"}},  // ►
    {0x25C4, {"......#.", "....###.", "..#####.", "#######.", "..#####.", "....###.", "......#.", "........"}},  // ◄
    {0x20A7, {"###.....", "#..#....", "#..#.#..", "###.###.", "#....#..", "#....#.#", "#.....#.", "........"}},  // ₧
    {0x2310, {"........", "........", "........", "######..", "##......", "##......", "........", "........"}},  // ⌐
    {0x221E, {"........", "........", ".##.###.", "##.##.##", "##.##.##", ".###.##.", "........", "........"}},  // ∞
    {0x2229, {"........", ".####...", "##..##..", "##..##..", "##..##..", "##..##..", "##..##..", "........"}},  // ∩
    {0x2261, {"........", "######..", "........", "######..", "........", "######..", "........", "........"}},  // ≡
    {0x25B2, {"........", "...#....", "..###...", "..###...", ".#####..", ".#####..", "#######.", "........"}},  // ▲
    {0x25BC, {"........", "#######.", ".#####..", ".#####..", "..###...", "..###...", "...#....", "........"}},  // ▼
    {0x03B1, {"........", "........", ".###.##.", "##.###..", "##..#...", "##.###..", ".###.##.", "........"}},  // α
    {0x0393, {"#######.", ".##...#.", ".##.....", ".##.....", ".##.....", ".##.....", "####....", "........"}},  // Γ
    {0x03A9, {"........", "..###...", ".##.##..", "##...##.", "##...##.", ".##.##..", "###.###.", "........"}},  // Ω
    {0x03C6, {"........", "...##...", ".######.", "##.##.##", "##.##.##", ".######.", "...##...", "........"}},  // φ
};

using Glyph8 = std::array<std::uint8_t, 8>;
using Glyph16 = std::array<std::uint8_t, 16>;

std::optional<Glyph8> drawn8(char32_t cp) {
    for (const auto& d : DRAWN_8X8) {
        if (d.cp != cp) continue;
        Glyph8 g{};
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c)
                if (d.rows[r][c] == '#') g[r] |= static_cast<std::uint8_t>(0x80 >> c);
        return g;
    }
    return std::nullopt;
}

// Box drawing, for fonts that show the double lines with single ones.  Each
// character is a list of segments: H<row><from><to> or V<column><from><to>.
// Rows: h the single line, a and b the double lines; columns: S the single
// line, l and r the double lines; ends: 0 and 7 (or E, the last row) the cell
// edges, c and d the single vertical's left and right columns.
struct BoxChar { char32_t cp; const char* segments; };
constexpr BoxChar BOX_CHARS[] = {
    {0x2502, "VS0E"}, {0x2524, "VS0E Hh0d"}, {0x2510, "Hh0d VShE"}, {0x2514, "VS0h Hhc7"},
    {0x2534, "Hh07 VS0h"}, {0x252C, "Hh07 VShE"}, {0x251C, "VS0E Hhc7"}, {0x2500, "Hh07"},
    {0x253C, "Hh07 VS0E"}, {0x2518, "Hh0d VS0h"}, {0x250C, "Hhc7 VShE"},
    {0x2561, "VS0E Ha0d Hb0d"}, {0x2555, "Ha0d Hb0d VSaE"}, {0x255B, "Ha0d Hb0d VS0b"},
    {0x255E, "VS0E Hac7 Hbc7"}, {0x2550, "Ha07 Hb07"}, {0x2567, "Ha07 Hb07 VS0a"},
    {0x2564, "Ha07 Hb07 VSbE"}, {0x2558, "Hac7 Hbc7 VS0b"}, {0x2552, "Hac7 Hbc7 VSaE"},
    {0x256A, "Ha07 Hb07 VS0E"},
    {0x2562, "Vl0E Vr0E Hh0l"}, {0x2556, "Hh0r VlhE VrhE"}, {0x2551, "Vl0E Vr0E"},
    {0x255C, "Hh0r Vl0h Vr0h"}, {0x255F, "Vl0E Vr0E Hhr7"}, {0x2568, "Hh07 Vl0h Vr0h"},
    {0x2565, "Hh07 VlhE VrhE"}, {0x2559, "Hhl7 Vl0h Vr0h"}, {0x2553, "Hhl7 VlhE VrhE"},
    {0x256B, "Hh07 Vl0E Vr0E"},
    {0x2563, "Vr0E Vl0a VlbE Ha0l Hb0l"}, {0x2557, "Ha0r VraE Hb0l VlbE"},
    {0x255D, "Hb0r Vr0b Ha0l Vl0a"}, {0x255A, "Hbl7 Vl0b Har7 Vr0a"},
    {0x2554, "Hal7 VlaE Hbr7 VrbE"}, {0x2569, "Hb07 Ha0l Har7 Vl0a Vr0a"},
    {0x2566, "Ha07 Hb0l Hbr7 VlbE VrbE"}, {0x2560, "Vl0E Vr0a VrbE Har7 Hbr7"},
    {0x256C, "Ha0l Har7 Hb0l Hbr7 Vl0a VlbE Vr0a VrbE"},
};

struct BoxGeometry { int h; int c, d; };  // the font's own single lines

BoxGeometry boxGeometry(const ConsoleFont& font) {
    BoxGeometry g{font.height / 2 - 1, 3, 4};
    if (auto it = font.byCodePoint.find(0x2500); it != font.byCodePoint.end()) {
        const auto& rows = font.glyphs[static_cast<std::size_t>(it->second)];
        for (int r = 0; r < font.height; ++r)
            if (rows[static_cast<std::size_t>(r)] == 0xFF) { g.h = r; break; }
    }
    if (auto it = font.byCodePoint.find(0x2502); it != font.byCodePoint.end()) {
        const std::uint8_t mask = font.glyphs[static_cast<std::size_t>(it->second)][0];
        int first = -1, last = -1;
        for (int c = 0; c < 8; ++c)
            if (mask & (0x80 >> c)) { if (first < 0) first = c; last = c; }
        if (first > 0 && last < 7) { g.c = first; g.d = last; }
    }
    return g;
}

std::optional<Bytes> drawnBox(char32_t cp, int height, BoxGeometry g) {
    const BoxChar* box = nullptr;
    for (const auto& b : BOX_CHARS)
        if (b.cp == cp) box = &b;
    if (!box) return std::nullopt;
    auto col = [&](char k) {
        switch (k) { case '0': return 0; case 'l': return g.c - 1; case 'c': return g.c; case 'd': return g.d;
                     case 'r': return g.d + 1; default: return 7; }
    };
    auto row = [&](char k) {
        switch (k) { case '0': return 0; case 'a': return g.h - 1; case 'h': return g.h; case 'b': return g.h + 1;
                     default: return height - 1; }
    };
    Bytes out(static_cast<std::size_t>(height), 0);
    for (const char* s = box->segments; *s;) {
        if (*s == ' ') { ++s; continue; }
        const char kind = s[0], at = s[1], from = s[2], to = s[3];
        s += 4;
        if (kind == 'H') {
            for (int x = col(from); x <= col(to); ++x) out[static_cast<std::size_t>(row(at))] |= static_cast<std::uint8_t>(0x80 >> x);
        } else {
            std::uint8_t bits = 0;
            if (at == 'S') { for (int x = g.c; x <= g.d; ++x) bits |= static_cast<std::uint8_t>(0x80 >> x); }
            else bits = static_cast<std::uint8_t>(0x80 >> col(at));
            for (int y = row(from); y <= row(to); ++y) out[static_cast<std::size_t>(y)] |= bits;
        }
    }
    return out;
}

// Block elements follow from the cell geometry, whatever its height.
std::optional<Bytes> drawnBlock(char32_t cp, int height, const Bytes& lightShade) {
    Bytes g(static_cast<std::size_t>(height), 0);
    for (int r = 0; r < height; ++r) {
        std::uint8_t row = 0;
        switch (cp) {
        case 0x2580: row = r < height / 2 ? 0xFF : 0x00; break;  // ▀
        case 0x2584: row = r >= height / 2 ? 0xFF : 0x00; break; // ▄
        case 0x258C: row = 0xF0; break;                          // ▌
        case 0x2590: row = 0x0F; break;                          // ▐
        case 0x2588: row = 0xFF; break;                          // █
        case 0x2593:                                             // ▓: the light shade's complement
            if (lightShade.empty()) return std::nullopt;
            row = static_cast<std::uint8_t>(~lightShade[static_cast<std::size_t>(r)]);
            break;
        default: return std::nullopt;
        }
        g[static_cast<std::size_t>(r)] = row;
    }
    return g;
}

struct Report { std::string drawn; };

void note(Report& rep, int code, const char* how) {
    char buf[48];
    std::snprintf(buf, sizeof buf, " %02X(%s)", code, how);
    rep.drawn += buf;
}

bool canDraw(char32_t cp) {
    for (const auto& b : BOX_CHARS)
        if (b.cp == cp) return true;
    return drawn8(cp).has_value();
}

// The glyph index of each CP437 byte, -1 where the font has none of its own.
// Fonts show some missing characters with a look-alike (double box lines with
// single ones, an arrow for a triangle, a box corner for omega): when two
// CP437 bytes would show the same picture, those we can draw are drawn.
std::array<int, 256> resolve(const ConsoleFont& font) {
    std::array<int, 256> index{};
    for (int c = 0; c < 256; ++c) {
        const char32_t cp = cp437::TO_UNICODE[static_cast<std::size_t>(c)];
        auto it = font.byCodePoint.find(cp);
        index[static_cast<std::size_t>(c)] = (cp == 0 || it == font.byCodePoint.end()) ? -1 : it->second;
    }
    auto picture = [&](int c) -> const Bytes& { return font.glyphs[static_cast<std::size_t>(index[static_cast<std::size_t>(c)])]; };
    std::array<int, 256> out = index;
    for (int c = 0; c < 256; ++c) {
        if (index[static_cast<std::size_t>(c)] < 0 || c == 0xFF) continue;  // the no-break space is a blank
        int undrawable = 0;
        bool shared = false;
        for (int d = 0; d < 256; ++d) {
            if (d == 0xFF || index[static_cast<std::size_t>(d)] < 0 || picture(d) != picture(c)) continue;
            if (d != c) shared = true;
            if (!canDraw(cp437::TO_UNICODE[static_cast<std::size_t>(d)])) ++undrawable;
        }
        if (!shared) continue;
        if (canDraw(cp437::TO_UNICODE[static_cast<std::size_t>(c)])) out[static_cast<std::size_t>(c)] = -1;
        else if (undrawable > 1) std::printf("fontconv: warning: CP437 %02X shares its glyph with another character\n", c);
    }
    return out;
}

std::array<Glyph8, 256> convert8(const ConsoleFont& font, Report& rep) {
    if (font.height != 8) fail("the 8x8 font must be 8 pixels high");
    const auto index = resolve(font);
    const BoxGeometry box = boxGeometry(font);
    std::array<Glyph8, 256> out{};
    for (int c = 0; c < 256; ++c) {
        const char32_t cp = cp437::TO_UNICODE[static_cast<std::size_t>(c)];
        if (cp == 0) continue;  // NUL shows as a blank cell
        auto& dst = out[static_cast<std::size_t>(c)];
        if (const int g = index[static_cast<std::size_t>(c)]; g >= 0) {
            std::copy_n(font.glyphs[static_cast<std::size_t>(g)].begin(), 8, dst.begin());
        } else if (auto b = drawnBox(cp, 8, box)) {
            std::copy_n(b->begin(), 8, dst.begin());
            note(rep, c, "box");
        } else if (auto d = drawn8(cp)) {
            dst = *d;
            note(rep, c, "drawn");
        } else {
            fail("the 8x8 font lacks CP437 " + std::to_string(c) + " and nothing draws it");
        }
    }
    return out;
}

std::array<Glyph16, 256> convert16(const ConsoleFont& font, const std::array<Glyph8, 256>& small, Report& rep) {
    if (font.height != 16) fail("the 8x16 font must be 16 pixels high");
    const auto index = resolve(font);
    const BoxGeometry box = boxGeometry(font);
    Bytes lightShade;
    if (auto it = font.byCodePoint.find(0x2591); it != font.byCodePoint.end())
        lightShade = font.glyphs[static_cast<std::size_t>(it->second)];
    std::array<Glyph16, 256> out{};
    for (int c = 0; c < 256; ++c) {
        const char32_t cp = cp437::TO_UNICODE[static_cast<std::size_t>(c)];
        if (cp == 0) continue;
        auto& dst = out[static_cast<std::size_t>(c)];
        if (const int g = index[static_cast<std::size_t>(c)]; g >= 0) {
            std::copy_n(font.glyphs[static_cast<std::size_t>(g)].begin(), 16, dst.begin());
        } else if (auto b = drawnBox(cp, 16, box)) {
            std::copy_n(b->begin(), 16, dst.begin());
            note(rep, c, "box");
        } else if (auto k = drawnBlock(cp, 16, lightShade)) {
            std::copy_n(k->begin(), 16, dst.begin());
            note(rep, c, "block");
        } else {
            // Symbols come from the 8x8 glyph: one that fills its cell (the
            // inverse ones) doubles every row; the others grow to 12 rows in
            // the middle of the cell, the height of the letters.
            const auto& from = small[static_cast<std::size_t>(c)];
            if (from[0] && from[7]) {
                for (int r = 0; r < 16; ++r) dst[static_cast<std::size_t>(r)] = from[static_cast<std::size_t>(r / 2)];
            } else {
                constexpr int ROW_OF[12] = {0, 0, 1, 2, 2, 3, 4, 4, 5, 6, 6, 7};
                for (int r = 0; r < 12; ++r) dst[static_cast<std::size_t>(r + 2)] = from[static_cast<std::size_t>(ROW_OF[r])];
            }
            note(rep, c, "from 8x8");
        }
    }
    return out;
}

// ---------------------------------------------------------------------------
// Stroked font

constexpr int PEN_UP = -128;
struct Point { int x, y; };
struct Stroked {
    int left = 0, right = 0;
    std::vector<Point> points;  // x == PEN_UP lifts the pen
};

std::vector<Stroked> parseJhf(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) fail(std::string("cannot open ") + path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    std::vector<Stroked> glyphs;
    for (std::size_t li = 0; li < lines.size();) {
        std::string entry = lines[li++];
        if (entry.find_first_not_of(' ') == std::string::npos) continue;
        if (entry.size() < 10) fail(std::string(path) + ": short glyph line");
        const int pairs = std::atoi(entry.substr(5, 3).c_str());
        if (pairs < 1) fail(std::string(path) + ": bad vertex count");
        // Long glyphs continue on the following lines.
        while (static_cast<int>(entry.size()) < 8 + 2 * pairs && li < lines.size()) entry += lines[li++];
        if (static_cast<int>(entry.size()) < 8 + 2 * pairs) fail(std::string(path) + ": truncated glyph");
        Stroked g;
        g.left = entry[8] - 'R';
        g.right = entry[9] - 'R';
        for (int p = 1; p < pairs; ++p) {
            const char a = entry[static_cast<std::size_t>(8 + 2 * p)], b = entry[static_cast<std::size_t>(9 + 2 * p)];
            if (a == ' ' && b == 'R') g.points.push_back({PEN_UP, 0});
            else g.points.push_back({a - 'R', b - 'R'});
        }
        glyphs.push_back(std::move(g));
    }
    if (glyphs.size() < 95) fail(std::string(path) + ": fewer than 95 glyphs");
    return glyphs;
}

struct Ink { int minX, maxX, minY, maxY; };
Ink inkOf(const Stroked& g) {
    Ink k{127, -127, 127, -127};
    for (auto p : g.points) {
        if (p.x == PEN_UP) continue;
        k.minX = std::min(k.minX, p.x); k.maxX = std::max(k.maxX, p.x);
        k.minY = std::min(k.minY, p.y); k.maxY = std::max(k.maxY, p.y);
    }
    return k;
}

enum class Accent { Acute, Grave, Circumflex, Diaeresis, Ring, Tilde, Cedilla };

struct Composed { unsigned char code; char base; Accent accent; };
constexpr Composed COMPOSED[] = {
    {0x80, 'C', Accent::Cedilla},   {0x81, 'u', Accent::Diaeresis}, {0x82, 'e', Accent::Acute},
    {0x83, 'a', Accent::Circumflex},{0x84, 'a', Accent::Diaeresis}, {0x85, 'a', Accent::Grave},
    {0x86, 'a', Accent::Ring},      {0x87, 'c', Accent::Cedilla},   {0x88, 'e', Accent::Circumflex},
    {0x89, 'e', Accent::Diaeresis}, {0x8A, 'e', Accent::Grave},     {0x8B, 'i', Accent::Diaeresis},
    {0x8C, 'i', Accent::Circumflex},{0x8D, 'i', Accent::Grave},     {0x8E, 'A', Accent::Diaeresis},
    {0x8F, 'A', Accent::Ring},      {0x90, 'E', Accent::Acute},     {0x93, 'o', Accent::Circumflex},
    {0x94, 'o', Accent::Diaeresis}, {0x95, 'o', Accent::Grave},     {0x96, 'u', Accent::Circumflex},
    {0x97, 'u', Accent::Grave},     {0x98, 'y', Accent::Diaeresis}, {0x99, 'O', Accent::Diaeresis},
    {0x9A, 'U', Accent::Diaeresis}, {0xA0, 'a', Accent::Acute},     {0xA1, 'i', Accent::Acute},
    {0xA2, 'o', Accent::Acute},     {0xA3, 'u', Accent::Acute},     {0xA4, 'n', Accent::Tilde},
    {0xA5, 'N', Accent::Tilde},
};

void penUp(std::vector<Point>& pts) { pts.push_back({PEN_UP, 0}); }
void polyline(std::vector<Point>& pts, std::initializer_list<Point> line) {
    if (!pts.empty() && pts.back().x != PEN_UP) penUp(pts);
    for (auto p : line) pts.push_back(p);
}
void dot(std::vector<Point>& pts, int x, int y) {
    polyline(pts, {{x, y - 1}, {x + 1, y}, {x, y + 1}, {x - 1, y}, {x, y - 1}});
}
void ring(std::vector<Point>& pts, int cx, int cy, int r) {
    const int s = (r + 1) / 2;  // the octagon's short side
    polyline(pts, {{cx - s, cy - r}, {cx + s, cy - r}, {cx + r, cy - s}, {cx + r, cy + s}, {cx + s, cy + r},
                   {cx - s, cy + r}, {cx - r, cy + s}, {cx - r, cy - s}, {cx - s, cy - r}});
}

// Accent strokes above a letter whose ink starts at `top`; `bottom` is the
// baseline.  Accents of small letters stay below the top of the capitals
// (plus a unit), so that a title at twice the size keeps clear of what lies
// above it; those of capitals are flatter.
void addAccent(Stroked& g, Accent a, int cx, int top, int bottom, bool capital) {
    const int b = capital ? top - 2 : top - 3;  // the accent's lowest row
    const int h = capital ? 3 : 5;              // and its height
    auto& p = g.points;
    switch (a) {
    case Accent::Acute: polyline(p, {{cx - 1, b}, {cx + 2, b - h}}); break;
    case Accent::Grave: polyline(p, {{cx - 2, b - h}, {cx + 1, b}}); break;
    case Accent::Circumflex: polyline(p, {{cx - 3, b}, {cx, b - h}, {cx + 3, b}}); break;
    case Accent::Diaeresis: dot(p, cx - 3, b - 1); dot(p, cx + 3, b - 1); break;
    case Accent::Ring: ring(p, cx, b - 2, 2); break;
    case Accent::Tilde: polyline(p, {{cx - 4, b - 1}, {cx - 2, b - 3}, {cx + 2, b - 1}, {cx + 4, b - 3}}); break;
    case Accent::Cedilla:
        polyline(p, {{cx, bottom}, {cx, bottom + 2}, {cx + 2, bottom + 3}, {cx + 1, bottom + 5}, {cx - 2, bottom + 5}});
        break;
    }
}

// The i without its dot, for the accents that replace it.
Stroked dotless(const Stroked& g, int xTop) {
    Stroked out{g.left, g.right, {}};
    std::vector<Point> stroke;
    auto flush = [&] {
        bool high = !stroke.empty();
        for (auto p : stroke) high = high && p.y < xTop;
        if (!high && !stroke.empty()) {
            if (!out.points.empty()) penUp(out.points);
            out.points.insert(out.points.end(), stroke.begin(), stroke.end());
        }
        stroke.clear();
    };
    for (auto p : g.points) {
        if (p.x == PEN_UP) flush();
        else stroke.push_back(p);
    }
    flush();
    return out;
}

struct StrokedFont {
    std::array<Stroked, 256> glyphs;
    int capTop = 0, baseline = 0;
    std::string composed;
};

StrokedFont buildStroked(const std::vector<Stroked>& src) {
    StrokedFont f;
    for (int c = 32; c <= 126; ++c) f.glyphs[static_cast<std::size_t>(c)] = src[static_cast<std::size_t>(c - 32)];
    // Brackets reach well beyond the capitals and the descenders; brought to
    // 13/16 of their height they keep a title at twice the size inside its band.
    for (char c : std::string_view("()[]{}|")) {
        for (auto& p : f.glyphs[static_cast<unsigned char>(c)].points) {
            if (p.x == PEN_UP) continue;
            const int v = p.y * 13;
            p.y = (v >= 0 ? v + 8 : v - 8) / 16;
        }
    }
    const Ink capital = inkOf(f.glyphs['H']);
    const int xTop = inkOf(f.glyphs['x']).minY;
    f.capTop = capital.minY;
    f.baseline = capital.maxY;
    // Anything else the program might print shows as a question mark.
    for (int c = 0; c < 256; ++c)
        if (c < 32 || c > 126) f.glyphs[static_cast<std::size_t>(c)] = f.glyphs['?'];
    f.glyphs[0] = f.glyphs[' '];
    f.glyphs[0xFF] = f.glyphs[' '];

    for (const auto& comp : COMPOSED) {
        const bool capital = comp.base >= 'A' && comp.base <= 'Z';
        Stroked g = f.glyphs[static_cast<unsigned char>(comp.base)];
        if (comp.base == 'i') g = dotless(g, xTop);
        const Ink ink = inkOf(g);
        const int cx = (ink.minX + ink.maxX) / 2;
        addAccent(g, comp.accent, cx, capital ? f.capTop : xTop, f.baseline,
                  capital);
        f.glyphs[comp.code] = g;
        char buf[8];
        std::snprintf(buf, sizeof buf, " %02X", comp.code);
        f.composed += buf;
    }
    // Degree sign and middle dot.
    Stroked degree{-5, 5, {}};
    ring(degree.points, 0, f.capTop + 3, 3);
    f.glyphs[0xF8] = degree;
    Stroked middle{-5, 5, {}};
    dot(middle.points, 0, (xTop + f.baseline) / 2);
    f.glyphs[0xFA] = middle;
    f.glyphs[0xF9] = middle;
    f.composed += " F8 F9 FA";
    return f;
}

// ---------------------------------------------------------------------------
// Output

template <std::size_t N>
void writeBitmap(std::ostream& o, const char* name, const std::array<std::array<std::uint8_t, N>, 256>& glyphs) {
    o << "const std::array<std::array<std::uint8_t, " << N << ">, 256> " << name << " = {{\n";
    for (int c = 0; c < 256; ++c) {
        o << "    {{";
        for (std::size_t r = 0; r < N; ++r) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "0x%02X", glyphs[static_cast<std::size_t>(c)][r]);
            o << (r ? ", " : "") << buf;
        }
        o << "}},  // " << c << "\n";
    }
    o << "}};\n\n";
}

void writeStroked(std::ostream& o, const StrokedFont& f) {
    std::ostringstream pts, idx;
    int total = 0;
    for (int c = 0; c < 256; ++c) {
        const auto& g = f.glyphs[static_cast<std::size_t>(c)];
        idx << "    {" << g.left << ", " << g.right << ", " << total << ", " << g.points.size() << "},  // " << c << "\n";
        pts << "   ";
        for (auto p : g.points) pts << " {" << p.x << ", " << p.y << "},";
        pts << "  // " << c << "\n";
        total += static_cast<int>(g.points.size());
    }
    if (total > 65535) fail("too many stroke points");
    o << "const StrokePoint STROKE_POINTS[] = {\n" << pts.str() << "    {0, 0}};\n";
    o << "const int STROKE_POINT_COUNT = " << total << ";\n\n";
    o << "const std::array<StrokeGlyph, 256> STROKE_GLYPHS = {{\n" << idx.str() << "}};\n\n";
    o << "const int STROKE_CAP_TOP = " << f.capTop << ";\n";
    o << "const int STROKE_BASELINE = " << f.baseline << ";\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: fontconv <8x8.psf.gz> <8x16.psf.gz> <stroked.jhf> <out.cpp>\n");
        return 2;
    }
    Report rep8, rep16;
    const auto font8 = convert8(parsePsf(readGzip(argv[1]), argv[1]), rep8);
    const auto font16 = convert16(parsePsf(readGzip(argv[2]), argv[2]), font8, rep16);
    const auto stroked = buildStroked(parseJhf(argv[3]));

    std::ostringstream o;
    o << "// Generated by fontconv; do not edit.\n";
    o << "// 8x8 glyphs drawn by fontconv:" << rep8.drawn << "\n";
    o << "// 8x16 glyphs drawn by fontconv:" << rep16.drawn << "\n";
    o << "// Stroked glyphs composed by fontconv:" << stroked.composed << "\n";
    o << "#include \"platform/fonts.hpp\"\n\nnamespace fonts {\n\n";
    writeBitmap(o, "BITMAP_8X8", font8);
    writeBitmap(o, "BITMAP_8X16", font16);
    writeStroked(o, stroked);
    o << "\n}  // namespace fonts\n";

    // Written whole or not at all, so a failed run leaves no half table behind.
    const std::string tmp = std::string(argv[4]) + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary);
        out << o.str();
        if (!out.flush()) fail(std::string("cannot write ") + tmp);
    }
    if (std::rename(tmp.c_str(), argv[4]) != 0) fail(std::string("cannot write ") + argv[4]);
    std::printf("fontconv: 8x8 glyphs drawn:%s\n", rep8.drawn.c_str());
    std::printf("fontconv: 8x16 glyphs drawn:%s\n", rep16.drawn.c_str());
    std::printf("fontconv: stroked glyphs composed:%s\n", stroked.composed.c_str());
    return 0;
}
