// The co-ownership file ".FIC": reader, writer and side file.
#include "data/fic_file.hpp"

#include <algorithm>
#include <array>
#include <charconv>

#include "data/store.hpp"
#include "platform/dos_files.hpp"

namespace data {

namespace {

// Header line 1: the reader ignores it; it tells a person who wrote the file.
// A file read keeps its own line 1 through a save, so saving what was read
// gives back the same bytes whoever wrote the file.
constexpr std::string_view HEADER_TEXT = "TALMEDOR 3.00";
constexpr std::size_t HEADER_LINE_CHARS = 30;
ShortText<30> headerLine(HEADER_TEXT);
constexpr std::string_view EMPTY_KEY_NAME = "*";
constexpr int RESERVED_HEADER_LINES = 8;
constexpr int RESERVED_BLOCK_LINES = 4;
constexpr std::size_t IGNORED_LINE_CHARS = 50;

// What the side file of the last read holds, kept to write lines 15 and 16 back.
struct SideEntry {
    ShortText<38> name;
    ShortText<40> identifier;
    ShortText<40> secondLine;
};
std::array<SideEntry, MAX_COOWNERS + 1> sideEntries;
int sideCount = 0;

// A text made only of blanks stays as it is.
std::string_view stripLeadingBlanks(std::string_view s) {
    auto first = s.find_first_not_of(' ');
    return first == std::string_view::npos ? s : s.substr(first);
}

// Reads the lines of the file; a line missing before the end of a block or
// of the header is a read error, never an empty field.
struct FicReader {
    dosfs::TextFile& file;

