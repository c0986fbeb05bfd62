// The recipients, the sender, and the folder of PDFs with its list.
#include "mail/letters.hpp"

#include <array>

#include "data/csv_codec.hpp"
#include "data/fic_file.hpp"
#include "data/settings.hpp"
#include "platform/cp437.hpp"
#include "platform/dos_files.hpp"
#include "platform/number_text.hpp"
#include "ui/boxes.hpp"
#include "ui/file_boxes.hpp"
#include "ui/slots.hpp"

namespace mail {

namespace {

// The ASCII letter an accented CP437 letter is written with in a file name
// (0x80 to 0xA5); 0 for the signs of that range.
constexpr std::array<char, 0xA6 - 0x80> ACCENT_FREE = {
    'C', 'U', 'E', 'A', 'A', 'A', 'A', 'C', 'E', 'E', 'E', 'I', 'I', 'I', 'A', 'A',   // 80..8F
    'E', 'A', 'A', 'O', 'O', 'O', 'U', 'U', 'Y', 'O', 'U', 0,   0,   0,   0,   0,     // 90..9F (æ Æ as A)
    'A', 'I', 'O', 'U', 'N', 'N'};                                                      // A0..A5

// Gives capitals and digits only; 0 means the character has no place in a file name, and
// letterFileStem turns it into a separator.
char fileNameLetter(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
    if (u >= 0x80 && u < 0xA6) return ACCENT_FREE[u - 0x80];
    return 0;
}

void reportFailedWrite() {
    const int code = dosfs::ioResult();
    // A write can fail while the I/O result is zero; the general write error then stands in, so
    // the box always has an error to show.
    ui::showDosError(code != 0 ? code : dosfs::DISK_WRITE_ERROR);
}

}  // namespace

// The row is a place in the displayed order, counted from 1, and coownerOrder turns it into the
// index of the co-owner. Address 0 means none is recorded.
bool hasAddress(const data::CoownershipStore& store, int row) {
    if (row < 1 || row > store.coownerCount) return false;
    const int k = store.coownerOrder[static_cast<std::size_t>(row)];
    return store.coowners[static_cast<std::size_t>(k)].address != 0;
}

// A row out of range gives a Recipient left at its defaults. The name is always the co-owner's
// own, while the addressee is the correspondent when there is one.
Recipient recipientOfRow(const data::CoownershipStore& store, int row) {
    Recipient r;
    if (row < 1 || row > store.coownerCount) return r;
    r.row = row;
    r.coowner = store.coownerOrder[static_cast<std::size_t>(row)];
    const data::Coowner& c = store.coowners[static_cast<std::size_t>(r.coowner)];
    r.name = c.name.str();
    r.addressee = c.correspondent != 0 ? store.correspondents[static_cast<std::size_t>(c.correspondent)].name.str()
                                       : r.name;
    // Without an address the names are already filled in, but the lines, postal code and town stay
    // empty.
    if (c.address == 0) return r;
    const data::PostalAddress& a = store.addresses[static_cast<std::size_t>(c.address)];
    // A co-owner who lives at the co-ownership has its name for an address
    // line: his building and the co-ownership's street follow it.
    if (a.line == store.coownershipName.view()) {
        // This case gives up to three lines: the co-ownership's name, the building, the street.
        // Empty ones are skipped, so the street moves up when no building is known.
        r.lines.push_back(a.line.str());
        if (!c.building.empty()) r.lines.push_back("Batiment " + c.building.str());
        if (!store.coownershipAddress.empty()) r.lines.push_back(store.coownershipAddress.str());
    } else if (!a.line.empty()) {
        r.lines.push_back(a.line.str());
    }
    r.postalCode = numtext::postalCodeText(a.postalCode);
    r.city = a.city.str();
    return r;
}

// The three blanks go between postal code and town only when both exist. With neither, no last
// line is added, so the block may hold just the addressee.
std::vector<std::string> addressBlock(const Recipient& r) {
    std::vector<std::string> block{r.addressee};
    block.insert(block.end(), r.lines.begin(), r.lines.end());
    std::string town = r.postalCode;
    if (!r.city.empty()) town += (town.empty() ? "" : "   ") + r.city;
    if (!town.empty()) block.push_back(town);
    return block;
}

// Lines that are empty or all blanks are dropped and the others close up, so the block has no
// holes and may be empty.
std::vector<std::string> senderBlock() {
    std::vector<std::string> lines;
    for (const auto& line : data::senderLines)
        if (line.view().find_first_not_of(' ') != std::string_view::npos) lines.push_back(line.str());
    return lines;
}

// Row 7 with "Lefèvre & Fils" gives "007-LEFEVRE-FILS": the number is padded with zeros, the
// accent removed, and the run of blank, ampersand and blank becomes one dash. The row keeps two
// co-owners of the same name apart. A name with no usable character leaves the number alone.
std::string letterFileStem(int row, std::string_view name) {
    std::string out = numtext::rightAligned(row, 3);
    for (char& c : out)
        if (c == ' ') c = '0';
    std::string safe;
    for (char c : name) {
        if (const char letter = fileNameLetter(c)) {
            safe.push_back(letter);
        } else if (!safe.empty() && safe.back() != '-') {
            // Added only after a letter or digit, so the name never starts with a dash nor holds
            // two in a row; the loop below removes one left at the end.
            safe.push_back('-');
        }
    }
    while (!safe.empty() && safe.back() == '-') safe.pop_back();
    if (!safe.empty()) out += "-" + safe;
    return out;
}

// The folder lies beside the co-ownership's file and is named after it, without its extension,
// followed by a dash and the kind. An empty result means the co-ownership has no path yet;
// takeCoownership refuses that case beforehand.
std::string lettersFolder(std::string_view kind) {
    const std::string_view base = data::store.currentBasePath.view();
    if (base.empty()) return {};
    const dosfs::PathParts parts = dosfs::splitPath(base);
    return parts.dir + dosfs::withoutFillBlanks(parts.name) + "-" + std::string(kind);
}

// On failure the user has already seen the error box when false comes back, so the caller need
// only stop; writeDispatchList works the same way.
bool makeLettersFolder(const std::string& folder) {
    if (dosfs::makeDirectory(folder)) return true;
    reportFailedWrite();
    return false;
}

// The names, address lines and town are turned from CP437 into UTF-8; the postal code and file
// name are added as they are. The header row is written even when there are no letters.
std::string formatDispatchList(const std::vector<Dispatch>& letters) {
    std::string out;
    const std::vector<std::string> header = {"NOM", "DESTINATAIRE", "ADRESSE_1", "ADRESSE_2", "ADRESSE_3",
                                             "C_P", "VILLE",        "FICHIER"};
    data::appendCsvRow(out, header);
    std::vector<std::string> cells;
    for (const Dispatch& d : letters) {
        const Recipient& r = d.recipient;
        cells.assign({cp437::toUtf8(r.name), cp437::toUtf8(r.addressee)});
        // Missing address lines become empty cells, which keeps the postal code, town and file
        // under their headings; lines beyond the limit are left out. ADDRESS_LINES_MAX must agree
        // with the three ADRESSE columns of the header.
        for (int i = 0; i < ADDRESS_LINES_MAX; ++i)
            cells.push_back(static_cast<std::size_t>(i) < r.lines.size()
                                ? cp437::toUtf8(r.lines[static_cast<std::size_t>(i)])
                                : std::string());
        cells.push_back(r.postalCode);
        cells.push_back(cp437::toUtf8(r.city));
        cells.push_back(d.file);
        data::appendCsvRow(out, cells);
    }
    return out;
}

bool writeDispatchList(const std::string& folder, const std::vector<Dispatch>& letters) {
    if (data::writeFileSafely(folder + "/" + std::string(DISPATCH_LIST_NAME), "", formatDispatchList(letters)))
        return true;
    reportFailedWrite();
    return false;
}

printing::PrintBlock blockOfLines(const std::vector<std::string>& lines) {
    printing::PrintBlock block;
    for (const std::string& line : lines) {
        block.text(line);
        block.end();
    }
    return block;
}

void showLettersWritten(std::string_view title, LettersNoun noun, const std::string& folder, int count) {
    // The number and the noun are joined directly, so the noun's texts must bring their own
    // leading blank. Zero takes the singular, as French does.
    const std::string first = numtext::decimal(count) + std::string(count > 1 ? noun.many : noun.one);
    const dosfs::PathParts parts = dosfs::splitPath(folder);
    // Only the folder's own name is shown, not the path to it. The extension is put back because a
    // dot in the co-ownership's name would make splitPath cut the folder name there.
    const std::string where = parts.name + parts.ext + "/";
    const std::string third = std::string("avec la liste d'envoi "_cp) + std::string(DISPATCH_LIST_NAME);
    ui::showNotice(340, 150, title, {{first, 220}, {where, 240}, {third, 260}}, "VU", 50, 297,
                   ui::slots::MAIL_BOXES.first);
}

}  // namespace mail
