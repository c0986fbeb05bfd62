// The properties every reader keeps on any bytes.
#include "fuzz/properties.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "data/csv_codec.hpp"
#include "data/fic_codec.hpp"
#include "data/settings.hpp"
#include "data/sheet_codec.hpp"
#include "data/store.hpp"
#include "meeting/assent.hpp"
#include "meeting/attendance_list.hpp"
#include "meeting/attendance_list_file.hpp"
#include "meeting/closing_lists_file.hpp"
#include "meeting/decisions_file.hpp"
#include "meeting/postal_forms_file.hpp"
#include "meeting/proxy_holders_file.hpp"
#include "meeting/resolutions_file.hpp"
#include "platform/cp437.hpp"
#include "platform/escp.hpp"
#include "platform/file_lock.hpp"
#include "platform/graphics.hpp"
#include "platform/headless.hpp"
#include "platform/line_reader.hpp"
#include "platform/number_text.hpp"
#include "platform/truetype.hpp"
#include "printing/document_text.hpp"
#include "printing/mail_merge.hpp"
#include "printing/printer_output.hpp"
#include "printing/text_printout.hpp"
#include "texts/text_buffer.hpp"
#include "texts/text_file.hpp"

namespace fuzzcheck {

namespace {

using data::CoownershipStore;
using meeting::AttendanceRow;
using meeting::AttendanceRows;
using meeting::AttendanceState;

// --- no global changed ---------------------------------------------------------------

// The program's state a reader could reach by mistake.  Each check copies it
// before the reader runs and compares after, so a test program that changes
// it between two checks is no false alarm.
struct Region {
    // Completes the sentence "the reader changed ...", so it is written as a noun with its
    // article.
    const char* what;
    // The live object itself, not a copy and not owned: the regions are built once and read at
    // each check, so what they point at must live as long as the program.
    const unsigned char* at;
    std::size_t size;
};

// Takes the object's own bytes, not its value: that suits a type that holds everything inside
// itself. For a type that keeps its contents elsewhere, a change behind its pointer would go
// unseen, which is why the store's host path is compared apart. T is deduced through a reference,
// so an array gives its whole size and not that of a pointer.
template <typename T>
Region regionOf(const char* what, const T& object) {
    return {what, reinterpret_cast<const unsigned char*>(&object), sizeof object};
}

// The store up to its one text of the host's, which is compared by its value:
// its bytes are a pointer and a length, not the path.
Region storeRegion() {
    // The length is the offset of currentFileHostPath, so whatever is declared after that member
    // lies outside the region. A new member of the store belongs before it, or needs a comparison
    // of its own as the path has in GlobalsKept.
    const auto* start = reinterpret_cast<const unsigned char*>(&data::store);
    const auto* text = reinterpret_cast<const unsigned char*>(&data::store.currentFileHostPath);
    return {"the store", start, static_cast<std::size_t>(text - start)};
}

// Built on the first call and never changed after. The position of a region here is also the
// position of its copy in globalCopies, and that vector takes its size from this one: a further
// global to watch needs only a line here.
const std::vector<Region>& globalRegions() {
    static const std::vector<Region> regions = {
        storeRegion(),
        regionOf("the printer settings", data::printerSettings),
        regionOf("the rule set", data::ruleSet),
        regionOf("the attendance list", meeting::attendanceList),
        regionOf("the present count", meeting::presentCount),
        regionOf("the represented count", meeting::representedCount),
        regionOf("the postal count", meeting::postalCount),
        regionOf("the sender lines", data::senderLines),
        regionOf("the assent flags", meeting::assentFlag),
        regionOf("the editor's text", texts::editorText),
        regionOf("the editor's notes", texts::editorTextNotes),
        regionOf("the import line", texts::importLine),
        regionOf("the printed line count", printing::printedLineCount),
    };
    return regions;
}

// The copies of the last check; checks never run inside one another.
std::vector<std::vector<unsigned char>>& globalCopies() {
    // One buffer a region, sized at the first call. Being static, the buffers keep their memory
    // from check to check, and assign only overwrites them.
    static std::vector<std::vector<unsigned char>> copies(globalRegions().size());
    return copies;
}
std::string& hostPathCopy() {
    static std::string copy;
    return copy;
}

// Each check declares one of these as its first line and ends on changed(): the constructor copies
// the globals, the reader runs, changed() compares. The object holds nothing itself, the copies
// being static, so a second one alive at the same time would overwrite the first one's copies. A
// check that returns a finding of its own earlier never reaches the comparison.
class GlobalsKept {
public:
    GlobalsKept() {
        for (std::size_t i = 0; i < globalRegions().size(); ++i) {
            const Region& r = globalRegions()[i];
            globalCopies()[i].assign(r.at, r.at + r.size);
        }
        hostPathCopy() = data::store.currentFileHostPath;
    }
    // What the reader changed, if anything.
    std::string changed() const {
        // The first region that differs is named and the rest are not looked at. Nothing is put
        // back: the next GlobalsKept takes the globals as they then are for its starting point.
        for (std::size_t i = 0; i < globalRegions().size(); ++i) {
            const Region& r = globalRegions()[i];
            if (std::memcmp(r.at, globalCopies()[i].data(), r.size) != 0) return std::string("the reader changed ") + r.what;
        }
        if (data::store.currentFileHostPath != hostPathCopy()) return "the reader changed the store's file path";
        return {};
    }
};

// Cheap and deterministic: the choices a check makes from its input.
std::uint32_t hashBytes(std::string_view s) {
    // The 32-bit FNV-1a hash, which relies on unsigned arithmetic wrapping at 32 bits. The bytes
    // are taken as unsigned char, since a signed one above 127 would spread its sign over the
    // upper bits and give other hashes on other platforms. No bytes at all give the starting value
    // 2166136261, a valid seed like any other.
    std::uint32_t h = 2166136261u;
    for (unsigned char c : s) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

// One step of a linear congruential generator, wrapping at 32 bits; the caller's state moves on at
// each call. The low 8 bits are dropped because in such a generator they repeat after very few
// steps, and the callers take small remainders. From state 0 the state becomes 12345 and the
// result is 12345 >> 8 = 48.
std::uint32_t nextRandom(std::uint32_t& state) {
    state = state * 1103515245u + 12345u;
    return state >> 8;
}

// --- images of what a read gives, for comparisons ---------------------------------

struct Image {
    std::string out;
    // The length goes first so that two different sequences of texts cannot give one image: "AB"
    // then "C" is "2;AB1;C", while "A" then "BC" is "1;A2;BC". It also lets a text hold a ";"
    // without confusion.
    void text(std::string_view t) {
        number(static_cast<long long>(t.size()));
        out += t;
    }
    // The ";" after each number keeps neighbours apart: 1 then 23 is "1;23;" and 12 then 3 is
    // "12;3;".
    void number(long long v) {
        out += std::to_string(v);
        out += ';';
    }
};

// Writes out only what the counts say is in use. Two stores with the same co-ownership but
// different remains past their counts are therefore equal here, which is what the comparisons
// between a read over a full store and one over an empty store need.
std::string storeImage(const CoownershipStore& s) {
    Image im;
    im.text(s.coownershipName);
    im.text(s.coownershipAddress);
    im.text(s.coownershipPostalCode);
    im.text(s.coownershipCity);
    // The names start at key 2, as in the file's header: ficLayoutKept finds none for key 1
    // either. The quote-parts of a lot, below, start at 1.
    for (int k = 2; k <= data::KEY_COUNT; ++k) im.text(s.keyNames[static_cast<std::size_t>(k)]);
    im.number(s.lotCount);
    im.number(s.coownerCount);
    im.number(s.addressCount);
    im.number(s.correspondentCount);
    // The count is already in the image as it stands; the bound only keeps the loop inside the
    // table, so that a count gone wrong shows as a difference and not as a read past the end. The
    // three tables after this one are held in the same way.
    for (int i = 1; i <= std::min<int>(s.lotCount, data::MAX_LOTS); ++i) {
        const data::Lot& lot = s.lots[static_cast<std::size_t>(i)];
        im.text(lot.number);
        im.text(lot.building);
        for (int c = 1; c <= data::KEY_COUNT; ++c) im.number(lot.quoteParts[static_cast<std::size_t>(c)]);
        im.number(lot.owner);
    }
    for (int k = 1; k <= std::min<int>(s.coownerCount, data::MAX_COOWNERS); ++k) {
        const data::Coowner& c = s.coowners[static_cast<std::size_t>(k)];
        im.text(c.name);
        im.text(c.building);
        im.number(c.address);
        im.number(c.correspondent);
        // The sorting order is part of the image, so two reads that hold the same co-owners but
        // list them in another order are told apart.
        im.number(s.coownerOrder[static_cast<std::size_t>(k)]);
    }
    for (int a = 1; a <= std::min<int>(s.addressCount, data::MAX_ADDRESSES); ++a) {
        const data::PostalAddress& x = s.addresses[static_cast<std::size_t>(a)];
        im.text(x.line);
        im.text(x.city);
        im.number(x.postalCode);
    }
    for (int c = 1; c <= std::min<int>(s.correspondentCount, data::MAX_CORRESPONDENTS); ++c)
        im.text(s.correspondents[static_cast<std::size_t>(c)].name);
    return im.out;
}

// The side lines beside the store, entries from 1 to the count. The count is written as it is and
// clamped only for the loop, so a negative or too large one still shows in the image.
std::string sideImage(const data::FicSideLines& side) {
    Image im;
    im.text(side.headerLine);
    im.number(side.count);
    for (int i = 1; i <= std::clamp(side.count, 0, data::MAX_COOWNERS); ++i) {
        const data::FicSideEntry& e = side.entries[static_cast<std::size_t>(i)];
        im.text(e.name);
        im.text(e.identifier);
        im.text(e.secondLine);
    }
    return im.out;
}

// --- attendance lists ---------------------------------------------------------------

constexpr AttendanceRow JUNK_ROW{AttendanceState::Present, 9, 1234, 3, ShortText<meeting::HOLDER_NAME_MAX>("JUNK")};

// What parseAttendanceList promises of every row it did not take from the file.
std::string rowsReset(const CoownershipStore& coowners, const AttendanceRows& rows) {
    // Goes through the whole table, row 0 and the rows past the co-owners included. listReloads
    // and checkListOn fill the rows with JUNK_ROW before the parse, so a row the parser never
    // touched stops at the first test below for its carried votes.
    for (int p = 0; p <= data::MAX_COOWNERS; ++p) {
        const AttendanceRow& r = rows[static_cast<std::size_t>(p)];
        const bool listed = p >= 1 && p <= coowners.coownerCount;
        if (r.carriedVotes != 0) return "row " + std::to_string(p) + " keeps carried votes";
        if (meeting::holderRecorded(r) || r.holderRow != 0) return "row " + std::to_string(p) + " keeps a holder";
        // Holds for a refused list too: whatever rows were taken before the refusal, only a
        // present one may carry a proxy count.
        if (r.attendanceState != AttendanceState::Present && r.proxyCount != 0)
            return "row " + std::to_string(p) + " holds proxies without being present";
        // With 3 co-owners, row 0 and the rows from 4 up must be Absent with no proxies; rows 1 to
        // 3 may hold what the list gave them.
        if (!listed && (r.attendanceState != AttendanceState::Absent || r.proxyCount != 0))
            return "row " + std::to_string(p) + ", past the co-owners, is not reset";
    }
    return {};
}

// Compares the two things a list records for a row, its state and its number of proxies, over the
// listed rows only. The other fields and the other rows are the business of rowsReset.
std::string sameRows(const CoownershipStore& coowners, const AttendanceRows& a, const AttendanceRows& b) {
    for (int p = 1; p <= coowners.coownerCount; ++p) {
        const AttendanceRow& x = a[static_cast<std::size_t>(p)];
        const AttendanceRow& y = b[static_cast<std::size_t>(p)];
        if (x.attendanceState != y.attendanceState || x.proxyCount != y.proxyCount)
            return "row " + std::to_string(p) + " comes back otherwise";
    }
    return {};
}

// Three tables shared by all the checks, with no owner: listReloads and checkHoldersRead use 0 and
// 1, checkListOn and checkListRead use 2. A function that calls another must not keep anything in
// a table the other one fills. The index is taken as given and must be 0, 1 or 2.
AttendanceRows& rowsBuffer(int which) {
    static std::array<AttendanceRows, 3> buffers;
    return buffers[static_cast<std::size_t>(which)];
}

// The states a list may hold: postal votes exist under today's law only.
int stateCount(data::RuleSet rules) { return rules == data::RuleSet::CurrentLaw ? 4 : 3; }

// The lowest bit decides, so about half of the inputs go each way. The seed of empty bytes,
// 2166136261, is odd and gives CurrentLaw.
data::RuleSet rulesOf(std::uint32_t seed) {
    return seed & 1 ? data::RuleSet::CurrentLaw : data::RuleSet::ProgramRules;
}

// A list of any states and proxies (proxies on present rows only, as the
// screen keeps them), saved on these co-owners, reloads as it was under the
// rules it was made under.
std::string listReloads(const CoownershipStore& coowners, std::uint32_t seed) {
    // The rules are fixed before the seed is used for the rows, because they bound the states that
    // may be drawn. The seed is a copy, so the same co-owners and the same seed give the same list
    // again.
    const data::RuleSet rules = rulesOf(seed);
    AttendanceRows& rows = rowsBuffer(0);
    AttendanceRows& back = rowsBuffer(1);
    rows.fill(AttendanceRow{});
    for (int p = 1; p <= coowners.coownerCount; ++p) {
        AttendanceRow& r = rows[static_cast<std::size_t>(p)];
        // The states are taken as numbered from 0 without a gap, the fourth being the one that
        // only CurrentLaw knows. A draw of 7 gives state 3 among four, but state 1 among three.
        r.attendanceState = static_cast<AttendanceState>(nextRandom(seed) % static_cast<std::uint32_t>(stateCount(rules)));
        // Keeps the low 8 bits, so every count from 0 to 255 can come up, the whole range the
        // list's line allows: a draw of 300 is 44 proxies.
        if (r.attendanceState == AttendanceState::Present) r.proxyCount = static_cast<std::uint8_t>(nextRandom(seed));
    }
    const std::string written = meeting::formatAttendanceList(coowners, rows);
    // The target is soiled first, so that a row the parser leaves alone cannot pass for one it
    // read.
    back.fill(JUNK_ROW);
    const meeting::ListParse read = meeting::parseAttendanceList(written, coowners, back, rules);
    if (!read.concordant)
        return "a list saved on these co-owners is refused on reloading, at record " + std::to_string(read.recordsRead);
    if (std::string f = sameRows(coowners, rows, back); !f.empty()) return "a saved list reloads changed: " + f;
    if (std::string f = rowsReset(coowners, back); !f.empty()) return f;
    // Comparing the bytes as well as the rows catches a writer that depends on something sameRows
    // does not look at.
    if (meeting::formatAttendanceList(coowners, back) != written) return "a reloaded list writes other bytes";
    return {};
}

// --- side file and printouts -------------------------------------------------------

// The lines of a text file by the line reader every reader of the program uses.
std::vector<std::string_view> readerLines(std::string_view bytes) {
    // The lines are views into the bytes given, which must outlive them. A capacity of npos cuts
    // nothing, so the callers can apply the width of each field themselves.
    std::vector<std::string_view> lines;
    textlines::LineReader in(bytes);
    while (!in.atEnd()) lines.push_back(in.readLine(std::string_view::npos));
    return lines;
}

// The side file by the line reader: three lines an entry, the first entry of a name kept.
printing::SideFile referenceSideFile(std::string_view bytes) {
    const std::vector<std::string_view> lines = readerLines(bytes);
    printing::SideFile side;
    // A line past the end reads as an empty text, so a file that stops in the middle of an entry
    // still gives that entry. Four lines make two entries, the second with the fourth line for its
    // name and both its fields empty.
    auto at = [&lines](std::size_t i, std::size_t capacity) {
        return std::string(i < lines.size() ? lines[i].substr(0, capacity) : std::string_view());
    };
    // try_emplace does nothing when the name is already there: that is how the first entry of a
    // name wins over the later ones.
    for (std::size_t i = 0; i < lines.size(); i += 3)
        side.try_emplace(at(i, 255), printing::SideFileEntry{at(i + 1, 40), at(i + 2, 40)});
    return side;
}

// One direction is enough: with equal sizes and names that are unique in each map, every name of
// the first found in the second leaves no room for a name the second has alone.
bool sameSideFile(const printing::SideFile& a, const printing::SideFile& b) {
    if (a.size() != b.size()) return false;
    for (const auto& [name, entry] : a) {
        const auto it = b.find(name);
        if (it == b.end() || it->second.secondLine != entry.secondLine || it->second.identifier != entry.identifier)
            return false;
    }
    return true;
}

// The side file written at a read, read back by the mail-merge: each
// co-owner's lines 15 and 16 as the read found them.
std::string sideFileReadsBack(const data::FicSideLines& side) {
    // Goes through the writer and the reader that really hand this file to one another, the file
    // codec on one side and the mail-merge on the other. Each entry must be found under its name
    // with both its lines unchanged.
    const printing::SideFile read = printing::parseSideFile(data::formatSideFile(side));
    for (int i = 1; i <= side.count; ++i) {
        const data::FicSideEntry& e = side.entries[static_cast<std::size_t>(i)];
        const auto it = read.find(e.name.str());
        if (it == read.end() || it->second.secondLine != e.secondLine.view() || it->second.identifier != e.identifier.view())
            return "the side file of a read gives the mail-merge other lines for " + e.name.str();
    }
    // Catches what the loop cannot: a name in the file that no entry has. Two entries of one name
    // would also come out short here, since the map keeps one entry a name.
    if (read.size() != static_cast<std::size_t>(side.count)) return "the side file of a read names other co-owners";
    return {};
}

// One file line as printed: pieces of at most 80 characters, each cut at the
// last blank within 81 (that blank printed at neither end) or after 80 when
// there is none, which together are the line.
std::string wrappedAsPrinted(std::string_view line) {
    // Follows the pieces along the line with pos, the place where the next piece must begin. With
    // 80 columns, a line of 85 characters whose last blank is at index 78 gives a first piece of
    // 78 characters; the blank is skipped, pos becomes 79, and the last piece is the 6 characters
    // left.
    const std::vector<std::string_view> pieces = printing::wrapForPrinting(line);
    constexpr std::size_t WIDTH = printing::PAGE_WIDTH;
    std::size_t pos = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const std::string_view piece = pieces[i];
        if (piece.size() > WIDTH) return "a printed line longer than 80 characters";
        if (line.substr(pos, piece.size()) != piece) return "a printed piece is not the next part of its line";
        const std::string_view rest = line.substr(pos);
        pos += piece.size();
        // The last piece has no cut after it to judge; whether it reaches the end of the line is
        // settled after the loop.
        if (i + 1 == pieces.size()) break;
        // Besides refusing a needless cut, this test makes the next step possible: with more than
        // 80 characters left and a piece of at most 80, line[pos] is still inside the line.
        if (rest.size() <= WIDTH) return "a line that fits is cut";
        // One character more than the width, because a blank just after the 80th character is a
        // cut too: the piece is then a full 80 characters and the blank is dropped.
        const std::string_view window = rest.substr(0, WIDTH + 1);
        // A cut at a blank must have no later blank in the window, or the piece could have been
        // longer. A cut anywhere else is right only for a full piece with no blank to choose.
        if (line[pos] == ' ') {
            if (window.find(' ', piece.size() + 1) != std::string_view::npos) return "a line is not cut at its last blank";
            ++pos;
        } else if (piece.size() != WIDTH || window.find(' ') != std::string_view::npos) {
            return "a line with a blank to cut at is cut elsewhere";
        }
    }
    if (pos != line.size()) return "the printed pieces leave out part of the line";
    return {};
}

// --- the co-ownership file ---------------------------------------------------------------

struct FicRead {
    std::unique_ptr<CoownershipStore> store = std::make_unique<CoownershipStore>();
    std::unique_ptr<data::FicSideLines> side = std::make_unique<data::FicSideLines>();
    data::FicParseResult result;