    bool linePresent() {
        if (dosfs::errorPending()) return false;
        if (file.endOfFile()) {
            dosfs::setError(dosfs::DISK_READ_ERROR);
            return false;
        }
        return true;
    }
    std::string text(std::size_t capacity) { return linePresent() ? file.readLine(capacity) : std::string(); }
    std::string stripped(std::size_t capacity) { return std::string(stripLeadingBlanks(text(capacity))); }
    std::int32_t number() { return linePresent() ? file.readNumber() : 0; }
    void skip(int lines) {
        for (int i = 0; i < lines; ++i) text(IGNORED_LINE_CHARS);
    }
};

struct BlockCoowner {
    std::string name, addressLine, city, building, correspondent, identifier, secondLine;
    std::int32_t postalCode = 0;
};

// While the reader fills an empty store nobody else adds records, so it can
// index what it added instead of scanning the tables once per lot.  The rules
// are those of findOrAddCoowner: a name is found as it is, an address only
// with the same line, city and postal code, and no address at all gives none.
constexpr std::size_t INDEX_SLOTS = 2048;   // a power of two, over twice the largest table

struct ReadIndex {
    std::array<std::int16_t, INDEX_SLOTS> slots{};
    // The slot of the record `same` accepts, or the empty slot where it belongs.
    template <typename Same>
    std::size_t probe(std::uint32_t hash, const Same& same) const {
        std::size_t i = hash & (INDEX_SLOTS - 1);
        while (slots[i] != 0 && !same(static_cast<std::size_t>(slots[i]))) i = (i + 1) & (INDEX_SLOTS - 1);
        return i;
    }
};
ReadIndex coownerIndex, addressIndex, correspondentIndex;

std::uint32_t hashText(std::string_view s, std::uint32_t h = 2166136261u) {
    for (unsigned char c : s) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

ReadOutcome readStore(const std::string& ficPath, std::string& firstLine) {
    dosfs::TextFile file;
    if (!file.openRead(ficPath)) return ReadOutcome::IoError;
    FicReader in{file};
    coownerIndex.slots.fill(0);
    addressIndex.slots.fill(0);
    correspondentIndex.slots.fill(0);

    firstLine = in.text(HEADER_LINE_CHARS);
    store.coownershipName = in.stripped(30);
    store.coownershipAddress = in.stripped(30);
    store.coownershipCity = in.stripped(30);
    store.coownershipPostalCode = in.stripped(5);
    in.skip(1);
    for (int k = 2; k <= KEY_COUNT; ++k) {
        std::string name = in.stripped(15);
        store.keyNames[static_cast<std::size_t>(k)] = name.empty() ? EMPTY_KEY_NAME : std::string_view(name);
    }
    in.skip(RESERVED_HEADER_LINES);

    while (!file.endOfFile()) {
        std::string number = in.stripped(10);
        // A blank line ending the file (an editor's habit) is no lot.
        if (file.endOfFile() && number.find_first_not_of(' ') == std::string::npos) break;
        if (store.lotCount >= MAX_LOTS) return ReadOutcome::TooManyLots;
        ++store.lotCount;
        Lot& lot = store.lots[static_cast<std::size_t>(store.lotCount)];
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
        if (dosfs::errorPending()) return ReadOutcome::IoError;

        lot.owner = 0;
        if (c.name.empty()) continue;
        const std::size_t coownerSlot = coownerIndex.probe(
            hashText(c.name), [&](std::size_t k) { return store.coowners[k].name == c.name; });
        if (std::int16_t known = coownerIndex.slots[coownerSlot]) {
            lot.owner = known;   // its first block fixed everything
            continue;
        }
        if (store.coownerCount >= MAX_COOWNERS) return ReadOutcome::TooManyCoowners;

        const bool hasAddress = !c.addressLine.empty() || !c.city.empty() || c.postalCode != 0;
        std::size_t addressSlot = 0;
        std::int16_t address = 0;
        if (hasAddress) {
            addressSlot = addressIndex.probe(hashText(c.city, hashText(c.addressLine)) ^ static_cast<std::uint32_t>(c.postalCode),
                                             [&](std::size_t a) {
                                                 const PostalAddress& x = store.addresses[a];
                                                 return x.postalCode == c.postalCode && x.line == c.addressLine && x.city == c.city;
                                             });
            address = addressIndex.slots[addressSlot];
            if (address == 0 && store.addressCount >= MAX_ADDRESSES) return ReadOutcome::TooManyAddresses;
        }
        std::size_t correspondentSlot = 0;
        std::int16_t correspondent = 0;
        if (!c.correspondent.empty()) {
            correspondentSlot = correspondentIndex.probe(
                hashText(c.correspondent), [&](std::size_t k) { return store.correspondents[k].name == c.correspondent; });
            correspondent = correspondentIndex.slots[correspondentSlot];
            if (correspondent == 0 && store.correspondentCount >= MAX_CORRESPONDENTS)
                return ReadOutcome::TooManyCorrespondents;
        }
        if (hasAddress && address == 0)
            address = addressIndex.slots[addressSlot] = addAddress(c.addressLine, c.city, c.postalCode);
        if (!c.correspondent.empty() && correspondent == 0)
            correspondent = correspondentIndex.slots[correspondentSlot] = addCorrespondent(c.correspondent);
        lot.owner = coownerIndex.slots[coownerSlot] = addCoowner(c.name, c.building, address, correspondent);

        SideEntry& side = sideEntries[static_cast<std::size_t>(++sideCount)];
        side.name = c.name;
        side.identifier = c.identifier;
        side.secondLine = c.secondLine;
    }
    return dosfs::errorPending() ? ReadOutcome::IoError : ReadOutcome::Ok;
}

// The side file only serves the mail-merge: a side file that cannot be
// written must not cost the user the file just read.
void writeSideFile(const std::string& sidePath) {
    if (sidePath.empty()) return;
    dosfs::SafeWriter writer;
    if (writer.begin(sidePath, false)) {
        dosfs::TextFile& f = writer.file();
        for (int i = 1; i <= sideCount; ++i) {
            const SideEntry& side = sideEntries[static_cast<std::size_t>(i)];
            f.writeLine(side.name);
            f.writeLine(side.secondLine);
            f.writeLine(side.identifier);
        }
        writer.commit("");
    }
    dosfs::ioResult();
}

// The side entries by name, for the writer's one look-up per co-owner.
ReadIndex sideIndex;

void indexSideEntries() {
    sideIndex.slots.fill(0);
    for (int i = 1; i <= sideCount; ++i) {
        const auto& name = sideEntries[static_cast<std::size_t>(i)].name;
        std::size_t slot = sideIndex.probe(hashText(name), [&](std::size_t e) { return sideEntries[e].name == name; });
        if (sideIndex.slots[slot] == 0) sideIndex.slots[slot] = static_cast<std::int16_t>(i);
    }
}

const SideEntry* sideEntryOf(int coowner) {
    const auto& name = store.coowners[static_cast<std::size_t>(coowner)].name;
    std::size_t slot = sideIndex.probe(hashText(name), [&](std::size_t e) { return sideEntries[e].name == name; });
    std::int16_t e = sideIndex.slots[slot];
    return e == 0 ? nullptr : &sideEntries[static_cast<std::size_t>(e)];
}

// One header or lot block, gathered before it goes to the file in one write.
class BlockText {
public:
    void line(std::string_view text) {
        text = text.substr(0, std::min(text.size(), sizeof buf_ - 2 - used_));
        std::copy(text.begin(), text.end(), buf_ + used_);
        used_ += text.size();
        buf_[used_++] = '\r';
        buf_[used_++] = '\n';
    }
    void number(std::int32_t value) {
        char digits[16];
        auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
        (void)ec;
        line(std::string_view(digits, static_cast<std::size_t>(end - digits)));
    }
    void emptyLines(int n) {
        for (int i = 0; i < n; ++i) line("");
    }
    std::string_view text() const { return {buf_, used_}; }

private:
    char buf_[1024];   // a block is at most 20 lines of 50 characters
    std::size_t used_ = 0;
};

void writeStore(dosfs::TextFile& f) {
    BlockText header;
    header.line(headerLine);
    header.line(store.coownershipName);
    header.line(store.coownershipAddress);
    header.line(store.coownershipCity);
    header.line(store.coownershipPostalCode);
    header.line("");
    for (int k = 2; k <= KEY_COUNT; ++k) header.line(store.keyNames[static_cast<std::size_t>(k)]);
    header.emptyLines(RESERVED_HEADER_LINES);
    f.write(header.text());

    indexSideEntries();
    std::array<bool, MAX_COOWNERS + 1> sideWritten{};
    const int lotCount = std::clamp<int>(store.lotCount, 0, MAX_LOTS);
    for (int i = 1; i <= lotCount; ++i) {
        const Lot& lot = store.lots[static_cast<std::size_t>(i)];
        BlockText block;
        block.line(lot.number);
        block.line(lot.building);
        for (int c = 1; c <= KEY_COUNT; ++c) block.number(lot.quoteParts[static_cast<std::size_t>(c)]);

        const SideEntry* side = nullptr;
        if (lot.owner >= 1 && lot.owner <= store.coownerCount) {
            const Coowner& owner = store.coowners[static_cast<std::size_t>(lot.owner)];
            block.line(owner.name);
            if (owner.address >= 1 && owner.address <= store.addressCount) {
                const PostalAddress& a = store.addresses[static_cast<std::size_t>(owner.address)];
                block.line(a.line);
                block.line(a.city);
                block.number(a.postalCode);
            } else {
                block.emptyLines(2);
                block.number(0);
            }
            block.line(owner.building);
            if (owner.correspondent >= 1 && owner.correspondent <= store.correspondentCount)
                block.line(store.correspondents[static_cast<std::size_t>(owner.correspondent)].name);
            else
                block.line("");
            if (!sideWritten[static_cast<std::size_t>(lot.owner)]) {
                sideWritten[static_cast<std::size_t>(lot.owner)] = true;
                side = sideEntryOf(lot.owner);
            }
        } else {
            block.emptyLines(3);
            block.number(0);
            block.emptyLines(2);
        }
        block.line(side ? side->identifier.view() : std::string_view());
        block.line(side ? side->secondLine.view() : std::string_view());
        block.emptyLines(RESERVED_BLOCK_LINES);
        f.write(block.text());
    }
}

}  // namespace

// --- reader and writer -----------------------------------------------------------

ReadOutcome readFic(const std::string& ficPath, const std::string& sidePath) {
    clearStore();
    store.lotCount = 0;
    sideCount = 0;
    std::string firstLine;
    ReadOutcome outcome = readStore(ficPath, firstLine);
    if (outcome != ReadOutcome::Ok) {
        // Part of a file is not a file: nothing of it stays to be saved or opened.
        emptyStore();
        forgetSideLines();
        return outcome;
    }
    headerLine = firstLine;
    writeSideFile(sidePath);
    sortCoownersByName();
    return outcome;
}

bool writeFic(const std::string& ficPath, const std::string& backupPath) {
    return writeFileSafely(ficPath, backupPath, writeStore);
}

SideLines sideLinesFor(std::string_view coownerName) {
    const ShortText<38> wanted(coownerName);
    for (int i = 1; i <= sideCount; ++i) {
        const SideEntry& side = sideEntries[static_cast<std::size_t>(i)];
        if (side.name == wanted) return SideLines{side.identifier.str(), side.secondLine.str()};
    }
    return {};
}

void forgetSideLines() {
    sideCount = 0;
    headerLine = HEADER_TEXT;
}

}  // namespace data
