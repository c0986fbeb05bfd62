// TrueType tables read with every offset checked against the file's length.
#include "platform/truetype.hpp"

#include <algorithm>
#include <array>
#include <vector>

namespace truetype {

namespace {

// Reads a TrueType font held as one byte string and builds a smaller font from it. parse finds the
// tables, checks their lengths and keeps their offsets in Font; glyphOf, advanceOf, glyphData and
// subset then read through those offsets, so they need a Font that parse returned. subset follows
// the wanted glyphs into the parts of composites, rebuilds glyf and loca, and copies the other
// tables it keeps. Numbers are big-endian, and a 16-bit read that would pass the end gives 0.
std::uint16_t u16(std::string_view b, std::size_t at) {
    if (at + 2 > b.size()) return 0;
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) << 8 | static_cast<unsigned char>(b[at + 1]));
}
std::int16_t s16(std::string_view b, std::size_t at) { return static_cast<std::int16_t>(u16(b, at)); }
std::uint32_t u32(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(u16(b, at)) << 16 | u16(b, at + 2);
}

void put16(std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>(v >> 8 & 0xFF));
    out.push_back(static_cast<char>(v & 0xFF));
}
void put32(std::string& out, std::uint32_t v) {
    put16(out, v >> 16);
    put16(out, v & 0xFFFF);
}
// Overwrites two bytes that must already exist, where put16 appends; subset uses it to patch
// fields in tables already copied.
void set16(std::string& out, std::size_t at, std::uint32_t v) {
    out[at] = static_cast<char>(v >> 8 & 0xFF);
    out[at + 1] = static_cast<char>(v & 0xFF);
}
void set32(std::string& out, std::size_t at, std::uint32_t v) {
    set16(out, at, v >> 16);
    set16(out, at + 2, v & 0xFFFF);
}

struct Table {
    std::uint32_t offset = 0, length = 0;
    bool found = false;
};

// Directory entries of 16 bytes start at byte 12, with the offset at +8 and the length at +12. The
// first entry with the tag decides, and one whose range leaves the file counts as not found, so
// found also means that the range fits.
Table findTable(std::string_view b, std::string_view tag) {
    const std::uint16_t count = u16(b, 4);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = 12 + 16 * i;
        if (entry + 16 > b.size()) break;
        if (b.substr(entry, 4) != tag) continue;
        Table t{u32(b, entry + 8), u32(b, entry + 12), true};
        // Compared by subtraction because offset + length can wrap in 32 bits: 0xFFFFFFF0 + 0x20
        // would come out as 0x10.
        if (t.offset > b.size() || t.length > b.size() - t.offset) return {};
        return t;
    }
    return {};
}

// The Unicode subtable: (3,10) or (0,4) in format 12, else (3,1) or (0,3) in format 4.
bool findCharacterMap(std::string_view b, const Table& cmap, Font& f) {
    const std::uint16_t count = u16(b, cmap.offset + 2);
    int best = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t rec = cmap.offset + 4 + 8 * i;
        if (rec + 8 > cmap.offset + cmap.length) break;
        const std::uint16_t platform = u16(b, rec), encoding = u16(b, rec + 2);
        const std::uint32_t sub = cmap.offset + u32(b, rec + 4);
        if (sub + 8 > cmap.offset + cmap.length) continue;
        const std::uint16_t format = u16(b, sub);
        const bool unicode = (platform == 3 && (encoding == 1 || encoding == 10)) || platform == 0;
        if (!unicode) continue;
        // Format 12 has a 32-bit length at byte 4; the others are read with a 16-bit length at
        // byte 2.
        std::uint32_t length = format == 12 ? u32(b, sub + 4) : u16(b, sub + 2);
        if (length > cmap.offset + cmap.length - sub) continue;
        const int rank = format == 12 ? 2 : format == 4 ? 1 : 0;
        // Format 12 (rank 2) displaces format 4 (rank 1), which cannot go beyond U+FFFF; other
        // formats have rank 0 and never win. The strict comparison keeps the first subtable of
        // equal rank.
        if (rank > best) {
            best = rank;
            f.cmapSubtable = sub;
            f.cmapFormat = format;
        }
    }
    return best > 0;
}

