// The text of the attendance sheet: title page, one block per co-owner,
// signatures and the proxy control table.
#include "printing/attendance_sheet.hpp"

#include <array>
#include <string>

#include "data/settings.hpp"
#include "data/store.hpp"
#include "meeting/attendance_list.hpp"
#include "platform/cp437.hpp"
#include "platform/number_text.hpp"
#include "printing/document_text.hpp"
#include "printing/printer_output.hpp"
#include "ui/file_selector.hpp"

namespace printing {

// Composes the attendance sheet as blocks of text and sends them to the printer output page by
// page. writeAttendanceSheet computes the key sums of all co-owners once, passes them to the title
// page and to each co-owner's block, and ends with the signatures and the proxy table. The count
// of lines used on the page travels through the printing calls and restarts after each page end.
// exportToFile and the rule set in force choose between the layouts.
MeetingInfo meetingInfo;

namespace {

using data::KEY_COUNT;
using data::QPC_KEY;
using data::store;
using numtext::decimal;
using numtext::rightAligned;

// Quote-part columns: key 1 at 15, keys 2 to 6 at 30, 40, ... 70.
constexpr std::array<int, KEY_COUNT + 1> KEY_COLUMN = {0, 15, 30, 40, 50, 60, 70};
constexpr int KEY_NAME_ROOM = 10;   // a key name never reaches the next key's column
// A leading blank, 13 numbers of 5 characters and the 12 commas between them make 78 of the 80
// columns.
constexpr int LOTS_PER_LINE = 13;
constexpr int PROXY_TABLE_ROWS = 120;
// A postal voter signs nothing: the mark stands where the signature would,
// ending on the last of the 80 columns.
constexpr std::string_view POSTAL_MARK = "Vote par correspondance";
// The mark has 23 characters and starts at 57, "Signature" has 9 and starts at 71; both end on the
// same column.
constexpr int SIGNATURE_COLUMN = 71, POSTAL_MARK_COLUMN = 80 - static_cast<int>(POSTAL_MARK.size());
const std::string STARS(80, '*');

std::string_view keyName(int key) { return store.keyNames[static_cast<std::size_t>(key)].view(); }

// The division rounds down, so an odd remainder goes to the right: 31 characters start at column
// 24.
void centred(PrintBlock& b, std::string_view text) {
    b.at((80 - static_cast<int>(text.size())) / 2, text);
    b.end();
}

void line(PrintBlock& b, std::string_view text) {
    b.text(text);
    b.end();
}

// The key-1 votes a co-owner's lots give, whatever the meeting did to them.
std::int64_t heldVotes(const data::CoownerKeySums& sums, int coowner) {
    return sums[static_cast<std::size_t>(coowner)][QPC_KEY];
}

// A total of 0 after reduction stands for no reduction. reducedVotes uses majorityHolder as an
// index, so its callers ask this first.
bool reductionApplies() { return store.voteTotalAfterReduction != 0; }

// The holder's votes once reduced: the others' total.
std::int64_t reducedVotes(const data::CoownerKeySums& sums) {
    // With a total of 1000 and a holder of 600, 1000 - 600 = 400 votes remain to him.
    return std::int64_t{store.keyTotals[QPC_KEY]} - heldVotes(sums, store.majorityHolder);
}

// The building references of the table, rebuilt, in its order.
std::string buildingList() {
    // buildingTable reads the same table without rebuilding it and relies on this call having come
    // first.
    data::rebuildBuildingTable();
    std::string list;
    for (int i = 1; i <= store.buildingCount; ++i) {
        if (i > 1) list += "   ";
        list += store.buildings[static_cast<std::size_t>(i)].name.view();
    }
    return list;
}

void fileFacts(PrintBlock& b) {
    line(b, "Renseignement généraux sur le fichier informatique servant aux votes"_cp);
    line(b, "de l'assemblée générale."_cp);
    line(b, "- Nom du fichier : " + store.currentFileFullName.str());
    line(b, "- Taille en octets : " + rightAligned(store.currentFileSize, 6));
    ShortText<20> date;
    ui::formatFileDate(date, store.currentFileTime);
    line(b, std::string("- Date de création ou de dernière mise à jour "_cp) + date.str());
    b.empty(2);
    line(b, "- Nombre de lots " + rightAligned(store.lotCount, 4));
    line(b, "- Référence des batiments "_cp);
    line(b, "- " + buildingList());
    line(b, "- Nombre total de batiments " + rightAligned(store.buildingCount, 4));
    line(b, std::string("- Nombre de copropriétaires "_cp) + rightAligned(store.coownerCount, 4));
    line(b, std::string("- Résidant(s) à l'adresse de la copropriété "_cp) + rightAligned(store.residentCount, 4));
    line(b, std::string("-               en dehors de la copropriété "_cp) + rightAligned(store.nonResidentCount, 4));
    b.empty(3);
}

bool currentLaw() { return data::ruleSet == data::RuleSet::CurrentLaw; }

// On paper under today's law a blank stands between two key names ("ESCALIER A"
// and "PARKING" would otherwise read as one word).
int keyNameRoom() { return currentLaw() && !exportToFile ? KEY_NAME_ROOM - 1 : KEY_NAME_ROOM; }

void keyHeadings(PrintBlock& b) {
    // Starts at key 2; key 1 has the fixed heading "COPROPRIETE", which each caller writes itself.
    for (int key = 2; key <= KEY_COUNT; ++key) b.at(KEY_COLUMN[static_cast<std::size_t>(key)], keyName(key), keyNameRoom());
}

// Key 1 always, the charge keys only where their total is not 0.
void keyFigures(PrintBlock& b, const data::KeyValues& values) {
    b.at(KEY_COLUMN[QPC_KEY], rightAligned(values[QPC_KEY], 6));
    for (int key = 2; key <= KEY_COUNT; ++key)
        if (values[static_cast<std::size_t>(key)] != 0)
            b.at(KEY_COLUMN[static_cast<std::size_t>(key)], rightAligned(values[static_cast<std::size_t>(key)], 6));
}

void buildingTable(PrintBlock& b) {
    line(b, "Détail des quotes-parts par batiments"_cp);
    b.empty();
    b.at(15, "Quote part");
    b.at(30, "Quotes-parts dans la répartition des charges"_cp);
    b.end();
    b.at(1, "Batiment(s)");
    b.at(15, "COPROPRIETE");
    keyHeadings(b);
    b.end();
    // Added up from the rows printed, so the totals line agrees with the column above it.
    data::KeyValues sums{};
    for (int i = 1; i <= store.buildingCount; ++i) {
        const data::Building& building = store.buildings[static_cast<std::size_t>(i)];
        b.at(1, "- Bat  " + building.name.str());
        keyFigures(b, building.totals);
        b.end();
        for (int key = 1; key <= KEY_COUNT; ++key)
            sums[static_cast<std::size_t>(key)] += building.totals[static_cast<std::size_t>(key)];
    }
    // 61 signs from column 15 reach column 75, the last digit of key 6 (column 70, six wide).
    b.at(15, std::string(61, '='));
    b.end();
    b.at(1, "   Totaux :");
    keyFigures(b, sums);
    b.end();
    b.empty(3);
}

// Both branches end with the total of votes available: the reduced one when a holder has been cut
// back, else the full key 1 total. A holder of 600 in 1000 is shown with 600/1000 first and then
// with his 400 reduced votes.
void article22Statement(PrintBlock& b, const data::CoownerKeySums& sums) {
    if (reductionApplies()) {
        const int holder = store.majorityHolder;
        line(b, join(store.coowners[static_cast<std::size_t>(holder)].name, " possédant une quote-part de copropriété de "_cp,
                     decimal(heldVotes(sums, holder)), "/", decimal(store.keyTotals[QPC_KEY]), "ème"_cp));
        line(b, join("le nombre de voix dont dispose ce copropriétaire est réduit à "_cp, decimal(reducedVotes(sums)), "/",
                     decimal(store.voteTotalAfterReduction), "ème"_cp));
        line(b, "suivant les dispositions de l'article 22.");
        b.empty();
        line(b, "Total des voix disponibles :" + decimal(store.voteTotalAfterReduction));
    } else {
        line(b, "Aucun copropriétaire ne possède une quote-part de copropriété supérieure"_cp);
        line(b, "à la moitié du total de toute la copropriété."_cp);
        b.empty();
        line(b, "Total des voix disponibles :" + decimal(store.keyTotals[QPC_KEY]));
    }
}

PrintBlock titlePage(const MeetingInfo& info, const data::CoownerKeySums& sums) {
    PrintBlock b;
    b.at(34, "COPROPRIETE");
    b.end();
    centred(b, store.coownershipName.view());
    centred(b, store.coownershipAddress.view());
    centred(b, store.coownershipPostalCode.str() + " " + store.coownershipCity.str());
    b.empty(3);
    line(b, std::string("Feuille de présence de l'assemblée générale "_cp) + info.meetingKind.str() + " du " +
                info.meetingDate.str());
    b.empty();
    line(b, "lieu de la réunion "_cp);
    if (info.placeIsOther) {
        centred(b, info.placeLine1.view());
        centred(b, info.placeLine2.view());
        centred(b, info.placePostalCode.str() + "     " + info.placeCity.str());
    } else {
        line(b, "En salle de réunion de la copropriété."_cp);
    }
    b.empty();
    line(b, "Heure d'ouverture de la séance  :"_cp);
    b.empty();
    line(b, "Heure de fermeture de la séance :"_cp);
    b.empty();
    // Must stay ahead of buildingTable, since the building table is rebuilt inside fileFacts.
    fileFacts(b);
    buildingTable(b);
    article22Statement(b, sums);
    return b;
}

// The lots of a co-owner, thirteen numbers to a line.
void lotList(PrintBlock& b, int coowner) {
    // On paper a new line of numbers comes from a line feed and a carriage
    // return; a file gets the usual line end.
    const std::string_view nextLine = exportToFile ? std::string_view("\r\n") : std::string_view("\n\r");
    b.text(" ");
    int listed = 0;
    // Goes through the whole lot table and keeps its order, so the numbers come out as stored and
    // not sorted here.
    for (int i = 1; i <= store.lotCount; ++i) {
        const data::Lot& lot = store.lots[static_cast<std::size_t>(i)];
        if (lot.owner != coowner) continue;
        b.text(padLeft(lot.number.view(), 5));
        // The 13th number ends its line without a comma and the next line opens with a blank.
        // Every other number is followed by a comma, the last one included, and exactly 13 lots
        // leave one line holding only the blank.
        if (++listed % LOTS_PER_LINE == 0) {
            b.end(nextLine);
            b.text(" ");
        } else {
            b.text(",");
        }
    }
    b.end();
    b.empty();
}

void votesOnPaper(PrintBlock& b, const data::KeySums& sums) {
    std::int64_t chargeKeys = 0;
    // The sum only decides whether the charge headings appear. A co-owner with votes in key 1
    // alone gets neither the article 24 title nor the key names.
    for (int key = 2; key <= KEY_COUNT; ++key) chargeKeys += sums[static_cast<std::size_t>(key)];
    b.at(32, "- Nombre de voix -");
    b.end();
    b.empty();
    b.text("Vote standard");
    if (chargeKeys != 0) b.at(30, "Vote à la dépense réelle (article 24)"_cp);
    b.end();
    b.text("COPROPRIETE");
    if (chargeKeys != 0) keyHeadings(b);
    b.end();
    b.text(rightAligned(sums[QPC_KEY], 6));
    for (int key = 2; key <= KEY_COUNT; ++key)
        if (sums[static_cast<std::size_t>(key)] != 0)
            b.at(KEY_COLUMN[static_cast<std::size_t>(key)], rightAligned(sums[static_cast<std::size_t>(key)], 6));
    b.end();
    b.empty(2);
}

// Each figure stands on a line with its key's name, separated by tabs, so the file needs no column
// headings; keys at 0 are left out.
void votesInFile(PrintBlock& b, const data::KeySums& sums) {
    line(b, "Nombre de voix");
    line(b, "COPROPRIETE\t\t" + rightAligned(sums[QPC_KEY], 6));
    for (int key = 2; key <= KEY_COUNT; ++key)
        if (sums[static_cast<std::size_t>(key)] != 0)
            line(b, std::string(keyName(key)) + "\t\t" + rightAligned(sums[static_cast<std::size_t>(key)], 6));
}

// Whether the co-owner of a row of the meeting's list voted by post (today's law only).
bool votedByPost(int row) {
    // row is a position in the printing order, not a co-owner number: writeAttendanceSheet uses
    // the same p for coownerOrder and for this list, so the two must run in the same order.
    // rowExists is asked before the list is indexed.
    return store.meetingOpened && meeting::rowExists(row) &&
           meeting::attendanceList[static_cast<std::size_t>(row)].attendanceState == meeting::AttendanceState::ByPost;
}

// The holder recorded for the proxy of a represented row of the meeting's
// list (today's law only); empty when none.
std::string_view representedBy(int row) {
    // Every condition that fails gives an empty name, and coownerBlock then prints the blank line
    // to be filled in by hand.
    if (!store.meetingOpened || data::ruleSet != data::RuleSet::CurrentLaw || !meeting::rowExists(row)) return {};
    const meeting::AttendanceRow& r = meeting::attendanceList[static_cast<std::size_t>(row)];
    return r.attendanceState == meeting::AttendanceState::Represented ? meeting::holderNameOf(row) : std::string_view();
}

// The length varies with the address, the correspondent, the lots and the keys in use, so the
// block is built whole before it is fitted to the page. byPost and holder are worked out by the
// caller, because they depend on the row and not on the co-owner number.
PrintBlock coownerBlock(int coowner, bool byPost, std::string_view holder, const data::CoownerKeySums& sums) {
    const data::Coowner& c = store.coowners[static_cast<std::size_t>(coowner)];
    const data::PostalAddress& address = store.addresses[static_cast<std::size_t>(c.address)];
    PrintBlock b;
    line(b, STARS);
    b.text("COPROPRIETAIRE ");
    b.at(38, "");
    b.at(38, "Heure d'arrivée :"_cp);
    if (byPost) b.at(POSTAL_MARK_COLUMN, POSTAL_MARK);
    else b.at(SIGNATURE_COLUMN, "Signature");
    b.end();
    b.text(c.name.view());
    b.at(38, "");
    b.at(38, "Heure de départ :"_cp);
    b.end();
    line(b, address.line.view());
    // A resident's own line does not give the full address, so the building, when known, and the
    // co-ownership's address are added.
    if (isResidentLine(address.line.view())) {
        if (!c.building.empty()) line(b, "Batiment " + c.building.str());
        line(b, store.coownershipAddress.view());
    }
    b.text(padLeft(postalCodeText(address.postalCode), 5));
    b.at(8, address.city.view());
    b.end();
    // Correspondent 0 means that there is none.
    if (c.correspondent != 0)
        line(b, "Correspondant :" + store.correspondents[static_cast<std::size_t>(c.correspondent)].name.str());
    // The holder known, his name stands on the line left for it.
    if (!holder.empty()) line(b, std::string("Représenté(e) par "_cp) + std::string(holder));
    else line(b, "Mandataire :_____________________________________________________________");
    b.empty();
    line(b, "Représentant les lots suivants :"_cp);
    lotList(b, coowner);
    // Indexed by co-owner number, the same index that heldVotes uses.
    const data::KeySums& own = sums[static_cast<std::size_t>(coowner)];
    if (exportToFile) votesInFile(b, own);
    else votesOnPaper(b, own);
    // Printed for the majority holder alone, below his unreduced votes: 600 above, then 400 when
    // the total is 1000.
    if (reductionApplies() && coowner == store.majorityHolder) {
        line(b, std::string("- Réduites à "_cp) + rightAligned(reducedVotes(sums), 6) + "      Suivant les dispositions de l'article 22");
        b.empty();
    }
    return b;
}

constexpr std::string_view PROXY_TABLE_HEADING =
    "Noms et adresses des mandataires      *  Représentant   *   Voix   *  Pouvoirs "_cp;
constexpr std::string_view PROXY_TABLE_ROW = "                                      *                 *          * ";

void proxyTableTitle(PrintBlock& b) {
    b.at(30, "- CONTROLE DES POUVOIRS -");
    b.end();
}

PrintBlock signatures() {
    PrintBlock b;
    line(b, STARS);
    b.empty();
    b.text("  Signature de secrétaire de séance"_cp);
    b.at(45, "Signature des scrutateurs");
    b.end();
    b.empty(3);
    b.at(30, "Signature du président"_cp);
    b.end();
    b.empty(5);
    line(b, STARS);
    b.empty();
    return b;
}

// The plain form: signatures, one heading and all 120 rows in a single block, with no heading
// repeated on later pages.
PrintBlock signaturesAndProxyTable() {
    PrintBlock b = signatures();
    proxyTableTitle(b);
    b.empty(2);
    line(b, PROXY_TABLE_HEADING);
    for (int i = 0; i < PROXY_TABLE_ROWS; ++i) line(b, PROXY_TABLE_ROW);
    return b;
}

// Today's law: the control table keeps its heading with its first row, and
// shows it again at the top of every page it goes on to.
void printProxyTableWithHeadings(int& used) {
    printFittedLines(used, signatures());
    PrintBlock first;
    proxyTableTitle(first);
    first.empty(2);
    line(first, PROXY_TABLE_HEADING);
    line(first, PROXY_TABLE_ROW);
    // Heading and first row are one block, so a page cannot end between them.
    printFitted(used, first);
    PrintBlock again;
    proxyTableTitle(again);
    again.empty();
    line(again, PROXY_TABLE_HEADING);
    // Starts at 1 because row 0 went out with the first heading; 119 more make 120. A stopped job
    // leaves the loop at once.
    for (int i = 1; i < PROXY_TABLE_ROWS && !jobStopped(); ++i) {
        // Tested before the row is printed: a row that would pass the page's last line first
        // closes the page, restarts the count and repeats the heading.
        if (used + 1 > jobLinesPerPage()) {
            endPage();
            used = linesAfterPageEnd();
            printFittedLines(used, again);
        }
        printLine(PROXY_TABLE_ROW);
        // printLine is not given the count, so it is raised by hand here; without that the page
        // test above would never come true.
        ++used;
    }
}

}  // namespace

void writeAttendanceSheet(const MeetingInfo& info) {
    // Taken once for the whole document, so the title page and all the blocks show figures from
    // the same sums.
    const data::CoownerKeySums sums = data::coownerKeySums(store);
    int used = 0;
    printFittedLines(used, titlePage(info, sums));
    endPage();
    used = linesAfterPageEnd();
    // p serves both as the place in the order of names and as the row of the meeting's list. The
    // loop also ends when the job is stopped.
    for (int p = 1; p <= store.coownerCount && !jobStopped(); ++p)
        printFitted(used,
                    coownerBlock(store.coownerOrder[static_cast<std::size_t>(p)], votedByPost(p), representedBy(p), sums),
                    Block::Form);
    endPage();
    used = linesAfterPageEnd();
    // Repeated headings are for paper under today's law; a file, which has no use for them, and
    // the other rule set take the single block.
    if (currentLaw() && !exportToFile) printProxyTableWithHeadings(used);
    else printFittedLines(used, signaturesAndProxyTable());
}

}  // namespace printing