    // Copies the store and the side lines of another read first, then parses over them: the parser
    // meets exactly what that read left, and the source stays as it was for the next use. Reading
    // the same bytes over a full store and over an empty one is how the checks find fields a
    // parser forgets to set.
    void read(const FicRead& from, std::string_view bytes, const data::FicLimits& limits = {}) {
        *store = *from.store;
        *side = *from.side;
        result = data::parseFic(bytes, *store, *side, limits);
    }
};

// A file of every kind of record, so that a store that held it has
// something left in every table for a careless read to keep.
std::string busyFile() {
    // Sixty lots for 16 co-owners. The owner is the lot's number modulo 17, so lots 17, 34 and 51
    // have none; several co-owners share each of the 6 addresses, and those of odd number share 5
    // correspondents. Every table thus has rows, and some have shared ones.
    std::string f;
    auto line = [&f](std::string_view s) {
        f += s;
        f += "\r\n";
    };
    for (std::string_view s : {"OTHER WRITER", "RESIDENCE DES AULNES", "12 RUE BASSE", "ORLEANS", "45000", "", "ASCENSEUR",
                               "CHAUFFAGE", "", "GARAGES", "EAU"})
        line(s);
    // The 11 lines above and these 8 empty ones make the 19 lines of the header.
    for (int i = 0; i < 8; ++i) line("");
    for (int i = 1; i <= 60; ++i) {
        const std::string n = std::to_string(i);
        line("A" + n);
        line("B" + std::to_string(i % 4));
        // The quote-parts differ from lot to lot and from key to key: lot 1 starts at 38 and lot 2
        // at 75, so a part kept from the wrong place shows.
        for (int c = 1; c <= data::KEY_COUNT; ++c) line(std::to_string(i * 37 + c));
        const int owner = i % 17;
        // A lot without an owner still has all its lines, with "0" where the postal code goes
        // because that line is read as a number.
        if (owner == 0) {
            line("");
            line("");
            line("");
            line("0");
            line("");
            line("");
            line("");
            line("");
        } else {
            line("PROPRIETAIRE " + std::to_string(owner));
            line(std::to_string(owner % 6) + " AVENUE DU PARC");
            line("TOURS");
            line(std::to_string(37000 + owner % 6));
            line("B" + std::to_string(owner % 3));
            line(owner % 2 ? "SYNDIC " + std::to_string(owner % 5) : "");
            line("ID" + n);
            line("BATIMENT " + n);
        }
        for (int r = 0; r < 4; ++r) line("");
    }
    return f;
}

// The store a good read gave, against the file's layout line by line: a
// header of 19 lines, then blocks of 20, each field cut to its capacity
// before its leading blanks go; a co-owner's first block fixes it.
std::string ficLayoutKept(std::string_view bytes, const CoownershipStore& s, const data::FicSideLines& side) {
    // Meant for a read that ended Ok; a failed one has no store to compare. The lines are split
    // whole and cut field by field, so that each capacity is written out here and not borrowed
    // from the codec.
    std::vector<std::string_view> lines;
    textlines::LineReader in(bytes);
    while (!in.atEnd()) lines.push_back(in.readLine(std::string_view::npos));
    auto field = [&lines](std::size_t i, std::size_t capacity) { return lines[i].substr(0, capacity); };
    // The order matters: at a capacity of 30, three blanks followed by 30 letters keep 27 letters,
    // because the cut comes before the blanks are taken off.
    auto stripped = [&](std::size_t i, std::size_t capacity) { return numtext::withoutLeadingBlanks(field(i, capacity)); };
    // Gives -1 for a line that holds no number, so a store that took some other value from such a
    // line fails the comparison.
    auto number = [&](std::size_t i) {
        std::int32_t v = 0;
        return textlines::parseNumber(field(i, textlines::DEFAULT_LINE_CHARS), v) ? v : -1;
    };
    // The lines are indexed without a bound test from here on, and the subtraction for the body
    // below is unsigned: both need the header to be whole.
    if (lines.size() < static_cast<std::size_t>(data::FIC_HEADER_LINES)) return "a file shorter than its header is read";
    // The writer's line is compared with its leading blanks, the four lines of the co-ownership
    // without theirs.
    if (side.headerLine != field(0, 30) || s.coownershipName != stripped(1, 30) || s.coownershipAddress != stripped(2, 30) ||
        s.coownershipCity != stripped(3, 30) || s.coownershipPostalCode != stripped(4, 5))
        return "the header is not read as its lines say";
    for (std::size_t k = 2; k <= static_cast<std::size_t>(data::KEY_COUNT); ++k) {
        // Key 2 is at index 6, the seventh line of the file. An empty name is stored as "*", so
        // that is what the store must show for it.
        const std::string_view name = stripped(4 + k, 15);
        if (s.keyNames[k] != (name.empty() ? std::string_view("*") : name)) return "a key name is not read as its line says";
    }
    // A file of 39 lines has a body of 20 and one lot. One of 40 lines still has one lot, and its
    // extra line must then be blank in its first 10 characters; with 41 lines the read had to be
    // refused.
    const std::size_t body = lines.size() - static_cast<std::size_t>(data::FIC_HEADER_LINES);
    const std::size_t blocks = body / data::FIC_LOT_BLOCK_LINES;
    if (static_cast<std::size_t>(s.lotCount) != blocks) return "the lots read are not the file's blocks";
    if (body % data::FIC_LOT_BLOCK_LINES > 1 ||
        (body % data::FIC_LOT_BLOCK_LINES == 1 && field(lines.size() - 1, 10).find_first_not_of(' ') != std::string_view::npos))
        return "a file with more than a blank line after its last block is read";
    // For each co-owner the lot that named him first, 0 while none has; the extra place is there
    // because co-owners count from 1.
    std::vector<int> firstLotOf(static_cast<std::size_t>(data::MAX_COOWNERS) + 1, 0);
    int sideEntry = 0;
    for (std::size_t i = 1; i <= blocks; ++i) {
        // Lot 1 starts at index 19 and lot 2 at index 39, just after the 20 lines of lot 1.
        const std::size_t at = data::FIC_HEADER_LINES + (i - 1) * data::FIC_LOT_BLOCK_LINES;
        const data::Lot& lot = s.lots[i];
        // The lot's number is cut twice, to 10 characters before its blanks go and to 5 after: six
        // blanks and "12345" leave "1234", the fifth digit being the eleventh character. The
        // building keeps its leading blanks.
        if (lot.number != numtext::withoutLeadingBlanks(field(at, 10)).substr(0, 5) || lot.building != field(at + 1, 3))
            return "lot " + std::to_string(i) + ": its number or building is not its lines'";
        for (std::size_t c = 1; c <= static_cast<std::size_t>(data::KEY_COUNT); ++c)
            if (lot.quoteParts[c] != number(at + 1 + c)) return "lot " + std::to_string(i) + ": a quote-part is not its line's";
        const std::string_view name = stripped(at + 8, 38);
        // Owner 0 and an empty name must go together, in both directions; only then may a lot
        // without a name be passed over.
        if (name.empty() != (lot.owner == 0)) return "lot " + std::to_string(i) + ": an owner without a name, or a name without one";
        if (name.empty()) continue;
        // Comes before the co-owner is looked up, since the number is used as an index just below.
        if (lot.owner < 1 || lot.owner > s.coownerCount) return "lot " + std::to_string(i) + ": an owner out of the table";
        const data::Coowner& owner = s.coowners[static_cast<std::size_t>(lot.owner)];
        if (owner.name != name) return "lot " + std::to_string(i) + ": its owner is another co-owner";
        int& first = firstLotOf[static_cast<std::size_t>(lot.owner)];
        // Later lots of the same co-owner may carry another address or correspondent in the file;
        // those lines have no effect on him, so they are not compared.
        if (first != 0) continue;
        first = static_cast<int>(i);
        const std::string_view line = stripped(at + 9, 50), city = stripped(at + 10, 30);
        const std::int32_t postal = number(at + 11);
        if (owner.building != stripped(at + 12, 3)) return "a co-owner's building is not its first block's";
        // No address means all three parts missing: an empty street, an empty city and a postal
        // code of 0. A postal code alone is enough for an address to be expected in the table.
        if (line.empty() && city.empty() && postal == 0) {
            if (owner.address != 0) return "a co-owner given no address has one";
        } else {
            if (owner.address < 1 || owner.address > s.addressCount) return "a co-owner's address is out of the table";
            // The content is compared and not the number in the table, because several co-owners
            // may point to one address.
            const data::PostalAddress& a = s.addresses[static_cast<std::size_t>(owner.address)];
            if (a.line != line || a.city != city || a.postalCode != postal) return "a co-owner's address is not its first block's";
        }
        const std::string_view correspondent = stripped(at + 13, 38);
        if (correspondent.empty() != (owner.correspondent == 0) ||
            (!correspondent.empty() &&
             s.correspondents[static_cast<std::size_t>(owner.correspondent)].name != correspondent))
            return "a co-owner's correspondent is not its first block's";
        // The side entries stand in the order in which the co-owners first appear in the file, not
        // in the sorted order, hence a counter that moves only on a first lot.
        const data::FicSideEntry& entry = side.entries[static_cast<std::size_t>(++sideEntry)];
        if (sideEntry > side.count || entry.name != name || entry.identifier != stripped(at + 14, 40) ||
            entry.secondLine != stripped(at + 15, 40))
            return "lines 15 and 16 of a co-owner's first block are not kept beside it";
    }
    // Each first lot has moved the counter by one, so equality with both counts means that no
    // co-owner was made up without a lot and no entry was left over.
    if (sideEntry != side.count || sideEntry != s.coownerCount) return "side lines of no co-owner, or a co-owner without";
    return {};
}

// The stores all the checks of this format share: one full, one emptied, and four that are
// overwritten at each use. busy and empty are only copied from once the constructor is done; a
// check that changed them would spoil the ones after it.
struct FicWork {
    FicRead busy, empty, a, b, again, limited;
    FicWork() {
        busy.read(empty, busyFile());
        // If the busy file itself were refused, every search for remains of an earlier read would
        // pass without proving a thing, so the program stops at once.
        if (busy.result.outcome != data::ReadOutcome::Ok || busy.store->coownerCount == 0) std::abort();
        data::resetToNoCoownership(*empty.store);
    }
};

FicWork& ficWork() {
    static FicWork work;
    return work;
}

// The same bytes are read over a full store and over an empty one, and everything after compares
// the results: first the outcomes, then what a failure leaves, then the layout, the writing and
// reading back, the limits, the side file, and last an attendance list made on these co-owners.
// Each step relies on the ones before it having passed.
std::string checkFicRead(std::string_view bytes) {
    FicWork& w = ficWork();
    w.a.read(w.busy, bytes);
    w.b.read(w.empty, bytes);
    const data::FicParseResult& r = w.b.result;
    if (w.a.result.outcome != r.outcome || w.a.result.errorCode != r.errorCode)
        return "the outcome depends on the file the store held before";
    // A DOS code goes with IoError and with no other outcome: a file with too many lots, for
    // example, must come with code 0.
    const bool damaged = r.outcome == data::ReadOutcome::IoError;
    if (damaged != (r.errorCode != 0)) return "an outcome and its DOS code disagree";
    if (damaged && r.errorCode != dosfs::DISK_READ_ERROR && r.errorCode != dosfs::INVALID_NUMERIC_FORMAT)
        return "a damaged file gives the DOS code " + std::to_string(r.errorCode);

    if (r.outcome != data::ReadOutcome::Ok) {
        // What the caller does with a failed read; nothing of the file may stay.
        data::resetToNoCoownership(*w.a.store);
        // The reset takes the store alone, so the side lines are emptied here. Their old entries
        // stay in the table, where a count of 0 hides them.
        w.a.side->count = 0;
        w.a.side->headerLine = data::FIC_HEADER_TEXT;
        // Compares both the image and the bytes that would be saved, so a remainder shows whether
        // it is in a field of the image or in something the writer uses.
        if (storeImage(*w.a.store) != storeImage(*w.empty.store) ||
            data::formatFic(*w.a.store, *w.a.side) != data::formatFic(*w.empty.store, *w.empty.side))
            return "a failed read leaves something once the store is emptied";
        return {};
    }
    if (storeImage(*w.a.store) != storeImage(*w.b.store) || sideImage(*w.a.side) != sideImage(*w.b.side))
        return "a read keeps something of the file the store held before";
    // Looking at one of the two stores is enough, since the line before has found their images
    // equal.
    if (std::string f = ficLayoutKept(bytes, *w.b.store, *w.b.side); !f.empty()) return f;

    const std::string written = data::formatFic(*w.b.store, *w.b.side);
    // Read back over the busy store rather than an empty one, so a field the writer left out would
    // come back with the busy file's value and not by luck with the right one.
    w.again.read(w.busy, written);
    if (w.again.result.outcome != data::ReadOutcome::Ok) return "a file the program wrote is refused on reading";
    if (storeImage(*w.again.store) != storeImage(*w.b.store)) return "a file read back from its writing is another store";
    if (sideImage(*w.again.side) != sideImage(*w.b.side)) return "the side lines change from one writing to the next";
    // Bytes are compared after the stores: a file that was read leniently may be written
    // differently from what came in, but from the first writing on nothing may move.
    if (data::formatFic(*w.again.store, *w.again.side) != written) return "the second writing differs from the first";
    if (data::formatSideFile(*w.again.side) != data::formatSideFile(*w.b.side)) return "the side file changes";

    // Limits: met exactly, the same read; one below a count, that count's outcome.
    const CoownershipStore& s = *w.b.store;
    // A limit is the largest number allowed, so limits equal to the counts must let the very same
    // read through, also where a count is 0.
    const data::FicLimits exact{s.lotCount, s.coownerCount, s.addressCount, s.correspondentCount};
    w.limited.read(w.empty, bytes, exact);
    if (w.limited.result.outcome != data::ReadOutcome::Ok || storeImage(*w.limited.store) != storeImage(s))
        return "limits equal to the file's counts refuse or change it";
    // A pointer to the member ties each limit to the outcome it must give, so one piece of code
    // tries whichever of the four is chosen.
    struct Tight { int data::FicLimits::*limit; data::ReadOutcome outcome; };
    constexpr Tight TIGHT[] = {
        {&data::FicLimits::lots, data::ReadOutcome::TooManyLots},
        {&data::FicLimits::coowners, data::ReadOutcome::TooManyCoowners},
        {&data::FicLimits::addresses, data::ReadOutcome::TooManyAddresses},
        {&data::FicLimits::correspondents, data::ReadOutcome::TooManyCorrespondents},
    };
    // One limit for each input, chosen by its length: 1001 bytes give 1001 % 4 = 1, the co-owners.
    // The other three limits stay exact, so only the lowered one can be the cause of a refusal.
    const Tight& t = TIGHT[bytes.size() % std::size(TIGHT)];
    data::FicLimits tight = exact;
    // A count of 0 has no limit below it that would mean anything, so the trial is left out.
    if (tight.*t.limit > 0) {
        --(tight.*t.limit);
        w.limited.read(w.empty, bytes, tight);
        if (w.limited.result.outcome != t.outcome) return "a limit one below the file's count gives another outcome";
    }

    if (std::string f = sideFileReadsBack(*w.b.side); !f.empty()) return f;
    // The hash of the file is the seed, so the same file tries the same list each time and a
    // finding can be repeated.
    return listReloads(s, hashBytes(bytes));
}

// --- attendance list -------------------------------------------------------------------

// A number line of the list worked out by the rule the file follows: the
// number alone on its line, blanks around it, '+' or '-' before its digits,
// at most 18 characters after the '+'.
bool listNumber(std::string_view line, std::int64_t low, std::int64_t high, std::int64_t& value) {
    // Only blanks are taken off; a tab counts as part of the text and fails as a character that is
    // no digit. This is stricter than referenceNumber, which takes the first word and lets
    // anything follow it.
    const std::size_t b = line.find_first_not_of(' ');
    if (b == std::string_view::npos) return false;
    std::string_view t = line.substr(b, line.find_last_not_of(' ') - b + 1);
    // The '+' goes before the length is measured and before the '-' is looked for: "+-5" is -5,
    // while "-+5" is refused because its '+' is then no digit. A '-' does count among the 18
    // characters.
    if (!t.empty() && t[0] == '+') t.remove_prefix(1);
    if (t.size() > 18) return false;
    const bool negative = !t.empty() && t[0] == '-';
    if (negative) t.remove_prefix(1);
    if (t.empty()) return false;
    long long v = 0;
    for (char c : t) {
        if (c < '0' || c > '9') return false;
        // Held at 2 to the 40th, far past 32 bits: all the ranges asked for here lie within 32
        // bits, so a longer number is still refused below, and the product never comes near
        // overflowing.
        v = std::min(v * 10 + (c - '0'), 1LL << 40);
    }
    if (negative) v = -v;
    // The bounds are included. The caller's value is written only after this test, so a refused
    // line leaves it as it was.
    if (v < low || v > high) return false;
    value = v;
    return true;
}

constexpr std::int64_t INT32_LOW = -2147483648LL, INT32_HIGH = 2147483647LL;

// Whether the list agrees with the co-owners it names (coownersNamedBy): every
// record whole, a name the store can hold, numbers in their ranges.
bool wellFormedList(std::string_view bytes, data::RuleSet rules) {
    // Worked out from the bytes alone, with no co-owner in sight. After one header line come
    // records of four lines: a name, the votes, the state, the number of proxies. A header with
    // nothing after it is a list of no record, and is well formed.
    textlines::LineReader in(bytes);
    in.readLine();
    int records = 0;
    while (!in.atEnd()) {
        // Counted before the record is read, so a list of exactly MAX_COOWNERS records passes and
        // the next record fails whatever it holds.
        if (++records > data::MAX_COOWNERS) return false;
        if (in.readLine(textlines::DEFAULT_LINE_CHARS).size() > 38) return false;
        std::int64_t v = 0;
        // The end is tested before each number line, so a record broken off in the middle is
        // refused as such.
        if (in.atEnd() || !listNumber(in.readLine(), INT32_LOW, INT32_HIGH, v)) return false;
        // The highest state depends on the rules: 3 is accepted under CurrentLaw and refused under
        // ProgramRules, where the states end at 2.
        if (in.atEnd() || !listNumber(in.readLine(), 0, stateCount(rules) - 1, v)) return false;
        if (in.atEnd() || !listNumber(in.readLine(), 0, 255, v)) return false;
    }
    return true;
}

// named is rebuilt for each input and none is left without co-owners. The names are views into the
// bytes of the current check and mean nothing once it is over; coownersNamedBy clears them before
// each use.
struct ListWork {
    std::unique_ptr<CoownershipStore> named = std::make_unique<CoownershipStore>();
    std::unique_ptr<CoownershipStore> none = std::make_unique<CoownershipStore>();
    std::vector<std::string_view> names;
    std::vector<std::int32_t> votes;
};

ListWork& listWork() {
    static ListWork work;
    return work;
}

// The co-owners a list names, in its order, each with the votes given
// beside it (0 when that line holds no number); stored backwards so that
// rows go through coownerOrder.
void coownersNamedBy(std::string_view bytes, ListWork& w) {
    // Builds the co-owners that would make the list agree if its form is right, so that
    // checkListRead can expect agreement exactly when wellFormedList says so. Without this, nearly
    // every input would be refused at its first name and the rest of the parser would hardly be
    // reached.
    w.names.clear();
    w.votes.clear();
    textlines::LineReader in(bytes);
    in.readLine();
    // Stops at the size of the table; a longer list is still refused by wellFormedList, which
    // counts for itself.
    while (!in.atEnd() && w.names.size() < static_cast<std::size_t>(data::MAX_COOWNERS)) {
        w.names.push_back(in.readLine(textlines::DEFAULT_LINE_CHARS));
        std::int64_t v = 0;
        if (!listNumber(in.readLine(), INT32_LOW, INT32_HIGH, v)) v = 0;
        w.votes.push_back(static_cast<std::int32_t>(v));
        // Passes over the state and the proxies of the record: they belong to the list and not to
        // the co-owner.
        in.readLine();
        in.readLine();
    }
    CoownershipStore& s = *w.named;
    const int n = static_cast<int>(w.names.size());
    s.coownerCount = static_cast<std::int16_t>(n);
    s.coownershipName = "LISTE";
    for (int p = 1; p <= n; ++p) {
        // With 3 names, row 1 is co-owner 3, row 2 is co-owner 2 and row 3 is co-owner 1. A parser
        // that took the row for the co-owner's number would then compare the wrong name.
        const auto k = static_cast<std::size_t>(n + 1 - p);
        s.coownerOrder[static_cast<std::size_t>(p)] = static_cast<std::int16_t>(k);
        s.coowners[k].name = w.names[static_cast<std::size_t>(p - 1)];
        s.coownerVotes[k] = w.votes[static_cast<std::size_t>(p - 1)];
    }
}

std::string checkListOn(std::string_view bytes, const CoownershipStore& coowners, data::RuleSet rules) {
    // The rows are filled with junk before each parse, here and again before the list is read
    // back.
    AttendanceRows& staged = rowsBuffer(2);
    staged.fill(JUNK_ROW);
    const meeting::ListParse read = meeting::parseAttendanceList(bytes, coowners, staged, rules);
    // Tested before the result is looked at, because a refused list must leave the rows in order
    // too.
    if (std::string f = rowsReset(coowners, staged); !f.empty()) return f;
    // One more than the co-owners is allowed: a list with a record too many may be refused after
    // that record has been counted.
    if (read.recordsRead < 0 || read.recordsRead > coowners.coownerCount + 1)
        return "the records read are out of range: " + std::to_string(read.recordsRead);
    if (!read.concordant) return {};
    if (read.recordsRead != coowners.coownerCount) return "a concordant list counts other records than rows";
    for (int p = 1; p <= coowners.coownerCount; ++p)
        if (static_cast<int>(staged[static_cast<std::size_t>(p)].attendanceState) >= stateCount(rules))
            return "a row takes a state its rules do not know";
    // A true copy, needed because the same table is filled with junk and used for the second read
    // below.
    const AttendanceRows loaded = staged;
    const std::string written = meeting::formatAttendanceList(coowners, loaded);
    staged.fill(JUNK_ROW);
    if (!meeting::parseAttendanceList(written, coowners, staged, rules).concordant) return "a list read and saved is refused";
    if (std::string f = sameRows(coowners, loaded, staged); !f.empty()) return "a list read and saved reloads changed: " + f;
    if (meeting::formatAttendanceList(coowners, staged) != written) return "the second writing of a list differs";
    return {};
}

std::string checkListRead(std::string_view bytes) {
    // The same bytes are tried against two sets of co-owners, the ones they name and none at all,
    // each under both rule sets. The answer is compared with wellFormedList, which never saw the
    // co-owners.
    ListWork& w = listWork();
    coownersNamedBy(bytes, w);
    for (data::RuleSet rules : {data::RuleSet::ProgramRules, data::RuleSet::CurrentLaw}) {
        const std::string under = rules == data::RuleSet::CurrentLaw ? "under today's law: " : "under the program's rules: ";
        if (std::string f = checkListOn(bytes, *w.named, rules); !f.empty()) return under + f;
        AttendanceRows& named = rowsBuffer(2);
        // Equality catches both mistakes at once, a good list refused and a bad one accepted. The
        // rows are only a place for the parser to write and are not looked at here.
        if (meeting::parseAttendanceList(bytes, *w.named, named, rules).concordant != wellFormedList(bytes, rules))
            return under + "a well-formed list is refused by the co-owners it names, or another one agrees";
        if (std::string f = checkListOn(bytes, *w.none, rules); !f.empty()) return under + "with no co-owner: " + f;
        // No co-owner: only a list of a header and nothing more agrees.
        textlines::LineReader in(bytes);
        // Once the header is passed, being at the end is the whole test: any record would name
        // someone who is not there.
        in.readLine();
        if (meeting::parseAttendanceList(bytes, *w.none, named, rules).concordant != in.atEnd())
            return under + "a list of records agrees with no co-owner, or a header alone does not";
    }
    return listReloads(*w.named, hashBytes(bytes));
}

// --- holders of the proxies ------------------------------------------------------------

constexpr int HOLDERS_ROWS = 12;
// In the order of the rows, since holderAllowed finds the name of row n at index n - 1. The names
// are all different, so a name points to one row only.
constexpr std::array<std::string_view, HOLDERS_ROWS> HOLDERS_NAMES = {
    "ALBERT", "BRUNO", "CESAR", "DENIS", "EMILE", "FELIX", "GASTON", "HENRI", "IRENE", "JULES", "KARINE", "LEON"};

const CoownershipStore& holdersCoowners() {
    // Filled once by the lambda and constant from then on; each row is the co-owner of the same
    // number. The proxy holders are thus checked on fixed co-owners, and only the states and the
    // file change with the input.
    static const std::unique_ptr<CoownershipStore> store = [] {
        auto s = std::make_unique<CoownershipStore>();
        s->coownerCount = HOLDERS_ROWS;
        for (int p = 1; p <= HOLDERS_ROWS; ++p) {
            s->coownerOrder[static_cast<std::size_t>(p)] = static_cast<std::int16_t>(p);
            s->coowners[static_cast<std::size_t>(p)].name = HOLDERS_NAMES[static_cast<std::size_t>(p - 1)];
            s->coownerVotes[static_cast<std::size_t>(p)] = 10 * p;
        }
        return s;
    }();
    return *store;
}

// Whether a row's holder is one a line of the file may give.
bool holderAllowed(const AttendanceRows& rows, int p) {
    // Three cases are right: no holder and row 0; a holder from outside, with row 0 and a name
    // that is not blank and not too long; or another co-owner of the list, who must be Present and
    // stand under his own name. The last two only on a Represented row.
    const AttendanceRow& r = rows[static_cast<std::size_t>(p)];
    if (!meeting::holderRecorded(r)) return r.holderRow == 0;
    if (p < 1 || p > HOLDERS_ROWS || r.attendanceState != AttendanceState::Represented) return false;
    const std::string_view name = r.holderName.view();
    // Applies to both kinds of holder. The cast matters where char is signed: there an accented
    // CP437 letter would be negative and pass for a control character.
    if (std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
        return false;
    if (r.holderRow == 0)
        return name.size() <= static_cast<std::size_t>(meeting::EXTERNAL_HOLDER_NAME_MAX) &&
               name.find_first_not_of(' ') != std::string_view::npos;
    return r.holderRow >= 1 && r.holderRow <= HOLDERS_ROWS && r.holderRow != p &&
           rows[static_cast<std::size_t>(r.holderRow)].attendanceState == AttendanceState::Present &&
           name == HOLDERS_NAMES[static_cast<std::size_t>(r.holderRow - 1)];
}

std::string sameHolders(const AttendanceRows& a, const AttendanceRows& b) {
    // The state, the proxies and the carried votes are compared as well as the holder: reading
    // holders may not alter anything else in a row, nor any row outside the list.
    for (int p = 0; p <= data::MAX_COOWNERS; ++p) {
        const AttendanceRow& x = a[static_cast<std::size_t>(p)];
        const AttendanceRow& y = b[static_cast<std::size_t>(p)];
        if (x.holderRow != y.holderRow || x.holderName.view() != y.holderName.view())
            return "row " + std::to_string(p) + " has another holder";
        if (x.attendanceState != y.attendanceState || x.proxyCount != y.proxyCount || x.carriedVotes != y.carriedVotes)
            return "row " + std::to_string(p) + " is no longer as it was";
    }
    return {};
}

std::string checkHoldersRead(std::string_view bytes) {
    const CoownershipStore& coowners = holdersCoowners();
    AttendanceRows& rows = rowsBuffer(0);
    AttendanceRows& again = rowsBuffer(1);
    rows.fill(AttendanceRow{});
    std::uint32_t seed = hashBytes(bytes);
    for (int p = 1; p <= HOLDERS_ROWS; ++p) {
        AttendanceRow& r = rows[static_cast<std::size_t>(p)];
        // All four states are drawn whatever the rules, so the file meets rows on which a holder
        // is allowed and rows on which none is.
        r.attendanceState = static_cast<AttendanceState>(nextRandom(seed) % 4);
        // A holder from before, which the read must not keep.
        r.holderRow = static_cast<std::int16_t>(nextRandom(seed) % (HOLDERS_ROWS + 1));
        r.holderName = "JUNK";
    }
    // Copied before the first read, so both reads start from the same states and the same junk
    // holders, and any difference comes from the reader.
    again = rows;
    const meeting::HoldersParse read = meeting::parseProxyHolders(bytes, coowners, rows);
    const meeting::HoldersParse second = meeting::parseProxyHolders(bytes, coowners, again);
    if (read.taken != second.taken || read.refused != second.refused) return "a second read counts otherwise";
    if (std::string f = sameHolders(rows, again); !f.empty()) return "a second read differs: " + f;

    // Every line that is not empty must end up either taken or refused; a line of blanks counts as
    // one. The reader's two numbers are compared with this sum below.
    int lines = 0, held = 0;
    for (const std::string_view line : readerLines(bytes)) lines += line.empty() ? 0 : 1;
    for (int p = 0; p <= data::MAX_COOWNERS; ++p) {
        if (!holderAllowed(rows, p)) return "row " + std::to_string(p) + " has a holder no line may give";
        held += meeting::holderRecorded(rows[static_cast<std::size_t>(p)]) ? 1 : 0;
    }
    // A second line for a row that already has its holder cannot be counted as taken, or the lines
    // taken would outnumber the rows that hold one.
    if (read.taken != held) return "the lines taken are not the holders recorded";
    if (read.taken < 0 || read.refused < 0 || read.taken + read.refused != lines)
        return "lines neither taken nor refused, or counted twice";

    const std::string written = meeting::formatProxyHolders(coowners, rows);
    // Reads into the table that still holds the holders of the second read; the parse has to
    // replace them, and the states it depends on are the same as for the first read.
    const meeting::HoldersParse back = meeting::parseProxyHolders(written, coowners, again);
    if (back.refused != 0) return "a line the program wrote is refused";
    if (back.taken != read.taken) return "the holders written read back as others";
    if (std::string f = sameHolders(rows, again); !f.empty()) return "the holders written read back changed: " + f;
    if (meeting::formatProxyHolders(coowners, again) != written) return "the second writing of the holders differs";
    return {};
}

// --- printer settings --------------------------------------------------------------------

bool samePrinter(const data::PrinterSettings& a, const data::PrinterSettings& b) {
    return a.setupString == b.setupString && a.linesPerPage == b.linesPerPage && a.paperMode == b.paperMode &&
           a.pdfOnly == b.pdfOnly;
}

bool printerInRange(const data::PrinterSettings& p) {
    // Asks the same range tests that the settings code offers, so a change of a range is followed
    // here without a second table of bounds.
    return data::setupStringInRange(p.setupString.view()) && data::linesPerPageInRange(p.linesPerPage) &&
           data::paperModeInRange(p.paperMode);
}

std::string checkSettingsOf(std::string_view bytes, data::SettingsFile kind) {
    using namespace std::string_view_literals;
    // Parses the file over two sets of settings that differ in every field. A field equal in both
    // results came from the file or from its default; a field that still differs was not taken,
    // and must then be its own base's in each. This tells what was read without working out the
    // file a second time.
    const bool general = kind == data::SettingsFile::General;
    // Each value here must differ from its partner in baseB, the three sender lines included. A
    // new setting given the same value in both would always look as if the file had set it.
    const data::Settings baseA{{"27,64"sv, 72, 1, true}, data::RuleSet::CurrentLaw, {"SYNDIC A"sv, "1 RUE HAUTE"sv, "45000 ORLEANS"sv}};
    const data::Settings baseB{{"27"sv, 24, 0, false}, data::RuleSet::ProgramRules, {"B"sv, ""sv, "B3"sv}};
    const data::SettingsParse a = data::parseSettings(bytes, baseA, kind);
    const data::SettingsParse b = data::parseSettings(bytes, baseB, kind);
    if (a.errorCode != b.errorCode || a.replacedOutOfRange != b.replacedOutOfRange)
        return "the outcome depends on the settings in force";
    if (a.errorCode != 0 && a.errorCode != dosfs::INVALID_NUMERIC_FORMAT)
        return "a settings file gives the DOS code " + std::to_string(a.errorCode);
    // A field taken from the file (or its default, for a value out of range)
    // is the same over either base; one not taken is its base's.
    const data::PrinterSettings& pa = a.settings.printer;
    const data::PrinterSettings& pb = b.settings.printer;
    // The setup string has no case of its own for not being taken: it must be the same over either
    // base, even when the file ends early or holds a damaged number.
    if (pa.setupString != pb.setupString) return "the setup string is not taken from the file";
    const bool linesTaken = pa.linesPerPage == pb.linesPerPage;
    const bool paperTaken = pa.paperMode == pb.paperMode;
    // The PDF-only printer comes with the paper: a file that gives one gives the other.
    const bool pdfTaken = pa.pdfOnly == pb.pdfOnly;
    if (pdfTaken != paperTaken) return "the PDF-only printer is not taken with the paper";
    const bool rulesTaken = a.settings.ruleSet == b.settings.ruleSet;
    bool sendersTaken = false;
    for (std::size_t i = 0; i < a.settings.senderLines.size(); ++i) {
        // Judged line by line, because a file may give some of the sender lines and leave the rest
        // as they are.
        const bool taken = a.settings.senderLines[i] == b.settings.senderLines[i];
        if (!taken && (a.settings.senderLines[i] != baseA.senderLines[i] || b.settings.senderLines[i] != baseB.senderLines[i]))
            return "a sender line is neither the file's nor the one in force";
        sendersTaken = sendersTaken || taken;
    }
    if ((!linesTaken && (pa.linesPerPage != baseA.printer.linesPerPage || pb.linesPerPage != baseB.printer.linesPerPage)) ||
        (!paperTaken && (pa.paperMode != baseA.printer.paperMode || pb.paperMode != baseB.printer.paperMode)) ||
        (!rulesTaken && (a.settings.ruleSet != baseA.ruleSet || b.settings.ruleSet != baseB.ruleSet)))
        return "a field is neither the file's nor the one in force";
    if (!printerInRange(pa) || !printerInRange(pb)) return "a printer setting out of its range is taken";
    // A printer file belongs to one co-ownership, so it may not touch the rule set or the sender
    // whatever lines follow its own.
    if (!general && (rulesTaken || sendersTaken)) return "a printer file sets the rule set or the sender";
    // The lines per page are not in this test: a file may give them rightly and be damaged further
    // on.
    if (a.errorCode != 0 && (paperTaken || rulesTaken || sendersTaken)) return "a line after a damaged number is taken";

    // What was read is saved later: it reads back as itself over other
    // settings.  Empty sender lines are left out of the file, so they read
    // back as empty over the empty lines of a start only.
    for (const data::SettingsParse* read : {&a, &b}) {
        const std::string written = data::formatSettings(read->settings, kind);
        // Read back over the other base, so a field missing from the written file would come back
        // with a value that differs.
        data::Settings other = read == &a ? baseB : baseA;
        other.senderLines = {};
        const data::SettingsParse back = data::parseSettings(written, other, kind);
        if (back.errorCode != 0 || back.replacedOutOfRange) return "settings the program wrote are refused on reading";
        if (!samePrinter(back.settings.printer, read->settings.printer)) return "saved printer settings read back otherwise";
        if (general && (back.settings.ruleSet != read->settings.ruleSet))
            return "a saved rule set reads back otherwise";
        if (general && back.settings.senderLines != read->settings.senderLines) return "saved sender lines read back otherwise";
        if (data::formatSettings(back.settings, kind) != written) return "the second writing of the settings differs";
    }
    return {};
}

// --- text files ----------------------------------------------------------------------------

texts::ParsedText& textBuffer(int which) {
    // Two buffers, made once and reused, which is why checkTextRead soils one before each read
    // into it. The index must be 0 or 1.
    static std::array<std::unique_ptr<texts::ParsedText>, 2> buffers = {std::make_unique<texts::ParsedText>(),
                                                                       std::make_unique<texts::ParsedText>()};
    return *buffers[static_cast<std::size_t>(which)];
}

// A buffer full of text and notes, as the previous use of it may have left.
void soil(texts::ParsedText& t) {
    // Every line, every continuation mark and all three notes are set, so a parser that leaves any
    // of them alone is found out by its X or by a note that ought to be false.
    for (auto& line : t.text.lines) line.fill('X');
    t.text.continues.fill(true);
    t.notes = {true, true, true};
}

bool sameText(const texts::EditorText& a, const texts::EditorText& b) {
    // The lines count from 1; what stands at index 0 of the two tables is not compared.
    for (int line = 1; line <= texts::EDITOR_LINE_COUNT; ++line) {
        const auto l = static_cast<std::size_t>(line);
        if (a.lines[l] != b.lines[l] || a.continues[l] != b.continues[l]) return false;
    }
    return true;
}

// The file lines of CP437 bytes by the reader's rule, apart from it: CR LF,
// LF and CR each end one, Ctrl-Z ends the bytes, a last line end opens no line.
std::vector<std::string> cp437FileLines(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find('\x1A'));
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n') {
            // The character that marks the end of a line in the buffer cannot also stand for
            // itself, so a file that holds it is expected to show a blank there.
            lines.back() += c == texts::LINE_END_MARK ? ' ' : c;
            continue;
        }
        // Passes over the LF of a CR LF, so the pair ends one line and not two.
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        // Opens a line only if bytes follow: "A", CR LF, "B", CR LF gives two lines, not three,
        // while an empty line in the middle is kept.
        if (i + 1 < bytes.size()) lines.emplace_back();
    }
    // For a line of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
    // whole line goes.
    for (std::string& l : lines) l.erase(l.find_last_not_of(' ') + 1);
    return lines;
}