std::uint16_t glyphFromFormat4(std::string_view b, std::uint32_t sub, char32_t cp) {
    if (cp > 0xFFFF) return 0;
    const std::uint32_t length = u16(b, sub + 2);
    const std::uint32_t end = sub + length;
    // The font stores twice the number of segments.
    const std::uint16_t segments = u16(b, sub + 6) / 2;
    // Four parallel arrays of 16-bit items, with two unused bytes after the end codes. With 3
    // segments they begin at sub + 14, + 22, + 28 and + 34.
    const std::uint32_t ends = sub + 14, starts = ends + 2u * segments + 2, deltas = starts + 2u * segments,
                        ranges = deltas + 2u * segments;
    if (ranges + 2u * segments > end) return 0;
    // Segments are sorted by their end code: the first end at or above cp.
    std::uint32_t lo = 0, hi = segments;
    while (lo < hi) {
        const std::uint32_t mid = (lo + hi) / 2;
        if (u16(b, ends + 2 * mid) < cp) lo = mid + 1;
        else hi = mid;
    }
    if (lo >= segments) return 0;
    const std::uint16_t start = u16(b, starts + 2 * lo);
    if (cp < start) return 0;
    const std::uint16_t delta = u16(b, deltas + 2 * lo);
    const std::uint16_t rangeOffset = u16(b, ranges + 2 * lo);
    // The sum wraps at 65536 so that a delta can count downwards: code 65 with delta 65475 (-61)
    // gives 65540, which is glyph 4.
    if (rangeOffset == 0) return static_cast<std::uint16_t>((cp + delta) & 0xFFFF);
    // The range offset counts bytes from its own place in the array. An offset of 8 and a code 3
    // past the segment's start lead to 8 + 6 = 14 bytes after that place.
    const std::uint32_t at = ranges + 2 * lo + rangeOffset + 2 * (static_cast<std::uint32_t>(cp) - start);
    if (at + 2 > end) return 0;
    const std::uint16_t g = u16(b, at);
    // A stored 0 means no glyph and must stay 0; adding the delta would turn it into some other
    // glyph.
    return g == 0 ? 0 : static_cast<std::uint16_t>((g + delta) & 0xFFFF);
}

std::uint16_t glyphFromFormat12(std::string_view b, std::uint32_t sub, char32_t cp) {
    const std::uint32_t length = u32(b, sub + 4);
    const std::uint32_t groups = u32(b, sub + 12);
    // Groups of 12 bytes follow a 16-byte header. Dividing the length keeps a huge count from
    // overflowing a product; a length of 40 admits 2 groups.
    if (length < 16 || groups > (length - 16) / 12) return 0;
    std::uint32_t lo = 0, hi = groups;
    while (lo < hi) {
        const std::uint32_t mid = lo + (hi - lo) / 2;
        const std::size_t g = sub + 16 + 12ull * mid;
        // Searches by the last code of each group, which relies on the groups being sorted; the
        // first code is tested afterwards, since cp may fall in a gap.
        if (u32(b, g + 4) < cp) lo = mid + 1;
        else hi = mid;
    }
    if (lo >= groups) return 0;
    const std::size_t g = sub + 16 + 12ull * lo;
    const std::uint32_t first = u32(b, g);
    if (cp < first) return 0;
    const std::uint32_t glyph = u32(b, g + 8) + (static_cast<std::uint32_t>(cp) - first);
    // A glyph number that does not fit 16 bits becomes 0 instead of being cut to an unrelated
    // glyph.
    return glyph > 0xFFFF ? 0 : static_cast<std::uint16_t>(glyph);
}

// Where a glyph's outline lies in glyf: [from, to), empty for none.
std::pair<std::uint32_t, std::uint32_t> glyphRange(const Font& f, std::uint16_t glyph) {
    if (glyph >= f.glyphCount) return {0, 0};
    std::uint32_t from, to;
    if (f.longLoca) {
        from = u32(f.bytes, f.loca + 4u * glyph);
        // Entry glyph + 1 exists even for the last glyph, as parse requires glyphCount + 1
        // entries.
        to = u32(f.bytes, f.loca + 4u * glyph + 4);
    } else {
        // The short form stores half the offset: an entry of 150 means byte 300.
        from = 2u * u16(f.bytes, f.loca + 2u * glyph);
        to = 2u * u16(f.bytes, f.loca + 2u * glyph + 2);
    }
    if (from >= to || to > f.glyfLength) return {0, 0};
    return {from, to};
}

// The glyphs a composite glyph is made of.
void addComponents(const Font& f, std::string_view data, std::vector<bool>& wanted, std::vector<std::uint16_t>& todo) {
    constexpr std::uint16_t ARGS_ARE_WORDS = 0x0001, HAS_SCALE = 0x0008, MORE = 0x0020, HAS_XY_SCALE = 0x0040,
                            HAS_2X2 = 0x0080;
    // A negative contour count marks a composite; its component records start after the 10-byte
    // glyph header.
    if (data.size() < 10 || s16(data, 0) >= 0) return;
    std::size_t at = 10;
    for (;;) {
        if (at + 4 > data.size()) return;
        const std::uint16_t flags = u16(data, at), component = u16(data, at + 2);
        if (component < f.glyphCount && !wanted[component]) {
            wanted[component] = true;
            todo.push_back(component);
        }
        // Steps over the flags, the glyph number, two arguments and the optional scale. Flags
        // 0x0029 (words, scale, more) give 4 + 4 + 2 = 10 bytes.
        at += 4 + ((flags & ARGS_ARE_WORDS) ? 4 : 2);
        if (flags & HAS_SCALE) at += 2;
        else if (flags & HAS_XY_SCALE) at += 4;
        else if (flags & HAS_2X2) at += 8;
        if (!(flags & MORE)) return;
    }
}

