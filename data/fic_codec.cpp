// The co-ownership file ".FIC": bytes to store and back.
#include "data/fic_codec.hpp"

#include <algorithm>
#include <cstring>
#include <charconv>

#include "data/record_index.hpp"
#include "platform/dos_files.hpp"
#include "platform/line_reader.hpp"
#include "platform/number_text.hpp"

namespace data {

namespace {

// Turns the lines of a co-ownership file into store records and writes them out again. parseFic
// draws its fields through FicLines, gathers one lot block at a time, and finds the block's
// co-owner, address and correspondent through three hash indexes that hold record numbers.
// formatFic walks the lots in order and repeats the owner's data in each block through FicText,
// which collects a block before it joins the output. Side entries are matched to co-owners by
// name, because the co-owners end up sorted while the entries keep the order of the file.
constexpr std::size_t HEADER_LINE_CHARS = 30;
constexpr std::string_view EMPTY_KEY_NAME = "*";
constexpr int RESERVED_HEADER_LINES = 8;
constexpr int RESERVED_BLOCK_LINES = 4;
constexpr std::size_t IGNORED_LINE_CHARS = 50;
constexpr std::size_t LOT_NUMBER_READ_CHARS = 10;

// The lines of the file; a line missing before the end of a block or of the
// header is a read error, never an empty field.  The first error stays, and
// nothing is read after it.
struct FicLines {
    textlines::LineReader in;
    int code = 0;

