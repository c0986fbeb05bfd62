// "Publipostage": the ".PUB" export and its ".CSV" twin.
#include "printing/mail_merge.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "data/csv_codec.hpp"
#include "desk/coownership_file.hpp"
#include "platform/cp437.hpp"
#include "platform/dos_files.hpp"
#include "platform/number_text.hpp"
#include "printing/document_files.hpp"
#include "printing/document_text.hpp"
#include "printing/loaded_file.hpp"
#include "printing/printing.hpp"
#include "ui/boxes.hpp"
#include "ui/file_boxes.hpp"
#include "ui/file_selector.hpp"

namespace printing {

namespace {

using data::KEY_COUNT;
constexpr std::size_t SIDE_NAME_CHARS = 255, SIDE_LINE_CHARS = 40;

// One co-owner's fields, in the order of the columns.
struct Row {
    // The views point into the store and the side file, so a row must be used before either
    // changes; only the postal code, made into text for the row, is owned here.
    std::string_view name, identifier, correspondent, coownership, address1, address2, building;
    std::string postalCode;
    std::string_view city;
    bool hasCorrespondent = false;
    bool resident = false;
};

Row rowOf(const data::CoownershipStore& store, const SideFile& side, int k) {
    // Static because the returned row keeps views of its strings; a local entry would leave them
    // dangling.
    static const SideFileEntry NONE;
    const data::Coowner& c = store.coowners[static_cast<std::size_t>(k)];
    const data::PostalAddress& address = store.addresses[static_cast<std::size_t>(c.address)];
    const auto found = side.find(c.name.str());
    const SideFileEntry& lines = found == side.end() ? NONE : found->second;
    // A co-owner lives at the co-ownership when his address line is exactly the co-ownership's
    // name. The row then gives that name in its own column and the co-ownership's address in place
    // of the address line.
    const bool resident = address.line == store.coownershipName.view();
    Row r;
    r.resident = resident;
    r.name = c.name.view();
    r.identifier = lines.identifier;
    r.hasCorrespondent = c.correspondent != 0;
    // Number 0 stands for no correspondent, and the view then stays empty.
    if (r.hasCorrespondent) r.correspondent = store.correspondents[static_cast<std::size_t>(c.correspondent)].name.view();
    r.coownership = resident ? store.coownershipName.view() : std::string_view();
    r.address1 = resident ? store.coownershipAddress.view() : address.line.view();
    r.address2 = lines.secondLine;
    r.building = c.building.view();
    r.postalCode = postalCodeText(address.postalCode);
    r.city = address.city.view();
    return r;
}

// --- ".PUB" ---------------------------------------------------------------------------

// A field never holds the separator: its ";" are written as ",".
void field(std::string& out, std::string_view text) {
    // Only the part just appended is changed, so the separators already in the line survive.
    const std::size_t from = out.size();
    out.append(text);
    std::replace(out.begin() + static_cast<std::ptrdiff_t>(from), out.end(), ';', ',');
}

void pubLine(std::string& out, const Row& r, const data::KeySums& sums) {
    field(out, r.name);
    out += "; ";
    field(out, r.identifier);
    if (r.hasCorrespondent) {
        out += "; ";
        field(out, r.correspondent);
        out += "; ";
    } else {
        // No space follows the closing separator of the blank field. A co-owner NOM with
        // identifier 7 who lives elsewhere thus starts "NOM; 7; ; ;  " before his address.
        out += "; ;";
    }
    if (r.resident) field(out, r.coownership);
    else out += ' ';
    out += ";  ";
    field(out, r.address1);
    out += "; ";
    field(out, r.address2);
    out += "; ";
    field(out, r.building);
    out += "; ";
    out += r.postalCode;
    out += "; ";
    field(out, r.city);
    for (int key = 1; key <= KEY_COUNT; ++key) {
        out += "; ";
        out += numtext::decimal(sums[static_cast<std::size_t>(key)]);
    }
    out += "\r\n";
}

// --- ".CSV" ---------------------------------------------------------------------------

// The cells are CP437, as the store holds them; the file is UTF-8.
void csvRow(std::string& out, const std::vector<std::string>& cp437Cells) {
    std::vector<std::string> cells;
    cells.reserve(cp437Cells.size());
    for (const std::string& cell : cp437Cells) cells.push_back(cp437::toUtf8(cell));
    data::appendCsvRow(out, cells);
}

// Column names a mail merge can tell apart: an unnamed key is "CLE n", and a
// name already taken gets " 2", " 3"...
std::vector<std::string> csvHeader(const data::CoownershipStore& store) {
    std::vector<std::string> names = {"NOM",      "ID",        "CORRESPONDANT", "COPROPRIETE", "ADRESSE_1",
                                      "ADRESSE_2", "BATIMENT", "C_P",           "VILLE",       "QPC"};
    // The fixed names end with QPC, the column of key 1, so the keys named by the user start at 2.
    for (int key = 2; key <= KEY_COUNT; ++key) {
        const std::string_view given = store.keyNames[static_cast<std::size_t>(key)].view();
        std::string base = (given.empty() || given == "*") ? "CLE " + numtext::decimal(key) : std::string(given);
        // The search covers the fixed names too: a key called VILLE becomes "VILLE 2", and two
        // keys called EAU give "EAU" and "EAU 2". The number is added to the base each time, not
        // to the previous try.
        std::string name = base;
        for (int n = 2; std::find(names.begin(), names.end(), name) != names.end(); ++n)
            name = base + " " + numtext::decimal(n);
        names.push_back(name);
    }
    return names;
}

// --- the handler -------------------------------------------------------------------------

void showUnattributedLots(int count) {
    const std::string first = numtext::decimal(count) + std::string(" lot(s) non attribué(s)"_cp);
    ui::showNotice(222, 120, "Attention !", {{first, 230}, {"à un copropriétaire "_cp, 250}}, "VU", 50, 282);
}

// The side file the reader wrote for the file in memory; none after a creation.
SideFile readSideFile() {
    const std::string base(data::store.currentBasePath.view());
    // With no entries, the co-owners simply get a blank identifier and a blank second address
    // line.
    if (base.empty() || !dosfs::exists(base + ".TMP")) return {};
    return parseSideFile(readTextFileBytes(base + ".TMP"));
}

}  // namespace

SideFile parseSideFile(std::string_view file) {
    const std::string_view bytes = beforeFileEnd(file);
    SideFile side;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        // The three reads must stay in this order, since each one moves pos on; the second address
        // line comes before the identifier.
        const std::string_view name = nextLine(bytes, pos).substr(0, SIDE_NAME_CHARS);
        const std::string_view second = nextLine(bytes, pos).substr(0, SIDE_LINE_CHARS);
        const std::string_view identifier = nextLine(bytes, pos).substr(0, SIDE_LINE_CHARS);
        // try_emplace leaves an entry that is already there alone; an assignment here would keep
        // the last of two equal names instead.
        side.try_emplace(std::string(name), SideFileEntry{std::string(second), std::string(identifier)});
    }
    return side;
}