// The paragraphs of the buffer: lines joined while they continue, each up to its mark.
std::vector<std::string> bufferParagraphs(const texts::EditorText& text) {
    std::vector<std::string> paragraphs;
    std::string current;
    // Several buffer lines make one file line as long as they are marked as continuing. Whatever a
    // last line marked so had gathered would be lost, but checkTextRead has excluded that case
    // before it calls this, for a text that was not cut.
    for (int line = 1; line <= texts::lastNonBlankLine(text); ++line) {
        current += texts::lineText(text, line);
        if (text.continues[static_cast<std::size_t>(line)]) continue;
        paragraphs.push_back(current.substr(0, current.rfind(texts::LINE_END_MARK)));
        current.clear();
    }
    return paragraphs;
}

// Reads the bytes into a soiled buffer, looks at the buffer's own rules, reads them again to see
// that nothing depends on the old contents, compares with the lines worked out apart, then writes
// and reads back. Some comparisons are left out for a text that was cut or was UTF-8, where they
// would not hold.
std::string checkTextRead(std::string_view bytes) {
    texts::ParsedText& first = textBuffer(0);
    texts::ParsedText& second = textBuffer(1);
    soil(first);
    texts::parseText(bytes, first.text, first.notes);
    // The buffer's last line stays free after any read, a cut one included.
    if (!texts::isBlankLine(first.text, texts::EDITOR_LINE_COUNT) || first.text.continues[texts::EDITOR_LINE_COUNT])
        return "a read fills the buffer's last line";
    // Each CP437 byte has its place in the buffer as it is, so only a conversion from UTF-8 can
    // meet a character without one.
    if (first.notes.unmapped && !first.notes.fromUtf8) return "characters without CP437 form in a file that is not UTF-8";
    const int last = texts::lastNonBlankLine(first.text);
    for (int line = last; line < texts::EDITOR_LINE_COUNT && !first.notes.cut; ++line)
        if (first.text.continues[static_cast<std::size_t>(line)]) return "the last line of a text read continues on nothing";
    soil(second);
    texts::parseText(bytes, second.text, second.notes);
    if (!sameText(first.text, second.text)) return "a read depends on what the buffer held";
    // cp437FileLines knows nothing of UTF-8 and nothing of the size of the buffer, so it can be
    // compared only with a file that was read as CP437 and fitted whole.
    if (!first.notes.fromUtf8 && !first.notes.cut && bufferParagraphs(first.text) != cp437FileLines(bytes))
        return "the lines of the buffer are not the lines of the file";

    const std::string written = texts::formatText(first.text);
    if (written.find('\x1A') != std::string::npos) return "a text is written with a Ctrl-Z, which ends its file";
    soil(second);
    texts::parseText(written, second.text, second.notes);
    // Bytes that happen to be UTF-8 are read as such: the note tells it.
    if (second.notes.fromUtf8) return {};
    // A text that was cut the first time is held only to the last test, that a second writing
    // gives the same bytes.
    if (!first.notes.cut && (!sameText(first.text, second.text) || second.notes.cut || second.notes.unmapped))
        return "a text read back from its writing has other lines";
    if (texts::formatText(second.text) != written) return "the second writing of a text differs from the first";
    return {};
}