// Adds big-endian 32-bit words modulo 2^32, taking missing tail bytes as 0, so padding does not
// alter the sum: 01 02 03 04 05 gives 0x01020304 + 0x05000000 = 0x06020304.
std::uint32_t checksum(std::string_view data) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < data.size(); i += 4) {
        std::uint32_t word = 0;
        for (std::size_t k = 0; k < 4; ++k)
            word = word << 8 | (i + k < data.size() ? static_cast<unsigned char>(data[i + k]) : 0u);
        sum += word;
    }
    return sum;
}

}  // namespace

std::optional<Font> parse(std::string bytes) {
    Font f;
    f.bytes = std::move(bytes);
    // The view must be taken after the move into f. Font itself keeps offsets and no views, so it
    // can be returned and copied.
    const std::string_view b = f.bytes;
    if (b.size() < 12) return std::nullopt;
    const std::uint32_t version = u32(b, 0);
    if (version != 0x00010000 && version != 0x74727565) return std::nullopt;   // 1.0 or 'true'
    const Table head = findTable(b, "head"), hhea = findTable(b, "hhea"), maxp = findTable(b, "maxp"),
                hmtx = findTable(b, "hmtx"), loca = findTable(b, "loca"), glyf = findTable(b, "glyf"),
                cmap = findTable(b, "cmap"), os2 = findTable(b, "OS/2");
    if (!head.found || head.length < 54 || !hhea.found || hhea.length < 36 || !maxp.found || maxp.length < 6 ||
        !hmtx.found || !loca.found || !glyf.found || !cmap.found || cmap.length < 4)
        return std::nullopt;
    f.unitsPerEm = u16(b, head.offset + 18);
    f.xMin = s16(b, head.offset + 36);
    f.yMin = s16(b, head.offset + 38);
    f.xMax = s16(b, head.offset + 40);
    f.yMax = s16(b, head.offset + 42);
    f.longLoca = s16(b, head.offset + 50) == 1;
    f.ascent = s16(b, hhea.offset + 4);
    f.descent = s16(b, hhea.offset + 6);
    f.longMetrics = u16(b, hhea.offset + 34);
    f.glyphCount = u16(b, maxp.offset + 4);
    // Cap height is in OS/2 from version 2 on; without it the ascent stands in.
    f.capHeight = (os2.found && os2.length >= 90 && u16(b, os2.offset) >= 2) ? s16(b, os2.offset + 88) : f.ascent;
    f.loca = loca.offset;
    f.glyf = glyf.offset;
    f.glyfLength = glyf.length;
    f.hmtx = hmtx.offset;
    // advanceOf falls back on entry longMetrics - 1, and hmtxNeeded subtracts longMetrics from
    // glyphCount, so neither 0 nor an excess can pass.
    if (f.unitsPerEm == 0 || f.glyphCount == 0 || f.longMetrics == 0 || f.longMetrics > f.glyphCount) return std::nullopt;
    // With 100 glyphs and 10 long metrics, a short loca needs 2 * 101 = 202 bytes and hmtx 40 +
    // 180 = 220.
    const std::uint64_t locaNeeded = (f.longLoca ? 4ull : 2ull) * (f.glyphCount + 1ull);
    const std::uint64_t hmtxNeeded = 4ull * f.longMetrics + 2ull * (f.glyphCount - f.longMetrics);
    if (loca.length < locaNeeded || hmtx.length < hmtxNeeded) return std::nullopt;
    if (!findCharacterMap(b, cmap, f)) return std::nullopt;
    return f;
}

std::uint16_t glyphOf(const Font& font, char32_t codePoint) {
    std::uint16_t g = 0;
    if (font.cmapFormat == 4) g = glyphFromFormat4(font.bytes, font.cmapSubtable, codePoint);
    else if (font.cmapFormat == 12) g = glyphFromFormat12(font.bytes, font.cmapSubtable, codePoint);
    // A map may name a glyph the font does not have: none.
    return g < font.glyphCount ? g : 0;
}

int advanceOf(const Font& font, std::uint16_t glyph) {
    // Glyphs after the long metrics share the last advance: with 10 long metrics, glyph 57 reads
    // entry 9.
    const std::uint16_t metric = glyph < font.longMetrics ? glyph : static_cast<std::uint16_t>(font.longMetrics - 1);
    return u16(font.bytes, font.hmtx + 4u * metric);
}