    // Asks for the end before each read, so that a missing line sets DISK_READ_ERROR while a line
    // that is there but empty stays an empty field.
    bool linePresent() {
        if (code != 0) return false;
        if (in.atEnd()) {
            code = dosfs::DISK_READ_ERROR;
            return false;
        }
        return true;
    }
    // An error counts as the end, which stops the block loop of parseFic; the test of code after
    // the loop tells the two apart.
    bool atEnd() const { return code != 0 || in.atEnd(); }
    // After an error this gives empty views, so a caller can read a whole block and test code
    // once.
    std::string_view text(std::size_t capacity) { return linePresent() ? in.readLine(capacity) : std::string_view(); }
    std::string_view stripped(std::size_t capacity) { return numtext::withoutLeadingBlanks(text(capacity)); }
    std::int32_t number() {
        std::int32_t value = 0;
        if (linePresent()) {
            const int read = in.readNumber(value);
            if (read != dosfs::OK) code = read;
        }
        return value;
    }
    void skip(int lines) {
        for (int i = 0; i < lines; ++i) text(IGNORED_LINE_CHARS);
    }
};

// Held apart from the store until the whole block is read, so that a block cut short adds no
// co-owner, address or correspondent.
struct BlockCoowner {
    std::string_view name, addressLine, city, building, correspondent, identifier, secondLine;
    std::int32_t postalCode = 0;
};

// While the reader fills an empty store nobody else adds records, so it can
// index what it added instead of scanning the tables once per lot.  The rules
// are those of findOrAddCoowner: a name is found as it is, an address only
// with the same line, city and postal code, and no address at all gives none.
constexpr std::size_t INDEX_SLOTS = 2048;   // a power of two, over twice the largest table

using FicIndex = RecordIndex<INDEX_SLOTS>;

FicParseResult damaged(int code) { return {ReadOutcome::IoError, code}; }

// The lines of one block gathered before they join the file in one piece:
// far cheaper than growing the file line by line.
class FicText {
public:
    explicit FicText(std::size_t expected) { out_.reserve(expected); }
    void line(std::string_view text) {
        // Text that does not fit is cut, with two bytes kept for CR LF: with 1000 bytes held, 22
        // characters still go in. The subtraction is unsigned, so used_ must not pass 1022 here;
        // calling endBlock after each block keeps it low.
        text = text.substr(0, std::min(text.size(), sizeof block_ - 2 - used_));
        std::copy(text.begin(), text.end(), block_ + used_);
        used_ += text.size();
        block_[used_++] = '\r';
        block_[used_++] = '\n';
    }
    void number(std::int32_t value) {
        // The longest value, -2147483648, takes 11 characters, so the conversion cannot run out of
        // room.
        char digits[16];
        auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
        (void)ec;
        line(std::string_view(digits, static_cast<std::size_t>(end - digits)));
    }
    void emptyLines(int n) {
        for (int i = 0; i < n; ++i) line({});
    }
    void endBlock() {
        out_.append(block_, used_);
        used_ = 0;
    }
    std::string take() {
        endBlock();
        return std::move(out_);
    }

private:
    std::string out_;
    char block_[1024];   // a block is at most 20 lines of 50 characters, a header 19
    std::size_t used_ = 0;
};

}  // namespace

FicParseResult parseFic(std::string_view bytes, CoownershipStore& into, FicSideLines& side, const FicLimits& limits) {
    const int maxLots = std::min(limits.lots, MAX_LOTS);
    const int maxCoowners = std::min(limits.coowners, MAX_COOWNERS);
    const int maxAddresses = std::min(limits.addresses, MAX_ADDRESSES);
    const int maxCorrespondents = std::min(limits.correspondents, MAX_CORRESPONDENTS);
    clearStoreRecords(into);
    into.lotCount = 0;
    side.count = 0;
    side.headerLine = FIC_HEADER_TEXT;
    FicLines in{textlines::LineReader(bytes)};
    FicIndex coownerIndex, addressIndex, correspondentIndex;

    const std::string_view firstLine = in.text(HEADER_LINE_CHARS);
    into.coownershipName = in.stripped(30);
    into.coownershipAddress = in.stripped(30);
    into.coownershipCity = in.stripped(30);
    into.coownershipPostalCode = in.stripped(5);
    in.skip(1);
    // Key 1 has no name line in the file; the names begin with key 2.
    for (int k = 2; k <= KEY_COUNT; ++k) {
        const std::string_view name = in.stripped(15);
        into.keyNames[static_cast<std::size_t>(k)] = name.empty() ? EMPTY_KEY_NAME : name;
    }
    in.skip(RESERVED_HEADER_LINES);

    while (!in.atEnd()) {
        // The line is taken before the end is asked for: a blank line with nothing after it ends
        // the loop, a blank number with more lines after it still begins a lot, and a number with
        // nothing after it ends as DISK_READ_ERROR.
        const std::string_view number = in.stripped(LOT_NUMBER_READ_CHARS);
        // A blank line ending the file (an editor's habit) is no lot.
        if (in.atEnd() && number.find_first_not_of(' ') == std::string_view::npos) break;
        // Tested before the count grows, so the index below never passes maxLots.
        if (into.lotCount >= maxLots) return {ReadOutcome::TooManyLots, 0};
        ++into.lotCount;
        Lot& lot = into.lots[static_cast<std::size_t>(into.lotCount)];
        lot.number = number;
        lot.building = in.text(3);
        for (int c = 1; c <= KEY_COUNT; ++c) lot.quoteParts[static_cast<std::size_t>(c)] = in.number();

        BlockCoowner c;
        c.name = in.stripped(38);
        c.addressLine = in.stripped(50);
        c.city = in.stripped(30);
        c.postalCode = in.number();
        c.building = in.stripped(3);
        c.correspondent = in.stripped(38);
        c.identifier = in.stripped(40);
        c.secondLine = in.stripped(40);
        in.skip(RESERVED_BLOCK_LINES);
        if (in.code != 0) return damaged(in.code);

        lot.owner = 0;
        // A block without a name leaves its lot with owner 0, and the address, correspondent and
        // side lines in it are dropped.
        if (c.name.empty()) continue;
        // Gives the slot of the co-owner already known by this name, or the empty slot that line's
        // new record will fill further down. Nothing else enters this index in between, so the
        // slot stays right.
        const std::size_t coownerSlot = coownerIndex.probe(
            hashText(c.name), [&](std::size_t k) { return into.coowners[k].name == c.name; });
        if (std::int16_t known = coownerIndex.slots[coownerSlot]) {
            lot.owner = known;   // its first block fixed everything
            continue;
        }
        if (into.coownerCount >= maxCoowners) return {ReadOutcome::TooManyCoowners, 0};

        // Any one of the three makes an address: a city alone is enough.
        const bool hasAddress = !c.addressLine.empty() || !c.city.empty() || c.postalCode != 0;
        std::size_t addressSlot = 0;
        std::int16_t address = 0;
        if (hasAddress) {
            // The hash of the line seeds that of the city, and the postal code is mixed in last.
            // The hash only picks where the search starts; the comparison of all three fields
            // decides.
            addressSlot = addressIndex.probe(
                hashText(c.city, hashText(c.addressLine)) ^ static_cast<std::uint32_t>(c.postalCode), [&](std::size_t a) {
                    const PostalAddress& x = into.addresses[a];
                    return x.postalCode == c.postalCode && x.line == c.addressLine && x.city == c.city;
                });
            address = addressIndex.slots[addressSlot];
            if (address == 0 && into.addressCount >= maxAddresses) return {ReadOutcome::TooManyAddresses, 0};
        }
        std::size_t correspondentSlot = 0;
        std::int16_t correspondent = 0;
        if (!c.correspondent.empty()) {
            correspondentSlot = correspondentIndex.probe(
                hashText(c.correspondent), [&](std::size_t k) { return into.correspondents[k].name == c.correspondent; });
            correspondent = correspondentIndex.slots[correspondentSlot];
            if (correspondent == 0 && into.correspondentCount >= maxCorrespondents)
                return {ReadOutcome::TooManyCorrespondents, 0};
        }
        // Adding starts only here, once every limit has been tested, so a refused block leaves no
        // address or correspondent without its co-owner. The new number also goes into the slot
        // found above, where later blocks find it.
        if (hasAddress && address == 0)
            address = addressIndex.slots[addressSlot] = addAddress(into, c.addressLine, c.city, c.postalCode);
        if (!c.correspondent.empty() && correspondent == 0)
            correspondent = correspondentIndex.slots[correspondentSlot] = addCorrespondent(into, c.correspondent);
        lot.owner = coownerIndex.slots[coownerSlot] = addCoowner(into, c.name, c.building, address, correspondent);

        // The count grows first, so entries start at 1 and entry 0 stays unused.
        FicSideEntry& entry = side.entries[static_cast<std::size_t>(++side.count)];
        entry.name = c.name;
        entry.identifier = c.identifier;
        entry.secondLine = c.secondLine;
    }
    // An empty file or a header cut short also ends here, since the loop above then never runs.
    if (in.code != 0) return damaged(in.code);
    if (!figuresFit(into)) return {ReadOutcome::TotalsTooLarge, 0};
    side.headerLine = firstLine;
    // The indexes hold numbers in the order of adding, so sorting has to wait until the last
    // look-up is done.
    sortCoownersByName(into);
    return {};
}

std::string formatFic(const CoownershipStore& from, const FicSideLines& side) {
    // The side entries by name, for one look-up per co-owner.
    FicIndex sideIndex;
    const int sideCount = std::clamp(side.count, 0, MAX_COOWNERS);
    auto sameSideName = [&](const ShortText<38>& name) {
        return [&](std::size_t e) { return side.entries[e].name == name; };
    };
    for (int i = 1; i <= sideCount; ++i) {
        const auto& name = side.entries[static_cast<std::size_t>(i)].name;
        const std::size_t slot = sideIndex.probe(hashText(name), sameSideName(name));
        // The first entry of a name wins: if entries 2 and 5 share one, the slot keeps 2.
        if (sideIndex.slots[slot] == 0) sideIndex.slots[slot] = static_cast<std::int16_t>(i);
    }
    auto sideEntryOf = [&](const ShortText<38>& name) -> const FicSideEntry* {
        const std::int16_t e = sideIndex.slots[sideIndex.probe(hashText(name), sameSideName(name))];
        return e == 0 ? nullptr : &side.entries[static_cast<std::size_t>(e)];
    };

    const int lotCount = std::clamp<int>(from.lotCount, 0, MAX_LOTS);
    // Room is guessed at 16 bytes a line: 10 lots give (19 + 200) * 16 = 3504 bytes. A wrong guess
    // costs only a reallocation or some spare room.
    FicText out(static_cast<std::size_t>(FIC_HEADER_LINES + FIC_LOT_BLOCK_LINES * lotCount) * 16);
    out.line(side.headerLine);
    out.line(from.coownershipName);
    out.line(from.coownershipAddress);
    out.line(from.coownershipCity);
    out.line(from.coownershipPostalCode);
    out.line("");
    for (int k = 2; k <= KEY_COUNT; ++k) out.line(from.keyNames[static_cast<std::size_t>(k)]);
    out.emptyLines(RESERVED_HEADER_LINES);
    out.endBlock();

    std::array<bool, MAX_COOWNERS + 1> sideWritten{};
    for (int i = 1; i <= lotCount; ++i) {
        const Lot& lot = from.lots[static_cast<std::size_t>(i)];
        out.line(lot.number);
        out.line(lot.building);
        for (int c = 1; c <= KEY_COUNT; ++c) out.number(lot.quoteParts[static_cast<std::size_t>(c)]);

        const FicSideEntry* entry = nullptr;
        // The link is held against both the count and the table size before it is used; one
        // outside either is written as a lot without owner.
        if (lot.owner >= 1 && lot.owner <= from.coownerCount && lot.owner <= MAX_COOWNERS) {
            const Coowner& owner = from.coowners[static_cast<std::size_t>(lot.owner)];
            out.line(owner.name);
            if (owner.address >= 1 && owner.address <= from.addressCount && owner.address <= MAX_ADDRESSES) {
                const PostalAddress& a = from.addresses[static_cast<std::size_t>(owner.address)];
                out.line(a.line);
                out.line(a.city);
                out.number(a.postalCode);
            } else {
                // Two empty lines and a 0 are what parseFic reads back as no address.
                out.emptyLines(2);
                out.number(0);
            }
            out.line(owner.building);
            if (owner.correspondent >= 1 && owner.correspondent <= from.correspondentCount &&
                owner.correspondent <= MAX_CORRESPONDENTS)
                out.line(from.correspondents[static_cast<std::size_t>(owner.correspondent)].name);
            else
                out.line("");
            if (!sideWritten[static_cast<std::size_t>(lot.owner)]) {
                sideWritten[static_cast<std::size_t>(lot.owner)] = true;
                entry = sideEntryOf(owner.name);
            }
        } else {
            // Name, address line, city, postal code, building and correspondent: six lines even
            // without an owner, or every later block would be read out of step.
            out.emptyLines(3);
            out.number(0);
            out.emptyLines(2);
        }
        out.line(entry ? entry->identifier.view() : std::string_view());
        out.line(entry ? entry->secondLine.view() : std::string_view());
        out.emptyLines(RESERVED_BLOCK_LINES);
        out.endBlock();
    }
    return out.take();
}

std::string formatSideFile(const FicSideLines& side) {
    const int count = std::clamp(side.count, 0, MAX_COOWNERS);
    FicText out(static_cast<std::size_t>(count) * 3 * 24);
    for (int i = 1; i <= count; ++i) {
        const FicSideEntry& entry = side.entries[static_cast<std::size_t>(i)];
        out.line(entry.name);
        out.line(entry.secondLine);
        out.line(entry.identifier);
        // An entry takes at most 124 bytes (38 + 40 + 40 and three line ends). Without this flush
        // the 1024-byte buffer would be full in the ninth such entry and cut its text.
        out.endBlock();
    }
    return out.take();
}

}  // namespace data