// --- closing lists -----------------------------------------------------------------------

bool sameList(const meeting::AbsenteeList& a, const meeting::AbsenteeList& b) {
    return a.name == b.name && a.address == b.address && a.city == b.city && a.postalCode == b.postalCode &&
           a.day == b.day && a.month == b.month && a.year == b.year && a.absentees == b.absentees;
}

// ".ACC" worked out apart from its codec: lines ended by CR LF (a last one
// may have none), ten of head: "COPROPRIETE", the name, address, city and
// postal code, an empty line, "En date du :" and the date as dd/mm/yyyy with
// each number right-aligned in blanks, an empty line, the title, an empty
// line; then one absentee a line.  clean: the very bytes the program writes
// for what it holds (every line ended, the date's numbers without zeros in
// front).
struct AccModel {
    // Two answers that are kept apart: valid says that the reader must accept the bytes, clean
    // that it must also write them back unchanged.
    bool valid = false;
    bool clean = false;
    // Views into the bytes given to accModel, ten lines of head first and the absentees from index
    // 10 on.
    std::vector<std::string_view> lines;
    int day = 0, month = 0, year = 0;
};

// A right-aligned number: blanks, then digits; clean when no zero leads.
bool alignedNumber(std::string_view field, int& value, bool& clean) {
    // In a field of two, " 5" gives 5 and "05" gives 5 as well, but the second clears clean, since
    // the program writes a blank there. A single 0 is clean. The flag is only ever cleared, so one
    // flag serves the three numbers of a date.
    std::size_t i = 0;
    while (i < field.size() && field[i] == ' ') ++i;
    // A field of blanks only is no number, and more than 9 digits might not fit an int.
    if (i == field.size() || field.size() - i > 9) return false;
    value = 0;
    for (std::size_t k = i; k < field.size(); ++k) {
        if (field[k] < '0' || field[k] > '9') return false;
        value = value * 10 + (field[k] - '0');
    }
    if (field[i] == '0' && i + 1 < field.size()) clean = false;
    return true;
}