// The view points into font.bytes and lasts no longer than they do.
std::string_view glyphData(const Font& font, std::uint16_t glyph) {
    const auto [from, to] = glyphRange(font, glyph);
    return std::string_view(font.bytes).substr(font.glyf + from, to - from);
}

std::string subset(const Font& font, std::span<const std::uint16_t> glyphs) {
    const std::string_view b = font.bytes;
    std::vector<bool> wanted(font.glyphCount, false);
    std::vector<std::uint16_t> todo;
    auto want = [&](std::uint16_t g) {
        if (g < font.glyphCount && !wanted[g]) {
            wanted[g] = true;
            todo.push_back(g);
        }
    };
    want(0);
    for (std::uint16_t g : glyphs) want(g);
    while (!todo.empty()) {
        const std::uint16_t g = todo.back();
        todo.pop_back();
        addComponents(font, glyphData(font, g), wanted, todo);
    }

    // glyf and a long loca, every glyph kept 4-byte aligned.
    std::string glyf, loca;
    for (std::uint16_t g = 0; g < font.glyphCount; ++g) {
        // An unwanted glyph adds an offset but no bytes, so its entry equals the next one, which
        // reads as an empty outline. Glyph numbers stay the same, which lets cmap and hmtx be
        // copied unchanged.
        put32(loca, static_cast<std::uint32_t>(glyf.size()));
        if (!wanted[g]) continue;
        glyf += glyphData(font, g);
        while (glyf.size() % 4 != 0) glyf.push_back('\0');
    }
    put32(loca, static_cast<std::uint32_t>(glyf.size()));

    struct Out {
        std::string_view tag;
        std::string data;
    };
    std::vector<Out> tables;
    auto copy = [&](std::string_view tag) {
        const Table t = findTable(b, tag);
        if (t.found) tables.push_back({tag, std::string(b.substr(t.offset, t.length))});
    };
    copy("OS/2");
    copy("cmap");
    copy("cvt ");
    copy("fpgm");
    tables.push_back({"glyf", std::move(glyf)});
    copy("head");
    copy("hhea");
    copy("hmtx");
    tables.push_back({"loca", std::move(loca)});
    copy("maxp");
    {
        // Version 3: no glyph names.
        std::string post;
        const Table t = findTable(b, "post");
        if (t.found && t.length >= 32) post.assign(b.substr(t.offset, 32));
        else post.assign(32, '\0');
        set32(post, 0, 0x00030000);
        tables.push_back({"post", std::move(post)});
    }
    copy("prep");
    std::size_t headIndex = tables.size();
    for (std::size_t i = 0; i < tables.size(); ++i) {
        if (tables[i].tag == "head") {
            headIndex = i;
            set16(tables[i].data, 50, 1);   // the loca written is the long one
            // The adjustment must be 0 while the checksums are taken, both for head and for the
            // whole file.
            set32(tables[i].data, 8, 0);    // checkSumAdjustment, set below
        }
    }
    // The directory is ordered by tag; sorting moves head, so its index is looked up again.
    std::sort(tables.begin(), tables.end(), [](const Out& x, const Out& y) { return x.tag < y.tag; });
    for (std::size_t i = 0; i < tables.size(); ++i)
        if (tables[i].tag == "head") headIndex = i;

    const auto count = static_cast<std::uint16_t>(tables.size());
    // Largest power of two within count, for the directory's search fields: 10 tables give 8 and
    // 3, written as 128, 3 and 160 - 128 = 32.
    std::uint16_t power = 1, log2 = 0;
    while (power * 2 <= count) {
        power = static_cast<std::uint16_t>(power * 2);
        ++log2;
    }
    std::string out;
    put32(out, 0x00010000);
    put16(out, count);
    put16(out, power * 16u);
    put16(out, log2);
    put16(out, count * 16u - power * 16u);
    std::uint32_t offset = 12 + 16u * count;
    for (const Out& t : tables) {
        out += t.tag;
        put32(out, checksum(t.data));
        put32(out, offset);
        put32(out, static_cast<std::uint32_t>(t.data.size()));
        // The directory holds the true length, while the next offset counts the padding that the
        // data loop below adds; both must round alike.
        offset += static_cast<std::uint32_t>((t.data.size() + 3) / 4 * 4);
    }
    std::size_t headAt = 0;
    for (std::size_t i = 0; i < tables.size(); ++i) {
        if (i == headIndex) headAt = out.size();
        out += tables[i].data;
        while (out.size() % 4 != 0) out.push_back('\0');
    }
    // Brings the 32-bit sum of the finished file to 0xB1B0AFBA.
    if (headIndex < tables.size()) set32(out, headAt + 8, 0xB1B0AFBAu - checksum(out));
    return out;
}

}  // namespace truetype