std::string formatMailMerge(const data::CoownershipStore& store, const SideFile& side) {
    std::string out = "NOM; ID; CORRESPONDANT; COPROPRIETE; ADRESSE_1; ADRESSE_2 ; BATIMENT; C_P; VILLE; QPC ;";
    for (int key = 2; key <= KEY_COUNT; ++key) {
        // The fixed heading already ends in " ;", so the first key name follows it directly: keys
        // EAU and GAZ give "QPC ;EAU ;GAZ".
        if (key != 2) out += " ;";
        field(out, store.keyNames[static_cast<std::size_t>(key)].view());
    }
    out += "\r\n";
    const data::CoownerKeySums sums = data::coownerKeySums(store);
    // 200 bytes a line is only an estimate that spares reallocations; longer lines just make the
    // string grow.
    out.reserve(out.size() + static_cast<std::size_t>(store.coownerCount) * 200);
    for (int p = 1; p <= store.coownerCount; ++p) {
        // The sums are indexed by the co-owner's number k, not by his rank p; coownerOrder gives
        // the one from the other.
        const int k = store.coownerOrder[static_cast<std::size_t>(p)];
        pubLine(out, rowOf(store, side, k), sums[static_cast<std::size_t>(k)]);
    }
    return out;
}

std::string formatMailMergeCsv(const data::CoownershipStore& store, const SideFile& side) {
    std::string out;
    csvRow(out, csvHeader(store));
    const data::CoownerKeySums sums = data::coownerKeySums(store);
    std::vector<std::string> cells;
    for (int p = 1; p <= store.coownerCount; ++p) {
        const int k = store.coownerOrder[static_cast<std::size_t>(p)];
        const Row r = rowOf(store, side, k);
        // Nine cells, then one sum per key from key 1. This must keep matching csvHeader, whose
        // nine names are followed by QPC and the keys from 2 up.
        cells.assign({std::string(r.name), std::string(r.identifier), std::string(r.correspondent),
                      std::string(r.coownership), std::string(r.address1), std::string(r.address2),
                      std::string(r.building), r.postalCode, std::string(r.city)});
        for (int key = 1; key <= KEY_COUNT; ++key)
            cells.push_back(numtext::decimal(sums[static_cast<std::size_t>(k)][static_cast<std::size_t>(key)]));
        csvRow(out, cells);
    }
    return out;
}

void exportMailMerge() {
    if (!takeFileToPrint(CONVERT_QUESTION)) return;
    data::computeTotalsAndVotes();
    // One lot without a co-owner is enough to stop the export, before either file is written.
    if (data::store.missingLinkCount != 0) {
        showUnattributedLots(data::store.missingLinkCount);
        return;
    }
    ui::showWritingNote(ui::currentFileName.str() + ".PUB");
    const SideFile side = readSideFile();
    // The ".CSV" is tried only once the ".PUB" has been written, so a first failure is not
    // followed by a second write before checkIoResult.
    if (writeDocumentFile(ui::programFilePath(".PUB"), formatMailMerge(data::store, side)))
        writeDocumentFile(ui::programFilePath(".CSV"), formatMailMergeCsv(data::store, side));
    ui::checkIoResult();
    desk::drawDesktop();
}

}  // namespace printing