AccModel accModel(std::string_view bytes) {
    AccModel m;
    std::size_t pos = 0;
    // Only CR LF ends a line; a lone CR or LF stays inside it. A file that ends with CR LF does
    // not get an empty line after it, which would count as an absentee without a name.
    while (pos < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", pos);
        m.lines.push_back(bytes.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos));
        if (end == std::string_view::npos) break;
        pos = end + 2;
    }
    const auto& l = m.lines;
    // The number of lines is tested first because the fixed lines are read by index after it.
    // Returned from here, the model is neither valid nor clean.
    if (l.size() < 10 || l[0] != "COPROPRIETE" || !l[5].empty() || !l[7].empty() ||
        l[8] != "Liste des ABSENTS et des OPPOSANTS" || !l[9].empty())
        return m;
    const std::string_view label = "En date du :";
    // Without the label the date is left empty and fails on its length below.
    const std::string_view date = l[6].substr(0, label.size()) == label ? l[6].substr(label.size()) : std::string_view();
    // Set before the numbers are read, since alignedNumber can only clear it.
    m.clean = bytes.ends_with("\r\n");
    // The length comes first so that the places of the two slashes exist. The numbers are not held
    // against a calendar: 45 in the place of the month is still the right layout.
    m.valid = date.size() == 10 && date[2] == '/' && date[5] == '/' && alignedNumber(date.substr(0, 2), m.day, m.clean) &&
              alignedNumber(date.substr(3, 2), m.month, m.clean) && alignedNumber(date.substr(6, 4), m.year, m.clean);
    return m;
}

std::string againstAccModel(std::string_view bytes, const std::optional<meeting::AbsenteeList>& read) {
    // Whether the list is read at all must agree with the model both ways; only then are the
    // fields compared line by line.
    const AccModel m = accModel(bytes);
    if (m.valid != read.has_value()) return m.valid ? "a list of the right layout is refused" : "a list of another layout is read";
    if (!read) return {};
    const meeting::AbsenteeList& r = *read;
    if (r.name != m.lines[1] || r.address != m.lines[2] || r.city != m.lines[3])
        return "the co-ownership's name, address or city is not its line";
    if (r.postalCode != m.lines[4]) return "the postal code is not its line";
    if (r.day != m.day || r.month != m.month || r.year != m.year) return "the date is not the one written";
    if (r.absentees.size() != m.lines.size() - 10) return "the absentees are not the lines after the head";
    for (std::size_t i = 0; i < r.absentees.size(); ++i)
        if (r.absentees[i] != m.lines[10 + i]) return "an absentee is not his line";
    // A file with "05" for a day, or without its last line end, is read but would be written
    // otherwise, so only clean bytes are expected back as they came.
    if (m.clean && meeting::formatAbsenteeList(r) != bytes) return "a list as the program writes it is not written back byte for byte";
    return {};
}

bool sameRecord(const meeting::NotificationRecord& a, const meeting::NotificationRecord& b) {
    return a.nameLength == b.nameLength && a.storedName == b.storedName && a.flagCount == b.flagCount &&
           a.flags == b.flags;
}

// --- scripts -----------------------------------------------------------------------------

std::size_t scriptLineCount(std::string_view text) {
    // Two lines with or without a line feed after the second count as 2, and an empty script as 0.
    std::size_t n = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    if (!text.empty() && text.back() != '\n') ++n;
    return n;
}

bool isActionLine(std::string_view line) {
    // A script line does something when its first character other than a blank or a tab is there
    // and is not '#'.
    const std::size_t first = line.find_first_not_of(" \t");
    return first != std::string_view::npos && line[first] != '#';
}

std::string actionInRange(const headless::Action& a) {
    using headless::KEEP;
    using headless::Op;
    // Ends with a message when no case returned: an action whose kind is none of those listed was
    // never set by the parser.
    switch (a.op) {
    case Op::Mouse:
        // KEEP is accepted in place of either coordinate or of the button; otherwise the point
        // must lie on the screen and the button be 0 or 1.
        if ((a.x != KEEP && (a.x < 0 || a.x >= gfx::SCREEN_W)) || (a.y != KEEP && (a.y < 0 || a.y >= gfx::SCREEN_H)) ||
            (a.buttons != KEEP && a.buttons != 0 && a.buttons != 1))
            return "a mouse action out of the screen";
        return {};
    case Op::Wait: return a.count < 0 ? "a negative wait" : "";
    case Op::Date:
        // A range for each number, not a calendar: day 31 passes for every month.
        if (a.year < 1980 || a.year > 2099 || a.month < 1 || a.month > 12 || a.day < 1 || a.day > 31 || a.hour < 0 ||
            a.hour > 23 || a.minute < 0 || a.minute > 59)
            return "a date out of range";
        return {};
    // A name with a '/' would be a path into another folder, so it is refused along with an empty
    // one.
    case Op::Shot: return a.name.empty() || a.name.find('/') != std::string::npos ? "a shot name that is no file name" : "";
    case Op::Key:
        if (a.key.ch == 0 && a.key.scan == 0) return "a key that is no key";
        return {};
    case Op::Caps:
    case Op::PrinterStatus: return {};
    }
    return "an action of no known kind";
}

// --- printer bytes -----------------------------------------------------------------------

constexpr int PITCHES[] = {18, 21, 24, 30, 36};

std::string checkSheets(const escp::Document& doc) {
    // A job always gives at least one sheet, even when it prints nothing; that one may be blank,
    // but no blank sheet may stand among several.
    if (doc.sheets.empty()) return "a job without a sheet";
    for (const escp::Sheet& sheet : doc.sheets) {
        if (sheet.runs.empty() && doc.sheets.size() > 1) return "a blank sheet among printed ones";
        for (const escp::TextRun& r : sheet.runs) {
            if (r.text.empty() || r.text.front() == ' ' || r.text.back() == ' ') return "a run that starts or ends blank";
            // The advance is in the units in which 36 is 10 characters to the inch, so 360 units
            // make an inch: 30 is 12 characters to the inch, 24 is 15 and 18 is 20.
            if (std::find(std::begin(PITCHES), std::end(PITCHES), r.advance) == std::end(PITCHES))
                return "a run at a pitch we never print: " + std::to_string(r.advance);
            if (r.x < 0 || r.x >= escp::CARRIAGE_WIDTH) return "a run off the carriage at " + std::to_string(r.x);
            if (r.line < 0 || r.y < 0 || r.height < 0) return "a run above its sheet";
        }
    }
    return {};
}

// Plain text made of the bytes: letters, blanks, an accented letter and CR LF.
std::string plainTextOf(std::string_view bytes) {
    // Each byte is turned into harmless text by its remainder modulo 8, with no control code but
    // CR LF, so plainTextDump can say exactly what must be printed. "A" is 65, remainder 1, and
    // gives a blank; "C" is 67, remainder 3, and gives the letter at 67 % 26 = 15, a "p".
    std::string text;
    for (unsigned char b : bytes) {
        switch (b % 8) {
        case 0: text += "\r\n"; break;
        case 1: text += ' '; break;
        case 2: text += '\x82'; break;
        default: text += static_cast<char>('a' + b % 26); break;
        }
    }
    return text;
}

// What plain text prints as, worked out apart from the interpreter: rows of
// at most 136 characters at 10 cpi (a longer row goes on the next line), 66
// lines to the 11-inch form, blanks at row ends and empty rows at sheet ends
// dropped, sheets without text left out.
std::string plainTextDump(std::string_view text) {
    constexpr std::size_t COLUMNS = escp::CARRIAGE_WIDTH / 36;
    constexpr std::size_t FORM_LINES = 66;
    std::vector<std::vector<std::string>> sheets(1);
    std::string row;
    // Opens the next sheet as soon as the 66th row is in. If the text ends there, that sheet holds
    // no text and is left out further down.
    auto endRow = [&] {
        sheets.back().push_back(row);
        row.clear();
        if (sheets.back().size() == FORM_LINES) sheets.emplace_back();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') continue;
        if (text[i] == '\n') {
            endRow();
            continue;
        }
        // The row is broken when a 137th character comes, not when the 136th is placed: a row of
        // exactly 136 followed by CR LF therefore ends once, with no empty row after it.
        if (row.size() == COLUMNS) endRow();
        row += text[i];
    }
    // The last row has no line end of its own and is added here, even if empty; the trimming below
    // removes it then.
    sheets.back().push_back(row);
    std::string dump;
    for (auto& rows : sheets) {
        for (std::string& r : rows) r.erase(r.find_last_not_of(' ') + 1);
        while (!rows.empty() && rows.back().empty()) rows.pop_back();
        // A sheet without text disappears wherever it stands, in the middle of the job too.
        if (rows.empty()) continue;
        for (const std::string& r : rows) dump += cp437::toUtf8(r) + "\n";
        dump += '\f';
    }
    // A job that prints nothing is still one sheet, which a dump shows as a form feed alone.
    return dump.empty() ? "\f" : dump;
}

// --- lines -------------------------------------------------------------------------------

// The number a line holds by the reader's rule, worked out another way: its
// first word, one '+' allowed before an optional '-', digits only, within 32 bits.
bool referenceNumber(std::string_view line, std::int32_t& value) {
    // "12 34" gives 12, since the first word decides and the rest of the line is ignored. Blanks
    // and tabs both end a word here.
    std::size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::size_t end = i;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
    std::string_view word = line.substr(i, end - i);
    if (!word.empty() && word[0] == '+') word.remove_prefix(1);
    bool negative = false;
    if (!word.empty() && word[0] == '-') {
        negative = true;
        word.remove_prefix(1);
    }
    if (word.empty()) return false;
    long long v = 0;
    for (char c : word) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
        // Stops a long row of digits before it can overflow 64 bits, yet lets 2147483648 through,
        // because with a '-' before it that is the lowest 32-bit number. Without the sign it is
        // refused after the loop.
        if (v > 2147483648LL) return false;
    }
    if (negative) v = -v;
    if (v > 2147483647LL || v < -2147483648LL) return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

// --- the spreadsheet import --------------------------------------------------------------

struct SheetRead {
    std::unique_ptr<CoownershipStore> store = std::make_unique<CoownershipStore>();
    std::unique_ptr<data::FicSideLines> side = std::make_unique<data::FicSideLines>();
    data::SheetResult result;

    // Starts from a copy of a store read from a co-ownership file, full or empty, in the same way
    // as FicRead::read, so that the import too can be caught keeping something.
    void read(const FicRead& from, std::string_view bytes) {
        *store = *from.store;
        *side = *from.side;
        result = data::parseSheet(bytes, *store, *side);
    }
};

bool sameMessages(const std::vector<data::SheetMessage>& a, const std::vector<data::SheetMessage>& b) {
    // With both ends given, std::equal finds lists of different lengths unequal and never reads
    // past the shorter one.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const data::SheetMessage& x, const data::SheetMessage& y) {
        return x.line == y.line && x.problem == y.problem && x.column == y.column && x.otherLine == y.otherLine;
    });
}

std::string messagesInPlace(const std::vector<data::SheetMessage>& list, std::string_view bytes) {
    const int lines = static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
    int previous = 0;
    for (const data::SheetMessage& m : list) {
        if (m.line < 0 || m.line > lines) return "a message names a line past the file";
        // Several messages may name the same line; going back is what is refused.
        if (m.line < previous) return "the messages are not in the file's order";
        // A second line, when there is one, must come before the message's own: the row met later
        // is the one reported.
        if (m.otherLine != 0 && (m.otherLine < 1 || m.otherLine >= m.line)) return "a message names an earlier row after it";
        previous = m.line;
    }
    return {};
}

// Has its own full and empty stores beside those of ficWork, and a place to read the saved
// co-ownership file. As there, busy and empty only serve to be copied from.
struct SheetWork {
    FicRead busy, empty, fic;
    SheetRead a, b, again;
    SheetWork() {
        FicRead none;
        busy.read(none, busyFile());
        // A busy store that could not be read would make the comparisons with it worthless, so the
        // program stops here.
        if (busy.result.outcome != data::ReadOutcome::Ok) std::abort();
        data::resetToNoCoownership(*empty.store);
    }
};

SheetWork& sheetWork() {
    static SheetWork work;
    return work;
}

std::string checkSheetRead(std::string_view bytes) {
    SheetWork& w = sheetWork();
    w.a.read(w.busy, bytes);
    w.b.read(w.empty, bytes);
    const data::SheetResult& r = w.b.result;
    // The messages must be the same whatever store was read over, for a sheet refused as for one
    // accepted. This covers the encoding and the separator that were recognised as well.
    if (!sameMessages(w.a.result.errors, r.errors) || !sameMessages(w.a.result.notes, r.notes) ||
        w.a.result.errorsLeftOut != r.errorsLeftOut || w.a.result.encoding != r.encoding ||
        w.a.result.separator != r.separator)
        return "the messages depend on the store read over";
    if (std::string f = messagesInPlace(r.errors, bytes); !f.empty()) return f;
    if (std::string f = messagesInPlace(r.notes, bytes); !f.empty()) return f;
    for (const data::SheetMessage& m : r.errors)
        if (data::sheetMessageText(m, r).empty()) return "an error without a text";
    // A refused sheet promises nothing of the store, so only its messages have been looked at.
    if (!r.accepted()) return {};
    if (storeImage(*w.a.store) != storeImage(*w.b.store) || sideImage(*w.a.side) != sideImage(*w.b.side))
        return "a sheet read keeps something of the store it was read over";
    const CoownershipStore& s = *w.b.store;
    // What an accepted sheet must give at least: one lot, a side entry for each co-owner, and
    // totals that data::figuresFit accepts.
    if (s.lotCount < 1 || s.coownerCount != w.b.side->count || !data::figuresFit(s))
        return "a sheet taken holds no lot, side lines of no co-owner or totals past 32 bits";

    const std::string written = data::formatSheet(s, *w.b.side);
    w.again.read(w.busy, written);
    if (!w.again.result.accepted()) return "a sheet the program wrote is refused on reading";
    // Notes are looked at besides errors: a sheet of the program's own must not even need a
    // remark.
    if (!w.again.result.notes.empty()) return "a sheet the program wrote is read with a note";
    if (storeImage(*w.again.store) != storeImage(s)) return "a sheet read back from its writing is another store";
    if (sideImage(*w.again.side) != sideImage(*w.b.side)) return "the side lines change through the sheet";
    if (data::formatSheet(*w.again.store, *w.again.side) != written) return "the second writing of a sheet differs";

    // An imported sheet is later saved in the co-ownership format, whose fields have fixed widths.
    // Reading that file back shows that the import let nothing in that the format would cut or
    // refuse.
    const std::string fic = data::formatFic(s, *w.b.side);
    w.fic.read(w.busy, fic);
    if (w.fic.result.outcome != data::ReadOutcome::Ok || storeImage(*w.fic.store) != storeImage(s) ||
        sideImage(*w.fic.side) != sideImage(*w.b.side))
        return "the file saved of a sheet reads back as another co-ownership";
    return {};
}

}  // namespace

// --- the checks ------------------------------------------------------------------------

std::string checkFic(std::string_view bytes) {
    // Must be the first line of each check, before any reader runs, and changed() the last. A
    // finding about the contents is returned before one about the globals.
    const GlobalsKept globals;
    if (std::string f = checkFicRead(bytes); !f.empty()) return f;
    return globals.changed();
}

std::string checkAttendanceList(std::string_view bytes) {
    const GlobalsKept globals;
    if (std::string f = checkListRead(bytes); !f.empty()) return f;
    return globals.changed();
}

std::string checkProxyHolders(std::string_view bytes) {
    const GlobalsKept globals;
    if (std::string f = checkHoldersRead(bytes); !f.empty()) return f;
    return globals.changed();
}

std::string checkSettings(std::string_view bytes) {
    const GlobalsKept globals;
    // The same bytes are tried as a printer file and as a general one, and the finding says which
    // kind it was.
    for (data::SettingsFile kind : {data::SettingsFile::Printer, data::SettingsFile::General})
        if (std::string f = checkSettingsOf(bytes, kind); !f.empty())
            return (kind == data::SettingsFile::General ? "general: " : "printer: ") + f;
    return globals.changed();
}

std::string checkText(std::string_view bytes) {
    const GlobalsKept globals;
    if (std::string f = checkTextRead(bytes); !f.empty()) return f;
    return globals.changed();
}

std::string checkAbsenteeList(std::string_view bytes) {
    const GlobalsKept globals;
    // The model is asked first, so a list accepted or refused wrongly is reported as that and not
    // as a writing that does not come back.
    const std::optional<meeting::AbsenteeList> read = meeting::parseAbsenteeList(bytes);
    if (std::string f = againstAccModel(bytes, read); !f.empty()) return f;
    if (read) {
        const std::string written = meeting::formatAbsenteeList(*read);
        const std::optional<meeting::AbsenteeList> back = meeting::parseAbsenteeList(written);
        if (!back) return "a list the program wrote is refused on reading";
        if (!sameList(*read, *back)) return "a list read back from its writing is another list";
        if (meeting::formatAbsenteeList(*back) != written) return "the second writing of a list differs";
    }
    return globals.changed();
}

std::string checkNotificationRecord(std::string_view bytes) {
    const GlobalsKept globals;
    const meeting::ParsedRecord read = meeting::parseNotificationRecord(bytes);
    // The rule of the layout, apart from the codec: a length byte of 0..30,
    // then at most one flag a co-owner, each 0 or 1.
    const std::string_view flagBytes = bytes.size() >= 30 ? bytes.substr(30) : std::string_view();
    // The sizes are written out rather than taken from the codec, so a constant changed there by
    // mistake shows here. Thirty bytes are a record with no flag, 730 one with 700 flags, and 731
    // are too many. The length is tested before the first byte is read.
    const bool fits = bytes.size() >= 30 && static_cast<unsigned char>(bytes[0]) <= 30 && flagBytes.size() <= 700 &&
                      std::all_of(flagBytes.begin(), flagBytes.end(), [](char c) { return c == 0 || c == 1; });
    if (fits != (read.problem == meeting::RecordProblem::None))
        return fits ? "a record of the right layout is refused" : "a record of another layout is accepted";
    if (read.problem != meeting::RecordProblem::None) {
        // A refused record must come back as a fresh one, so a caller that overlooked the problem
        // would still find none of the file in it.
        if (!sameRecord(read.record, meeting::NotificationRecord{})) return "a refused record carries part of the file";
        return globals.changed();
    }
    const meeting::NotificationRecord& r = read.record;
    if (r.nameLength > meeting::NDA_NAME_MAX || r.flagCount < 0 || r.flagCount > data::MAX_COOWNERS)
        return "an accepted record out of range";
    // Each flag is 0 or 1, the byte of the file at its place.
    for (int k = 1; k <= r.flagCount; ++k) {
        const std::uint8_t flag = r.flags[static_cast<std::size_t>(k)];
        if (flag > 1) return "an accepted record holds a flag other than 0 or 1";
        // Flags count from 1 while bytes count from 0: flag 1 is the byte just after the name
        // field, at index 30.
        if (flag != static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(meeting::NDA_NAME_FIELD + k - 1)]))
            return "a flag is not the byte of its co-owner";
    }
    if (static_cast<std::size_t>(meeting::NDA_NAME_FIELD + r.flagCount) != bytes.size())
        return "the flags are not the bytes after the name field";
    const std::string written = meeting::formatNotificationRecord(r);
    const meeting::ParsedRecord back = meeting::parseNotificationRecord(written);
    if (back.problem != meeting::RecordProblem::None) return "a record the program wrote is refused on reading";
    if (!sameRecord(back.record, r)) return "a record read back from its writing is another record";
    if (meeting::formatNotificationRecord(back.record) != written) return "the second writing of a record differs";
    // Zeros after the name are what the program writes: such a file comes back byte for byte.
    const std::size_t nameEnd = 1 + std::min<std::size_t>(r.nameLength, meeting::NDA_NAME_STORED);
    const std::string_view padding = bytes.substr(nameEnd, meeting::NDA_NAME_FIELD - nameEnd);
    // Bytes other than zero behind the name are accepted on reading but not kept, so the same
    // bytes are expected back only when there are none.
    if (std::all_of(padding.begin(), padding.end(), [](char c) { return c == 0; }) && written != bytes)
        return "a record with a clean name field is written back otherwise";
    // A name longer than the stored part is left out of this test, because the record then no
    // longer holds the whole of it to compare.
    if (!meeting::recordBelongsTo(r, r.storedName.view(), r.flagCount) && r.nameLength <= meeting::NDA_NAME_STORED)
        return "a record does not belong to the co-ownership it names";
    return globals.changed();
}

namespace {

// The lock record's layout apart from its codec: "TALMEDOR", a machine and a
// user of 1 to 32 characters (longer lines cut), a process id of 1 to
// 2147483647 alone on its line (blanks around it), the time as
// "dd/mm/yyyy hh:mm" from 1980 on; lines by the line reader's rule.
struct LockModel {
    bool valid = false;
    bool canonical = false;   // as the program writes it
    // Already cut to 32 characters, as the reader must give them.
    std::string host, user;
    long pid = 0;
};

LockModel lockModel(std::string_view bytes) {
    LockModel m;
    // The lines are read in the order of the record: mark, machine, process, user, time. The three
    // texts get a capacity of 1000, so a machine or a user longer than 32 characters is seen at
    // its length and can be told from one that fits.
    textlines::LineReader lines(bytes);
    const std::string_view mark = lines.readLine();
    const std::string_view host = lines.readLine(1000), pidLine = lines.readLine(), user = lines.readLine(1000),
                           when = lines.readLine(1000);
    std::int32_t pid = 0;
    if (mark != "TALMEDOR" || host.empty() || user.empty() || !referenceNumber(pidLine, pid) || pid <= 0) return m;
    // Reads n characters from a place in the time without looking at the length, so it may be
    // called only after the test for 16 characters, as the condition below does. The bounds are
    // included.
    auto digits = [&](std::size_t at, std::size_t n, int lowest, int highest) {
        int v = 0;
        for (std::size_t i = at; i < at + n; ++i) {
            if (when[i] < '0' || when[i] > '9') return false;
            v = v * 10 + (when[i] - '0');
        }
        return v >= lowest && v <= highest;
    };
    if (when.size() != 16 || when[2] != '/' || when[5] != '/' || when[10] != ' ' || when[13] != ':' ||
        !digits(0, 2, 1, 31) || !digits(3, 2, 1, 12) || !digits(6, 4, 1980, 9999) || !digits(11, 2, 0, 23) ||
        !digits(14, 2, 0, 59))
        return m;
    m.valid = true;
    m.host = std::string(host.substr(0, 32));
    m.user = std::string(user.substr(0, 32));
    m.pid = pid;
    // Builds the record again from its parts: an id written as "007" or with blanks around it
    // gives 7 and is valid, but the text differs from the bytes, so the record is not canonical.
    // Bytes after the last line have the same effect.
    const std::string written = std::string(mark) + "\r\n" + std::string(host) + "\r\n" + std::to_string(pid) + "\r\n" +
                                std::string(user) + "\r\n" + std::string(when) + "\r\n";
    m.canonical = written == bytes && host.size() <= 32 && user.size() <= 32;
    return m;
}

}  // namespace

std::string checkLockRecord(std::string_view bytes) {
    const GlobalsKept globals;
    const std::optional<filelock::LockRecord> read = filelock::parseLockRecord(bytes);
    const LockModel m = lockModel(bytes);
    // Both directions again: the reader accepts exactly what the model calls valid.
    if (m.valid != read.has_value()) return m.valid ? "a lock record of the right layout is refused" : "a lock record of another layout is read";
    if (read) {
        const filelock::LockRecord& r = *read;
        if (r.host.view() != m.host || r.user.view() != m.user || r.pid != m.pid) return "a field is not its line";
        if (r.year < 1980 || r.month < 1 || r.month > 12 || r.day < 1 || r.day > 31 || r.hour > 23 || r.minute > 59)
            return "an accepted record's time is out of range";
        const std::string written = filelock::formatLockRecord(r);
        const std::optional<filelock::LockRecord> back = filelock::parseLockRecord(written);
        if (!back) return "a lock record the program wrote is refused on reading";
        if (!(*back == r)) return "a lock record read back from its writing is another record";
        if (filelock::formatLockRecord(*back) != written) return "the second writing of a lock record differs";
        // Only a canonical record must come back unchanged; another valid one is merely required
        // to settle after its first writing.
        if (m.canonical && written != bytes) return "a lock record as the program writes it is not written back byte for byte";
    }
    return globals.changed();
}

std::string checkScript(std::string_view bytes) {
    const GlobalsKept globals;
    headless::Script script;
    headless::ParseError error;
    const bool parsed = headless::parseScript(bytes, script, error);
    // Counted apart from the parser, and used to bound the line numbers of the actions and of the
    // error before they serve as indices.
    const std::size_t lines = scriptLineCount(bytes);
    if (parsed) {
        if (script.lines.size() != lines) return "a parsed script keeps another number of lines";
        for (const headless::Action& a : script.actions) {
            if (a.line < 1 || static_cast<std::size_t>(a.line) > lines) return "an action from no line of the script";
            if (!isActionLine(script.lines[static_cast<std::size_t>(a.line - 1)]))
                return "an action from a blank or comment line";
            if (std::string f = actionInRange(a); !f.empty()) return f;
        }
    } else {
        if (error.line < 1 || static_cast<std::size_t>(error.line) > lines)
            return "an error at line " + std::to_string(error.line) + " of a script of " + std::to_string(lines);
        if (static_cast<std::size_t>(error.line) != script.lines.size()) return "an error that is not at the line read last";
        if (error.message.empty()) return "an error without a message";
        if (!isActionLine(script.lines[static_cast<std::size_t>(error.line - 1)]))
            return "an error on a blank or comment line";
    }
    headless::Script again;
    headless::ParseError againError;
    // The second parse goes into fresh objects; the error is compared only when there was one.
    if (headless::parseScript(bytes, again, againError) != parsed || again.actions.size() != script.actions.size() ||
        (!parsed && (againError.line != error.line || againError.message != error.message)))
        return "a second parse of the same script differs";
    return globals.changed();
}

// Marks a job could give: a form after every third line end, a document
// after every seventh (by the bytes alone, so inside commands too).
escp::Marks marksOf(std::string_view bytes) {
    // A mark is the place just after a line feed. In a text of 21 line feeds there are 7 forms and
    // 3 documents, and the last line feed gives both at the same place.
    escp::Marks marks;
    int lineEnds = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\n') continue;
        ++lineEnds;
        if (lineEnds % 3 == 0) marks.forms.push_back(i + 1);
        if (lineEnds % 7 == 0) marks.parts.push_back(i + 1);
    }
    return marks;
}

// A text's lines that hold something, in order, whatever the sheets.
std::string filledLines(const std::string& dump) {
    // Cuts at line feeds and form feeds alike and drops what is empty, so two dumps that differ
    // only in where the sheets end become equal: "A", an empty line, "B" and a form feed leave "A"
    // and "B".
    std::string out;
    std::size_t from = 0;
    for (std::size_t end; (end = dump.find_first_of("\n\f", from)) != std::string::npos; from = end + 1)
        if (end > from) out += dump.substr(from, end - from) + "\n";
    return out;
}

// With marks: sheets that hold their text, runs of the forms there are,
// documents in their order; plain text marked at its line ends reads the
// same lines, only the sheets they fall on moved.
std::string checkMarkedSheets(std::string_view bytes, const std::string& plain) {
    // The marks are taken from the bytes themselves; for the plain text below they are made anew,
    // since its line ends are elsewhere.
    const escp::Marks marks = marksOf(bytes);
    const escp::Document doc = escp::interpret(bytes, marks);
    if (std::string f = checkSheets(doc); !f.empty()) return "marked: " + f;
    int part = 0;
    for (const escp::Sheet& sheet : doc.sheets) {
        // The number of marks is itself a valid document number, as the marks divide the job into
        // one part more than there are of them. Sheets may stay in a document or go forward, never
        // back.
        if (sheet.part < part || sheet.part > static_cast<int>(marks.parts.size())) return "a sheet of no document in order";
        part = sheet.part;
        for (const escp::TextRun& r : sheet.runs)
            if (r.form < -1 || r.form >= static_cast<int>(marks.forms.size()) || r.formLine < 0)
                return "a run of a form there is not";
    }
    if (escp::textDump(escp::interpret(bytes, marks)) != escp::textDump(doc)) return "a marked job dumps other text the second time";
    // Marks may start a new sheet in the middle of the text, so the dumps cannot be compared as
    // they are; only the lines with something on them must be the same and in the same order.
    const escp::Marks plainMarks = marksOf(plain);
    if (filledLines(escp::textDump(escp::interpret(plain, plainMarks))) != filledLines(plainTextDump(plain)))
        return "marked plain text reads other lines";
    return {};
}

std::string checkPrinterBytes(std::string_view bytes) {
    const GlobalsKept globals;
    // Two ways to look at the same bytes: as printer commands, where only general rules can be
    // asked of the sheets, and turned into plain text, where the exact result is known.
    const escp::Document doc = escp::interpret(bytes);
    if (std::string f = checkSheets(doc); !f.empty()) return f;
    const std::string dump = escp::textDump(doc);
    if (escp::textDump(escp::interpret(bytes)) != dump) return "a second interpretation dumps other text";
    // At most 4096 bytes are turned into text, which bounds the work for a long input.
    const std::string plain = plainTextOf(bytes.substr(0, 4096));
    if (escp::textDump(escp::interpret(plain)) != plainTextDump(plain)) return "plain text prints otherwise than laid out";
    if (std::string f = checkMarkedSheets(bytes, plain); !f.empty()) return f;
    return globals.changed();
}

std::string checkLines(std::string_view bytes) {
    const GlobalsKept globals;
    const std::string_view data = bytes.substr(0, bytes.find(textlines::END_OF_FILE_MARK));
    // Between 1 and 97, by the length of the input: 200 bytes give 1 + 200 % 97 = 7. It is never
    // 0, so a cut line always shows its first character.
    const std::size_t capacity = 1 + bytes.size() % 97;
    // Three readers go over the same bytes in step, one line a turn: whole lines, cut lines, and
    // numbers. A reader that treated the rest of a cut line as a new line would fall out of step.
    textlines::LineReader whole(bytes), cut(bytes), numbers(bytes);
    std::size_t pos = 0;
    while (!whole.atEnd()) {
        const std::string_view line = whole.readLine(std::string_view::npos);
        if (cut.atEnd()) return "a reader with a smaller capacity ends sooner";
        if (cut.readLine(capacity) != line.substr(0, capacity)) return "a cut line is not the start of the whole one";
        if (line.find('\n') != std::string_view::npos) return "a line holds a line feed";
        // Compares addresses, not contents: the line must be a view into the bytes at the expected
        // place, neither a copy nor a like text found elsewhere.
        if (line.data() != data.data() + pos) return "a line is not where the previous one ended";
        pos += line.size();
        if (pos < data.size()) {
            // CR LF and a lone LF end a line; a lone CR does not, so it stays inside its line.
            if (data[pos] == '\r' && pos + 1 < data.size() && data[pos + 1] == '\n') pos += 2;
            else if (data[pos] == '\n') pos += 1;
            else return "a line ends on no line end";
        }
        std::int32_t value = 0, expected = 0;
        const dosfs::DosError code = numbers.readNumber(value);
        // The number reader sees no more than the default width of a line, so the line is cut to
        // that before the expected number is worked out. A line that is no number must leave 0.
        const bool isNumber = referenceNumber(line.substr(0, textlines::DEFAULT_LINE_CHARS), expected);
        if (code != (isNumber ? dosfs::OK : dosfs::INVALID_NUMERIC_FORMAT) || value != (isNumber ? expected : 0))
            return "a number line reads otherwise than its first word says";
    }
    if (pos != data.size()) return "the lines do not cover the bytes up to Ctrl-Z";
    // All three must be done together, however narrow the cut and whatever the lines held.
    if (!cut.atEnd() || !numbers.atEnd()) return "readers of one text end at different lines";
    // Starts at 7 so that the 0 expected after a read past the end is seen to have been written.
    std::int32_t value = 7;
    if (numbers.readNumber(value) != dosfs::DISK_READ_ERROR || value != 0) return "a number read past the end";
    return globals.changed();
}

std::string checkSideFile(std::string_view bytes) {
    const GlobalsKept globals;
    if (!sameSideFile(printing::parseSideFile(bytes), referenceSideFile(bytes)))
        return "the side file reads otherwise than its lines say";
    return globals.changed();
}

std::string checkPrintout(std::string_view bytes) {
    const GlobalsKept globals;
    // The printout finds its end and its lines with functions of its own; they must agree with the
    // line reader line by line and in number.
    const std::string_view text = printing::beforeFileEnd(bytes);
    const std::vector<std::string_view> expected = readerLines(bytes);
    std::size_t pos = 0, n = 0;
    while (pos < text.size()) {
        const std::string_view line = printing::nextLine(text, pos);
        // The test on n also ends the loop if nextLine were ever to stop moving forward, since the
        // lines expected would run out.
        if (n >= expected.size() || line != expected[n]) return "a printout reads its lines otherwise than the line reader";
        ++n;
        if (std::string f = wrappedAsPrinted(line); !f.empty()) return f;
    }
    if (n != expected.size()) return "a printout ends before the line reader";
    return globals.changed();
}

std::string checkCsv(std::string_view bytes) {
    const GlobalsKept globals;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        // Each record is read twice from the same place, to see that the result depends on nothing
        // but the bytes and the position.
        const data::CsvRecord read = data::parseCsvRecord(bytes, pos);
        const data::CsvRecord again = data::parseCsvRecord(bytes, pos);
        if (again.cells != read.cells || again.next != read.next || again.problem != read.problem)
            return "a record reads otherwise the second time";
        if (read.next > bytes.size()) return "a record ends past the bytes";
        if (read.problem != data::CsvProblem::None) {
            if (!read.cells.empty()) return "a refused record carries cells";
            if (read.next < pos) return "a fault is placed before its record";
            // A refused record gives no place from which the next one could be read, so the walk
            // ends there; the globals are still compared.
            break;
        }
        // The position must move at each record, or this loop would never end; so would that of
        // any caller that goes on from next.
        if (read.next <= pos) return "a record read takes no byte";
        if (read.cells.empty()) return "a record without a cell";
        const std::string written = data::formatCsvRow(read.cells);
        // The row is read alone from its start, so its end must be the end of what was written.
        const data::CsvRecord back = data::parseCsvRecord(written);
        if (back.problem != data::CsvProblem::None) return "a row the program wrote is refused on reading";
        if (back.cells != read.cells) return "a row read back from its writing holds other cells";
        if (back.next != written.size()) return "a row written does not end where its reading ends";
        if (data::formatCsvRow(back.cells) != written) return "the second writing of a row differs";
        pos = read.next;
    }
    return globals.changed();
}

namespace {

// The line numbers a read refuses: increasing, each a line of the bytes.
template <typename Refused>
std::string refusedInOrder(const std::vector<Refused>& refused, std::string_view bytes) {
    // Counts the lines by reading them; their contents do not matter here.
    textlines::LineReader in(bytes);
    int lines = 0;
    while (!in.atEnd()) {
        in.readLine(1u << 20);
        ++lines;
    }
    int last = 0;
    for (const Refused& r : refused) {
        // With last starting at 0, this refuses a line number of 0 as well, and the same line
        // reported twice.
        if (r.line <= last) return "refused lines out of order";
        if (r.line > lines) return "a refused line past the last";
        last = r.line;
    }
    return {};
}

// Co-owners in a store of the check's own: three names, one with a ";".
const CoownershipStore& listedCoowners() {
    static const std::unique_ptr<CoownershipStore> store = [] {
        auto s = std::make_unique<CoownershipStore>();
        s->coownerCount = 3;
        s->coowners[1].name = "MARTIN";
        s->coowners[2].name = "BERNARD";
        s->coowners[3].name = "DURAND;FILS";
        // Row 1 is co-owner 2, row 2 is co-owner 3 and row 3 is co-owner 1, so a codec that
        // confuses the row with the co-owner's number gives another name.
        s->coownerOrder[1] = 2;
        s->coownerOrder[2] = 3;
        s->coownerOrder[3] = 1;
        return s;
    }();
    return *store;
}

}  // namespace

std::string checkResolutions(std::string_view bytes) {
    const GlobalsKept globals;
    // The files are compared through what the program writes for them, which spares a comparison
    // field by field; the refused lines are compared by their number.
    const meeting::ResolutionsParse read = meeting::parseResolutions(bytes);
    const meeting::ResolutionsParse again = meeting::parseResolutions(bytes);
    const std::string written = meeting::formatResolutions(read.file);
    if (meeting::formatResolutions(again.file) != written || again.refused.size() != read.refused.size())
        return "the resolutions read otherwise the second time";
    if (std::string order = refusedInOrder(read.refused, bytes); !order.empty()) return order;
    const meeting::ResolutionsFile& f = read.file;
    // Comes before the loop over the points, which trusts the count for its indices.
    if (f.resolutionCount > meeting::MAX_RESOLUTIONS || f.documentCount > meeting::MAX_JOINED_DOCUMENTS)
        return "more records than the file holds";
    for (int i = 0; i < f.resolutionCount; ++i)
        for (int j = 0; j < i; ++j)
            if (f.resolutions[static_cast<std::size_t>(i)].point == f.resolutions[static_cast<std::size_t>(j)].point)
                return "an agenda point kept twice";
    const meeting::ResolutionsParse back = meeting::parseResolutions(written);
    if (!back.refused.empty()) return "a line the program wrote is refused on reading";
    if (meeting::formatResolutions(back.file) != written) return "the resolutions written read back otherwise";
    // The length of the postal form follows from the resolutions, and a change in it would make
    // the forms already received no longer fit.
    if (meeting::formLineCount(back.file) != meeting::formLineCount(f)) return "the form's lines changed";
    return globals.changed();
}

std::string checkPostalForms(std::string_view bytes) {
    const GlobalsKept globals;
    const CoownershipStore& store = listedCoowners();
    // The form's length a ".RES" would give, taken from the bytes.
    const int formLines = static_cast<int>(hashBytes(bytes) % 5);
    // The form has 0 to 4 lines by the hash of the input; empty bytes give 2166136261 % 5 = 1
    // line. The same length must be given to each of the three reads, as it decides which forms
    // are accepted.
    const meeting::PostalFormsParse read = meeting::parsePostalForms(bytes, store, formLines);
    const std::string written = meeting::formatPostalForms(read.file, store);
    const meeting::PostalFormsParse again = meeting::parsePostalForms(bytes, store, formLines);
    if (meeting::formatPostalForms(again.file, store) != written || again.refused.size() != read.refused.size())
        return "the forms read otherwise the second time";
    if (std::string order = refusedInOrder(read.refused, bytes); !order.empty()) return order;
    for (const meeting::PostalForm& form : read.file.forms) {
        // A form of another length cannot be matched to the points, so it must be among the
        // refused lines and not among the forms.
        if (form.lineCount != formLines) return "a form kept with other lines than the resolutions give";
        if (form.row < 1 || form.row > store.coownerCount) return "a form kept for a row not in the list";
        if (!data::isValidDate(form.received)) return "a form kept with no such day";
    }
    const meeting::PostalFormsParse back = meeting::parsePostalForms(written, store, formLines);
    if (!back.refused.empty()) return "a form the program wrote is refused on reading";
    if (meeting::formatPostalForms(back.file, store) != written) return "the forms written read back otherwise";
    return globals.changed();
}

std::string checkDecisions(std::string_view bytes) {
    const GlobalsKept globals;
    const CoownershipStore& store = listedCoowners();
    const meeting::DecisionsParse read = meeting::parseDecisions(bytes, store);
    const std::string written = meeting::formatDecisions(read.file, store);
    const meeting::DecisionsParse again = meeting::parseDecisions(bytes, store);
    if (meeting::formatDecisions(again.file, store) != written || again.refused.size() != read.refused.size())
        return "the decisions read otherwise the second time";
    if (std::string order = refusedInOrder(read.refused, bytes); !order.empty()) return order;
    // The row of each voter must be one of the store's rows, since the writer needs it to find the
    // name again.
    for (const meeting::Decision& d : read.file.decisions)
        for (const meeting::DecisionVoter& v : d.voters)
            if (v.row < 1 || v.row > store.coownerCount) return "a vote kept for a row not in the list";
    const meeting::DecisionsParse back = meeting::parseDecisions(written, store);
    if (!back.refused.empty()) return "a line the program wrote is refused on reading";
    if (meeting::formatDecisions(back.file, store) != written) return "the decisions written read back otherwise";
    return globals.changed();
}

std::string checkSheet(std::string_view bytes) {
    const GlobalsKept globals;
    if (std::string f = checkSheetRead(bytes); !f.empty()) return f;
    return globals.changed();
}

std::string checkTrueType(std::string_view bytes) {
    const GlobalsKept globals;
    const std::optional<truetype::Font> font = truetype::parse(std::string(bytes));
    // Only acceptance is compared between the two reads; the contents are examined through the
    // subset.
    if (truetype::parse(std::string(bytes)).has_value() != font.has_value()) return "a font reads otherwise the second time";
    if (!font) return globals.changed();
    // Two letters, a digit, an accented letter, the euro sign, one code point past 16 bits and the
    // last one of 16 bits: they reach different parts of a font's character map. A font need not
    // have them all.
    const char32_t points[] = {U'A', U'B', U'0', U'\u00E9', U'\u20AC', U'\U0001F600', U'\uFFFF'};
    std::vector<std::uint16_t> kept;
    for (char32_t cp : points) {
        const std::uint16_t g = truetype::glyphOf(*font, cp);
        // Must hold before the glyph is used to make the subset or to fetch its outline.
        if (g >= font->glyphCount) return "a code point maps to a glyph the font does not have";
        kept.push_back(g);
    }
    const std::string sub = truetype::subset(*font, kept);
    const std::optional<truetype::Font> back = truetype::parse(sub);
    if (!back) return "the subset of a font is refused on reading";
    // A subset keeps the numbers of the glyphs, so the count stays that of the whole font although
    // most outlines may be gone.
    if (back->glyphCount != font->glyphCount || back->unitsPerEm != font->unitsPerEm || back->ascent != font->ascent ||
        back->descent != font->descent)
        return "a subset holds other glyphs or metrics";
    for (std::size_t i = 0; i < std::size(points); ++i)
        if (truetype::glyphOf(*back, points[i]) != kept[i]) return "a subset maps a code point otherwise";
    // At most 512 glyphs, to bound the time for a large font. The advances must be right for the
    // glyphs that were not kept as well.
    for (std::uint16_t g = 0; g < font->glyphCount && g < 512; ++g)
        if (truetype::advanceOf(*back, g) != truetype::advanceOf(*font, g)) return "a subset gives a glyph another advance";
    for (std::uint16_t g : kept) {
        // The old outline must stand at the start of the new data. At most 3 bytes may follow,
        // what aligning to 4 can add; taking the smaller size away first keeps the unsigned
        // subtraction from wrapping.
        const std::string_view was = truetype::glyphData(*font, g), is = truetype::glyphData(*back, g);
        // Its outline, then at most the blanks that keep the next one aligned.
        if (is.substr(0, was.size()) != was || is.size() - std::min(is.size(), was.size()) > 3)
            return "a glyph kept lost its outline";
    }
    // The subset already holds only these glyphs, so making it again must change no byte.
    if (truetype::subset(*back, kept) != sub) return "a subset subset again differs";
    return globals.changed();
}

// Runs one check on one input. A finding goes to the error output and the process is then aborted,
// which a fuzzing engine records as a crash along with the input that caused it. The return value
// is 0 whenever the check found nothing.
int runTarget(Check check, const std::uint8_t* data, std::size_t size) {
    const std::string finding = check(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!finding.empty()) {
        std::fprintf(stderr, "property failed: %s\n", finding.c_str());
        std::abort();
    }
    return 0;
}

}  // namespace fuzzcheck
