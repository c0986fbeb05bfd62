// The lot attribution, the address entry and the vote screen, each run in
// process on a hand-made store and driven by a script as a person would use
// it; the store is read back afterwards.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "meeting/attendance_list.hpp"
#include "data/fic_file.hpp"
#include "data/store.hpp"
#include "maintenance/address_entry.hpp"
#include "maintenance/analysis.hpp"
#include "maintenance/entry_support.hpp"
#include "maintenance/maintenance.hpp"
#include "platform/backend.hpp"
#include "platform/graphics.hpp"
#include "platform/headless.hpp"
#include "meeting/phase.hpp"
#include "shell/handlers.hpp"
#include "shell/menu_table.hpp"
#include "support/run_script.hpp"
#include "ui/fields.hpp"
#include "ui/menu.hpp"
#include "ui/screen.hpp"
#include "ui/widgets.hpp"
#include "meeting/assent.hpp"

namespace {

namespace fs = std::filesystem;
using data::store;

// --- running one screen on a script ------------------------------------------------

void resetToolkitState() {
    // The toolkit keeps these values in globals, so what one script left there would carry over
    // into the next screen run in the same process. runScreen clears them before it starts a
    // script.
    ui::copyMode = ui::CopyMode::Off;
    ui::copyBuffer.clear();
    ui::defaultPending = 0;
    ui::defaultButton = 0xFF;
    ui::lastExitKey = 0;
    ui::lastButtonChoice = 0;
}

using testsupport::paced;

// One entry of the text log: the place of a text and its wording. The log also gives a colour,
// which parseLog reads and drops, so no test here depends on it.
struct Drawn {
    int x, y;
    std::string text;   // UTF-8
};

// Turns the text log into entries, in drawing order. A line is expected to hold x, y, a colour
// number and then the text up to the end of the line.
std::vector<Drawn> parseLog(const std::string& log) {
    std::vector<Drawn> out;
    std::istringstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream l(line);
        Drawn d{};
        int colour = 0;
        // A line that does not begin with three numbers is passed over. A line with the three
        // numbers and nothing after them is kept with an empty text, which lets a test ask for an
        // empty text at a given place.
        if (!(l >> d.x >> d.y >> colour)) continue;
        std::getline(l, d.text);
        // The extraction of the colour stops before the blank that separates it from the text, so
        // exactly one blank is removed. Further blanks belong to the text: a right-aligned total
        // must come out as "  1200", not "1200".
        if (!d.text.empty() && d.text.front() == ' ') d.text.erase(0, 1);
        out.push_back(d);
    }
    return out;
}

// The texts appear in this order (others may come between).
void expectDrawnInOrder(const std::string& log, const std::vector<Drawn>& wanted) {
    // The index i only moves forward through the log, so each wanted text is looked for after the
    // one found before it. Position and wording must both match exactly.
    const std::vector<Drawn> drawn = parseLog(log);
    std::size_t i = 0;
    for (const Drawn& w : wanted) {
        while (i < drawn.size() && !(drawn[i].x == w.x && drawn[i].y == w.y && drawn[i].text == w.text)) ++i;
        if (i == drawn.size()) {
            // Only the first missing text is reported. By then the search has used up the log, so
            // the texts wanted after it could not be found either.
            ADD_FAILURE() << "not drawn (in this order): " << w.x << " " << w.y << " \"" << w.text << "\"";
            return;
        }
        // Steps past the match, so that the same text wanted twice in a row needs two drawings.
        // The vote screen test relies on this when it expects ALPHA at the same place two times
        // running.
        ++i;
    }
}

// Runs the screen on the paced script.  True when the screen returned by
// itself, false when the script ran out or an action was never taken.
bool runScreen(const std::string& scriptText, const std::function<void()>& screen, const std::string& name,
               std::string* textLog = nullptr) {
    // The script is paced and parsed before anything is started, so a mistake in a test's script
    // fails with its line number and leaves the graphics and the headless run untouched. The line
    // number is that of the paced text.
    headless::Script script;
    headless::ParseError error;
    if (!headless::parseScript(paced(scriptText), script, error)) {
        ADD_FAILURE() << "script line " << error.line << ": " << error.message;
        return false;
    }
    headless::Settings settings;
    // Each run works in a directory named after the test, and the text log goes into the same
    // place. Cases of one table share the name, so the log has to be read before the next case
    // runs.
    settings.screensDir = testsupport::freshDir("stages-" + name).string();
    settings.endGrace = 200;
    settings.stallLimit = 20000;
    gfx::initGraph();
    ui::applyPalette();
    resetToolkitState();
    const std::string logPath = settings.screensDir + "/text.log";
    // The log is attached before the script starts and before the screen is called, so that the
    // first texts the screen draws are in it. Callers that pass no string get no log.
    if (textLog != nullptr) gfx::setTextLogPath(logPath.c_str());
    headless::start(std::move(script), settings);
    bool returned = true;
    // A screen that goes on asking for input once the script is used up is left through HostExit.
    // It is turned into a false result here so that the caller's ASSERT_TRUE reports it instead of
    // the whole test program ending.
    try {
        screen();
    } catch (const backend::HostExit&) {
        returned = false;
    }
    // Reached both after a normal return and after a HostExit, so the next run does not start on
    // top of this one. The log is then detached before its file is read back.
    headless::stop();
    if (textLog != nullptr) {
        gfx::setTextLogPath(nullptr);
        *textLog = testsupport::readWholeFile(logPath);
    }
    return returned;
}

// Each click ends with its own line break, as do the constants built from it, so scripts can be
// put together with a plain +. Typed text and keys in the tests must bring their own line break
// for the same reason.
std::string click(int x, int y) { return "click " + std::to_string(x) + " " + std::to_string(y) + "\n"; }

// --- building stores -----------------------------------------------------------------

void emptyFile(int lotCount) {
    // Starts each case from cleared records, because the store is one global shared by all the
    // tests. The lots are numbered from 1 and each has 100 parts under key 1, so 12 lots give a
    // total of 1200.
    data::clearStoreRecords();
    store.meetingOpened = false;
    // An address made of this name as its line, with LYON and 1000, is what the address tests use
    // for a resident. The street in coownershipAddress is not part of that record. The postal code
    // is text here but a number in an address.
    store.coownershipName = "LES TILLEULS";
    store.coownershipAddress = "2 RUE DES LILAS";
    store.coownershipCity = "LYON";
    store.coownershipPostalCode = "01000";
    store.lotCount = static_cast<std::int16_t>(lotCount);
    for (int i = 1; i <= lotCount; ++i) {
        store.lots[static_cast<std::size_t>(i)].number = std::to_string(i);
        store.lots[static_cast<std::size_t>(i)].quoteParts[1] = 100;
    }
}

// Adds a co-owner without looking for one of the same name and without giving it a lot. The caller
// must stay within data::MAX_COOWNERS, since the count is raised and the slot written with no
// check.
int addCoowner(std::string_view name, std::int16_t address = 0, std::int16_t correspondent = 0) {
    // The count is raised first, so the first co-owner gets index 1. Index 0 is kept to mean none,
    // in a lot's owner as in the address and correspondent links.
    int k = ++store.coownerCount;
    data::Coowner& c = store.coowners[static_cast<std::size_t>(k)];
    c.name = name;
    c.address = address;
    c.correspondent = correspondent;
    return k;
}

std::int16_t address(std::string_view line, std::string_view city, std::int32_t code) {
    return data::findOrAddAddress(line, city, code);
}

// Gives the owner's name rather than its index, so the tables of expected results do not depend on
// the order in which records were made. An unattributed lot gives an empty text.
std::string ownerOf(int lot) {
    int k = store.lots[static_cast<std::size_t>(lot)].owner;
    return k == 0 ? std::string() : store.coowners[static_cast<std::size_t>(k)].name.str();
}

// --- lot attribution ----------------------------------------------------------------------

constexpr int END_OF_ATTRIBUTION_X = 488, END_OF_ATTRIBUTION_Y = 400;
// The row is counted on the page shown, from 1 to 10, and is not the lot number. Row 1 is clicked
// at y 169 and row 10 at y 349; on a page that starts at lot 16, row 10 is lot 25.
std::string ownerRow(int row) { return click(300, 161 + 20 * (row - 1) + 8); }
const std::string END_ATTRIBUTION = click(END_OF_ATTRIBUTION_X, END_OF_ATTRIBUTION_Y);
const std::string COPY = click(266, 400);
const std::string PAGE_DOWN = click(574, 350);
const std::string PAGE_UP = click(574, 172);
// Opens the panel that asks for a lot number. The scripts follow it with the number and Enter, or
// with a click that cancels; the number is that of the lot wanted at the top, held back to the
// last page if need be.
const std::string LOTS = click(88, 146);

// One run of the attribution screen, from the owners set beforehand to the owners read back. The
// count of co-owners is given apart because it shows what the names cannot: a duplicate record, or
// one that stays after its last lot was taken away.
struct AttributionCase {
    const char* what;
    int lotCount;
    std::vector<std::pair<int, const char*>> owners;   // lot, owner name before the screen
    std::string script;
    std::map<int, std::string> expected;              // lot -> owner after; every other lot unattributed
    int coownersAfter;
};

// The paging cases are told by the lot a typed name lands on. With 25 lots, two pages down give a
// top of 16, so X in row 10 goes to lot 25; Enter then returns to row 1 of that last page, and Y
// goes to lot 16. A jump to lot 12 puts that lot in row 1, while a jump to 24 is held at 16.
TEST(LotAttribution, TypedNamesCopyModeAndPaging) {
    const AttributionCase cases[] = {
        {"a new name creates one co-owner, whatever the number of lots given it", 12, {},
         ownerRow(1) + "type DUPONT\nkey Enter\ntype DUPONT\nkey Enter\ntype MARTIN\n" + END_ATTRIBUTION,
         {{1, "DUPONT"}, {2, "DUPONT"}, {3, "MARTIN"}}, 2},
        {"the exact name of a co-owner attributes the lot to it", 12, {{1, "DURAND"}},
         ownerRow(2) + "type DURAND\n" + END_ATTRIBUTION, {{1, "DURAND"}, {2, "DURAND"}}, 1},
        {"a name typed in lower case comes back in capitals", 12, {{1, "DURAND"}},
         ownerRow(4) + "type durand\n" + END_ATTRIBUTION, {{1, "DURAND"}, {4, "DURAND"}}, 1},
        {"emptying a field unattributes the lot; the co-owner stays", 12, {{1, "DURAND"}, {2, "DURAND"}},
         ownerRow(1) + "key Esc\nkey Enter\n" + END_ATTRIBUTION, {{2, "DURAND"}}, 1},
        {"Enter on an untouched lower-case name keeps the owner", 12, {{1, "dupont"}},
         ownerRow(1) + "key Enter\nkey Enter\n" + END_ATTRIBUTION, {{1, "dupont"}}, 1},
        {"the screen opens with copy mode off and nothing to copy", 12, {},
         ownerRow(1) + "key Enter\n" + END_ATTRIBUTION, {}, 0},
        {"copy mode fills every empty field opened, until the end", 12, {{1, "DURAND"}},
         ownerRow(1) + COPY + ownerRow(2) + "key Enter\nkey Enter\n" + END_ATTRIBUTION,
         {{1, "DURAND"}, {2, "DURAND"}, {3, "DURAND"}, {4, "DURAND"}}, 1},
        {"Copier with no row current turns copy mode off", 12, {{1, "DURAND"}},
         ownerRow(1) + COPY + ownerRow(2) + "key Esc\n" + click(500, 146) + COPY + ownerRow(3) + "key Enter\n" +
             END_ATTRIBUTION,
         {{1, "DURAND"}}, 1},
        {"Copier on an unattributed row turns copy mode off", 12, {{1, "DURAND"}},
         ownerRow(1) + COPY + ownerRow(5) + "key Esc\n" + COPY + ownerRow(6) + "key Enter\n" + END_ATTRIBUTION,
         {{1, "DURAND"}}, 1},
        {"Enter after row 10 goes on at row 1 of the next page", 25, {},
         ownerRow(10) + "type X\nkey Enter\ntype Y\n" + END_ATTRIBUTION, {{10, "X"}, {11, "Y"}}, 2},
        {"Enter on the last page starts again at its first row", 25, {},
         PAGE_DOWN + PAGE_DOWN + ownerRow(10) + "type X\nkey Enter\ntype Y\n" + END_ATTRIBUTION,
         {{25, "X"}, {16, "Y"}}, 2},
        {"pages of 25 lots start at 1, 11, 16 and page-down stays on the last", 25, {},
         PAGE_DOWN + PAGE_DOWN + PAGE_DOWN + ownerRow(1) + "type Z\n" + END_ATTRIBUTION, {{16, "Z"}}, 1},
        {"page-up from 16 gives 6, then 1", 25, {},
         PAGE_DOWN + PAGE_DOWN + PAGE_UP + ownerRow(1) + "type A\n" + PAGE_UP + ownerRow(1) + "type B\n" +
             END_ATTRIBUTION,
         {{6, "A"}, {1, "B"}}, 2},
        {"Voir le lot numero 24 of 25 shows lots 16..25", 25, {},
         LOTS + "type 24\nkey Enter\n" + ownerRow(1) + "type Q\n" + END_ATTRIBUTION, {{16, "Q"}}, 1},
        {"a lot number that no lot carries leaves the page", 25, {},
         PAGE_DOWN + LOTS + "type 99\nkey Enter\n" + ownerRow(1) + "type Q\n" + END_ATTRIBUTION, {{11, "Q"}}, 1},
        {"Annuler leaves the page", 25, {},
         LOTS + "type 24\n" + click(248, 220) + ownerRow(1) + "type Q\n" + END_ATTRIBUTION, {{1, "Q"}}, 1},
        {"the scroll track opens the same panel", 25, {},
         click(574, 260) + "type 12\nkey Enter\n" + ownerRow(1) + "type Q\n" + END_ATTRIBUTION, {{12, "Q"}}, 1},
        {"seven lots: rows past the last lot cannot be edited", 7, {},
         ownerRow(9) + "type IGNORED\n" + ownerRow(7) + "type A\nkey Enter\ntype B\n" + END_ATTRIBUTION,
         {{7, "A"}, {1, "B"}}, 2},
        {"seven lots: paging never leaves lot 1", 7, {},
         PAGE_DOWN + PAGE_UP + PAGE_DOWN + ownerRow(1) + "type A\n" + END_ATTRIBUTION, {{1, "A"}}, 1},
    };
    for (const AttributionCase& c : cases) {
        SCOPED_TRACE(c.what);
        emptyFile(c.lotCount);
        // A name listed for several lots must give one record only, so it is looked up before it
        // is added. Two lots of DURAND therefore start with a co-owner count of 1.
        for (const auto& [lot, name] : c.owners) {
            int k = data::findCoowner(name);
            if (k == 0) k = addCoowner(name);
            store.lots[static_cast<std::size_t>(lot)].owner = static_cast<std::int16_t>(k);
        }
        // Left over from an earlier screen: the attribution must not use them.
        ui::copyMode = ui::CopyMode::On;
        ui::copyBuffer = "RESTE";
        // An unfinished screen stops the whole test, because the store would then hold a half-done
        // entry and the comparisons below would mean nothing.
        ASSERT_TRUE(runScreen(c.script, maintenance::runLotAttribution, "attribution"));
        // Goes through all the lots, not just those listed, so a name that landed on a wrong lot
        // is caught too. A lot absent from the expected map must have no owner.
        for (int lot = 1; lot <= c.lotCount; ++lot) {
            auto it = c.expected.find(lot);
            EXPECT_EQ(ownerOf(lot), it == c.expected.end() ? "" : it->second) << "lot " << lot;
        }
        EXPECT_EQ(store.coownerCount, c.coownersAfter);
        // Some scripts end the screen with copy mode still on, such as the one that fills lots 2
        // to 4. The screen has to turn it off and empty the buffer itself on the way out.
        EXPECT_EQ(ui::copyMode, ui::CopyMode::Off) << "copy mode left on";
        EXPECT_TRUE(ui::copyBuffer.empty()) << "copy buffer left filled";
    }
}

TEST(LotAttribution, FullCoownerTableRefusesANewNameAndKeepsTheOwner) {
    emptyFile(12);
    // Fills the table up to its last slot, so that any new name needs a record that cannot be had.
    // The names C1, C2 and so on match the indexes, which is why owner 1 reads back as C1.
    for (int k = 1; k <= data::MAX_COOWNERS; ++k) addCoowner("C" + std::to_string(k));
    store.lots[1].owner = 1;
    store.lots[2].owner = 2;
    // A new name on lot 1 is refused (the box is closed with Enter); an
    // existing name on lot 3 still works.
    std::string script = ownerRow(1) + "key Esc\ntype NOUVEAU\nkey Enter\nkey Enter\n" + ownerRow(3) + "type C7\n" +
                         END_ATTRIBUTION;
    // On lot 1, Esc empties the field, the first Enter hands in NOUVEAU and the second closes the
    // box. Typing C7 on lot 3 needs no new record, so it has to work although the table is full.
    ASSERT_TRUE(runScreen(script, maintenance::runLotAttribution, "attribution-full"));
    EXPECT_EQ(store.coownerCount, data::MAX_COOWNERS);
    EXPECT_EQ(ownerOf(1), "C1");
    EXPECT_EQ(ownerOf(2), "C2");
    EXPECT_EQ(ownerOf(3), "C7");
    EXPECT_EQ(data::findCoowner("NOUVEAU"), 0);
}

// Three names are given to lots 1 to 3, then lot 2 is emptied. BBB keeps its record until
// removeCoownersWithoutLots is called, which leaves two co-owners and must make lot 3 follow CCC
// to its new index.
TEST(LotAttribution, RemovedCoownersLeaveNoStaleSlot) {
    emptyFile(12);
    std::string script = ownerRow(1) + "type AAA\nkey Enter\ntype BBB\nkey Enter\ntype CCC\n" + ownerRow(2) +
                         "key Esc\nkey Enter\n" + END_ATTRIBUTION;
    ASSERT_TRUE(runScreen(script, maintenance::runLotAttribution, "attribution-removal"));
    data::removeCoownersWithoutLots();
    ASSERT_EQ(store.coownerCount, 2);
    EXPECT_EQ(ownerOf(1), "AAA");
    EXPECT_EQ(ownerOf(3), "CCC");
    EXPECT_TRUE(store.coowners[3].name.empty()) << "the vacated slot still holds " << store.coowners[3].name.str();
    // Every screen that steps through co-owners stays within the ones left.
    data::sortCoownersByName();
    // Tries positions on both sides of the valid range as well as inside it. With two co-owners
    // left, positions 1 and 2 must give an index of 1 or 2, while -1, 0, 3 and beyond must give 0.
    for (int p = -1; p <= data::MAX_COOWNERS + 1; ++p) {
        int k = maintenance::coownerAtPosition(p);
        if (p < 1 || p > store.coownerCount) EXPECT_EQ(k, 0) << "position " << p;
        else EXPECT_TRUE(k >= 1 && k <= store.coownerCount) << "position " << p;
    }
}

// --- address entry --------------------------------------------------------------------------

const std::string SAME_ADDRESS = click(153, 183);
const std::string OTHER_ADDRESS = click(153, 206);
const std::string SKIP_YES = click(377, 351);
const std::string BUILDING = click(525, 183);
const std::string LINE = click(300, 235);
const std::string POSTAL = click(195, 266);
const std::string CITY = click(400, 266);
const std::string CORRESPONDENT = click(400, 290);
const std::string PREVIOUS = click(95, 320);
const std::string NEXT = click(538, 320);
const std::string END_ADDRESSES = click(495, 370);
// The letters stand 16 pixels apart from A at x 116, so Z is clicked at x 516. Only capitals A to
// Z give a place on the strip.
std::string letter(char c) { return click(116 + 16 * (c - 'A'), 320); }

// Valid only for a co-owner that has an address. Without one the index is 0 and slot 0 would be
// read, so a test that expects no address must look at the index itself, as the case of the
// emptied line does.
const data::PostalAddress& addressOf(int coowner) {
    return store.addresses[static_cast<std::size_t>(store.coowners[static_cast<std::size_t>(coowner)].address)];
}

std::string correspondentOf(int coowner) {
    int j = store.coowners[static_cast<std::size_t>(coowner)].correspondent;
    return j == 0 ? std::string() : store.correspondents[static_cast<std::size_t>(j)].name.str();
}

struct AddressCase {
    const char* what;
    // The setup and the check are functions because they work on the global store: they must run
    // when their case comes up, after emptyFile has cleared it, not when the table is built.
    std::function<void()> setup;   // after emptyFile(12)
    std::string script;
    std::function<void()> check;
};

// The rule behind most cases is that an address record may serve several co-owners, so a
// correction must never reach the others. Scripts start on the co-owner in position 1, and NEXT
// steps to the following one.
TEST(AddressEntry, SharedAddressesResidentsAndCorrections) {
    // Co-owners are added in the order ALPHA, BRAVO, CHARLIE (index = name order).
    const AddressCase cases[] = {
        {"a city typed for a shared address changes it for the shown co-owner only",
         [] {
             // Both co-owners are linked to the same record. Typing LILLE for ALPHA must therefore
             // give ALPHA another record with the same line and postal code, and leave PARIS in
             // the one BRAVO keeps.
             std::int16_t a = address("RUE X", "PARIS", 75001);
             addCoowner("ALPHA", a);
             addCoowner("BRAVO", a);
         },
         CITY + "key Esc\ntype LILLE\nkey Enter\n" + END_ADDRESSES,
         [] {
             EXPECT_NE(store.coowners[1].address, store.coowners[2].address);
             EXPECT_EQ(addressOf(1).line, "RUE X");
             EXPECT_EQ(addressOf(1).city, "LILLE");
             EXPECT_EQ(addressOf(1).postalCode, 75001);
             EXPECT_EQ(addressOf(2).city, "PARIS");
         }},
        {"a postal code typed for a shared address changes it for the shown co-owner only",
         [] {
             std::int16_t a = address("RUE X", "PARIS", 75001);
             addCoowner("ALPHA", a);
             addCoowner("BRAVO", a);
         },
         NEXT + POSTAL + "key Esc\ntype 01200\n" + END_ADDRESSES,
         [] {
             // NEXT comes first in this script, so it is BRAVO who gets the new code. The typed
             // 01200 is stored as the number 1200; its leading zero exists only in the text shown.
             EXPECT_EQ(addressOf(1).postalCode, 75001);
             EXPECT_EQ(addressOf(2).postalCode, 1200);
             EXPECT_EQ(addressOf(2).line, "RUE X");
             EXPECT_EQ(addressOf(2).city, "PARIS");
         }},
        {"an address of its own is corrected in place",
         [] { addCoowner("ALPHA", address("RUE X", "PARIS", 75001)); },
         CITY + "key Esc\ntype NICE\nkey Enter\n" + END_ADDRESSES,
         [] {
             // The index is still 1 and the count is still 1: nobody else uses the record, so the
             // city is changed inside it and no second record is made.
             EXPECT_EQ(store.coowners[1].address, 1);
             EXPECT_EQ(store.addressCount, 1);
             EXPECT_EQ(addressOf(1).city, "NICE");
         }},
        {"Identique links every resident to one co-ownership address",
         [] {
             addCoowner("ALPHA");
             addCoowner("BRAVO");
         },
         SAME_ADDRESS + NEXT + SAME_ADDRESS + END_ADDRESSES,
         [] {
             // Identique is clicked for both co-owners but only one record may exist afterwards,
             // so the second click must find the one the first click made. The co-ownership's
             // name, not its street, becomes the line.
             EXPECT_EQ(store.addressCount, 1);
             EXPECT_EQ(store.coowners[1].address, 1);
             EXPECT_EQ(store.coowners[2].address, 1);
             EXPECT_EQ(addressOf(1).line, "LES TILLEULS");
             EXPECT_EQ(addressOf(1).city, "LYON");
             EXPECT_EQ(addressOf(1).postalCode, 1000);
         }},
        {"a resident's city cannot be typed: the co-ownership's address stays shared",
         [] {
             std::int16_t home = address("LES TILLEULS", "LYON", 1000);
             addCoowner("ALPHA", home);
             addCoowner("BRAVO", home);
         },
         CITY + "type PARIS\nkey Enter\n" + POSTAL + "type 75001\nkey Enter\n" + END_ADDRESSES,
         [] {
             // Neither typed value may reach the record. If the city were accepted, it would
             // either move BRAVO as well or part the two residents.
             EXPECT_EQ(store.addressCount, 1);
             EXPECT_EQ(store.coowners[1].address, store.coowners[2].address);
             EXPECT_EQ(addressOf(1).city, "LYON");
             EXPECT_EQ(addressOf(1).postalCode, 1000);
         }},
        {"Autre drops a resident's link but keeps another address",
         [] {
             addCoowner("ALPHA", address("LES TILLEULS", "LYON", 1000));
             addCoowner("BRAVO", address("RUE X", "PARIS", 75001));
         },
         OTHER_ADDRESS + NEXT + OTHER_ADDRESS + OTHER_ADDRESS + END_ADDRESSES,
         [] {
             // ALPHA's link goes back to 0 because it pointed at the co-ownership's address.
             // BRAVO's record 2 is an ordinary address, and two clicks on Autre must leave it
             // alone.
             EXPECT_EQ(store.coowners[1].address, 0);
             EXPECT_EQ(store.coowners[2].address, 2);
         }},
        {"a corrected line keeps the co-owner's city and postal code",
         [] {
             std::int16_t a = address("RUE X", "PARIS", 75001);
             addCoowner("ALPHA", a);
             addCoowner("BRAVO", a);
         },
         LINE + "key Esc\ntype RUE Y\n" + END_ADDRESSES,
         [] {
             // The new line needs a new record, since BRAVO still lives at RUE X. City and postal
             // code were not typed, so they have to be carried over from the old record.
             EXPECT_EQ(addressOf(1).line, "RUE Y");
             EXPECT_EQ(addressOf(1).city, "PARIS");
             EXPECT_EQ(addressOf(1).postalCode, 75001);
             EXPECT_EQ(addressOf(2).line, "RUE X");
         }},
        {"a line another co-owner lives at brings his postal code and city; another city then parts them",
         [] {
             addCoowner("ALPHA", address("RUE X", "PARIS", 75001));
             addCoowner("BRAVO");
         },
         NEXT + LINE + "type RUE X\nkey Enter\nkey Enter\n" + END_ADDRESSES,
         [] {
             // Typing a known line links BRAVO to ALPHA's record, and the two Enters then pass
             // through the line and the postal code. Going through a field unchanged must not part
             // them, so one record remains.
             EXPECT_EQ(store.coowners[2].address, store.coowners[1].address);
             EXPECT_EQ(store.addressCount, 1);
             EXPECT_EQ(addressOf(2).postalCode, 75001);
             EXPECT_EQ(addressOf(2).city, "PARIS");
         }},
        {"then a city of his own gives the co-owner an address of his own",
         [] {
             addCoowner("ALPHA", address("RUE X", "PARIS", 75001));
             addCoowner("BRAVO");
         },
         NEXT + LINE + "type RUE X\nkey Enter\nkey Enter\nkey Esc\ntype LILLE\nkey Enter\n" + END_ADDRESSES,
         [] {
             // Same start as the case before, but the city is emptied and typed anew. That is a
             // real change to a shared record, so BRAVO gets his own, with the line and code that
             // came from ALPHA.
             EXPECT_NE(store.coowners[2].address, store.coowners[1].address);
             EXPECT_EQ(addressOf(1).city, "PARIS");
             EXPECT_EQ(addressOf(2).line, "RUE X");
             EXPECT_EQ(addressOf(2).city, "LILLE");
             EXPECT_EQ(addressOf(2).postalCode, 75001);
         }},
        {"Enter through an unchanged lower-case address changes nothing",
         [] {
             // Fields hand back capitals, so a plain comparison of RUE X with rue x would see a
             // change and make a new record. The entry must be recognised as untouched instead,
             // and the stored small letters must survive.
             std::int16_t a = address("rue x", "paris", 75001);
             addCoowner("ALPHA", a);
             addCoowner("BRAVO", a);
         },
         LINE + "key Enter\nkey Enter\nkey Enter\n" + END_ADDRESSES,
         [] {
             EXPECT_EQ(store.addressCount, 1);
             EXPECT_EQ(store.coowners[1].address, 1);
             EXPECT_EQ(addressOf(1).line, "rue x");
             EXPECT_EQ(addressOf(1).city, "paris");
         }},
        {"line, postal code and city in one Enter chain",
         [] { addCoowner("ALPHA"); },
         LINE + "type RUE Z\nkey Enter\ntype 13001\nkey Enter\ntype MARSEILLE\nkey Enter\n" + END_ADDRESSES,
         [] {
             EXPECT_EQ(addressOf(1).line, "RUE Z");
             EXPECT_EQ(addressOf(1).postalCode, 13001);
             EXPECT_EQ(addressOf(1).city, "MARSEILLE");
         }},
        {"the co-ownership's name typed as a line makes a resident",
         [] {
             addCoowner("ALPHA", address("LES TILLEULS", "LYON", 1000));
             addCoowner("BRAVO");
         },
         NEXT + LINE + "type LES TILLEULS\n" + END_ADDRESSES,
         [] {
             // No city or postal code is typed here: the co-ownership's name alone is enough to
             // link BRAVO to the record that ALPHA already uses.
             EXPECT_EQ(store.coowners[2].address, store.coowners[1].address);
             EXPECT_EQ(store.addressCount, 1);
         }},
        {"an emptied line removes the address",
         [] { addCoowner("ALPHA", address("RUE X", "PARIS", 75001)); },
         LINE + "key Esc\n" + END_ADDRESSES, [] { EXPECT_EQ(store.coowners[1].address, 0); }},
        {"building typed for a resident",
         [] { addCoowner("ALPHA", address("LES TILLEULS", "LYON", 1000)); },
         BUILDING + "type b2\nkey Enter\n" + END_ADDRESSES, [] { EXPECT_EQ(store.coowners[1].building, "B2"); }},
        {"a correspondent typed, then removed; its record stays",
         [] {
             addCoowner("ALPHA");
             addCoowner("BRAVO", 0, data::findOrAddCorrespondent("GERANT"));
         },
         CORRESPONDENT + "type GERANT\n" + NEXT + CORRESPONDENT + "key Esc\n" + END_ADDRESSES,
         [] {
             // ALPHA's typed GERANT finds BRAVO's existing record, and emptying BRAVO's field only
             // undoes his link. The count therefore stays at 1 through both steps.
             EXPECT_EQ(correspondentOf(1), "GERANT");
             EXPECT_EQ(correspondentOf(2), "");
             EXPECT_EQ(store.correspondentCount, 1);
         }},
        {"an untouched lower-case correspondent keeps its record",
         [] { addCoowner("ALPHA", 0, data::findOrAddCorrespondent("gerant")); },
         CORRESPONDENT + "key Enter\n" + END_ADDRESSES,
         [] {
             EXPECT_EQ(correspondentOf(1), "gerant");
             EXPECT_EQ(store.correspondentCount, 1);
         }},
        {"the arrows go round: previous from the first shows the last",
         [] {
             addCoowner("ALPHA");
             addCoowner("BRAVO");
             addCoowner("CHARLIE");
         },
         PREVIOUS + CORRESPONDENT + "type P1\n" + NEXT + NEXT + CORRESPONDENT + "type P2\n" + END_ADDRESSES,
         [] {
             // PREVIOUS goes from position 1 round to 3, so P1 is CHARLIE's. Two steps forward
             // then pass over ALPHA and stop at BRAVO, who gets P2.
             EXPECT_EQ(correspondentOf(3), "P1");
             EXPECT_EQ(correspondentOf(2), "P2");
         }},
        {"letters jump by initial, past the names when none is that late",
         [] {
             addCoowner("DUPONT");
             addCoowner("MARTIN");
             addCoowner("PETIT");
         },
         letter('N') + CORRESPONDENT + "type N\n" + letter('M') + CORRESPONDENT + "type M\n" + letter('Z') +
             CORRESPONDENT + "type Z\n" + END_ADDRESSES,
         [] {
             // A letter goes to the first name whose initial is not before it. N finds no name of
             // its own and gives PETIT, M gives MARTIN, and Z, later than all three, falls back on
             // the first, DUPONT.
             EXPECT_EQ(correspondentOf(1), "Z");
             EXPECT_EQ(correspondentOf(2), "M");
             EXPECT_EQ(correspondentOf(3), "N");
         }},
        {"skipping the addressed co-owners goes round once and ends at the first",
         [] {
             addCoowner("ALPHA", address("RUE A", "PARIS", 75001));
             addCoowner("BRAVO");
             addCoowner("CHARLIE", address("RUE C", "PARIS", 75001));
             addCoowner("DELTA");
         },
         SKIP_YES + NEXT + CORRESPONDENT + "type X1\n" + NEXT + CORRESPONDENT + "type X2\n" + NEXT +
             CORRESPONDENT + "type X3\n" + NEXT + CORRESPONDENT + "key Esc\ntype X4\n" + END_ADDRESSES,
         [] {
             // With the skipping on, the arrow goes from ALPHA to BRAVO, then over CHARLIE to
             // DELTA. BRAVO's X1 does not show in the end because the last step returns to him,
             // empties the field and types X4.
             EXPECT_EQ(correspondentOf(4), "X2");
             EXPECT_EQ(correspondentOf(1), "X3");   // past the last: the first, and the skipping ends
             EXPECT_EQ(correspondentOf(2), "X4");   // so the next arrow steps one by one again
             EXPECT_EQ(correspondentOf(3), "");
         }},
        {"skipping with every co-owner addressed goes back to the first",
         [] {
             addCoowner("ALPHA", address("RUE A", "PARIS", 75001));
             addCoowner("BRAVO", address("RUE B", "PARIS", 75001));
         },
         NEXT + SKIP_YES + NEXT + CORRESPONDENT + "type X\n" + NEXT + CORRESPONDENT + "type Y\n" + END_ADDRESSES,
         [] {
             EXPECT_EQ(correspondentOf(1), "X");
             EXPECT_EQ(correspondentOf(2), "Y");   // the mode went off: next steps one by one
         }},
    };
    // The store is rebuilt for each case, so the record numbers in the checks can be counted from
    // 1 in the order of that case's setup.
    for (const AddressCase& c : cases) {
        SCOPED_TRACE(c.what);
        emptyFile(12);
        c.setup();
        ASSERT_TRUE(runScreen(c.script, maintenance::runAddressEntry, "addresses"));
        c.check();
    }
}

TEST(AddressEntry, FullTablesRefuseAndKeepTheLinks) {
    emptyFile(12);
    // Each line is different, so each call takes a record of its own and RUE 9 is record 9. That
    // is how the expected indexes 5 and 9 below are known.
    for (int i = 1; i <= data::MAX_ADDRESSES; ++i) address("RUE " + std::to_string(i), "PARIS", 75001);
    for (int i = 1; i <= data::MAX_CORRESPONDENTS; ++i) data::findOrAddCorrespondent("G" + std::to_string(i));
    addCoowner("ALPHA", 5, 7);
    addCoowner("BRAVO", 9);
    std::string script = SAME_ADDRESS + "key Enter\n"                          // no room for the co-ownership's
                         + CORRESPONDENT + "key Esc\ntype NOUVEAU\nkey Enter\nkey Enter\n"   // nor a new name
                         + NEXT + CITY + "key Esc\ntype NICE\nkey Enter\n"    // not shared: in place
                         + LINE + "key Esc\ntype RUE NEUVE\nkey Enter\nkey Enter\n"  // a new line: no room
                         + END_ADDRESSES;
    // What decides between refusal and success is whether a new record is needed. BRAVO's city
    // fits into the record only he uses and becomes NICE, while his new line needs a free record,
    // so the box comes up and RUE 9 stays.
    ASSERT_TRUE(runScreen(script, maintenance::runAddressEntry, "addresses-full"));
    EXPECT_EQ(store.addressCount, data::MAX_ADDRESSES);
    EXPECT_EQ(store.correspondentCount, data::MAX_CORRESPONDENTS);
    EXPECT_EQ(store.coowners[1].address, 5);
    EXPECT_EQ(store.coowners[1].correspondent, 7);
    EXPECT_EQ(store.coowners[2].address, 9);
    EXPECT_EQ(addressOf(2).line, "RUE 9");
    EXPECT_EQ(addressOf(2).city, "NICE");
}

TEST(AddressEntry, NotOpenedWithoutCoowners) {
    emptyFile(12);
    // The script is empty, so the screen has to return without asking for any input. If it waited,
    // the run would end through HostExit and give false.
    EXPECT_TRUE(runScreen("", maintenance::runAddressEntry, "addresses-none"));
}

struct LetterCase {
    char letter;
    const char* shown;
};

TEST(AddressEntry, JumpToLetterComparesTheFirstByte) {
    emptyFile(10);
    addCoowner("PETIT");
    addCoowner("DUPONT");
    addCoowner("");
    addCoowner("\x90TIENNE");   // capital E acute, after every letter
    addCoowner("MARTIN");
    // The co-owners were added out of order, and the jump works on the sorted order. Names compare
    // by their bytes: \x90 is greater than Z (0x5A), so that name comes last and answers both Q
    // and Z.
    data::sortCoownersByName();
    const LetterCase cases[] = {{'A', "DUPONT"}, {'D', "DUPONT"}, {'E', "MARTIN"}, {'M', "MARTIN"},
                                {'N', "PETIT"},  {'Q', "\x90TIENNE"}, {'Z', "\x90TIENNE"}};
    for (const LetterCase& c : cases) {
        maintenance::jumpToLetter(c.letter);
        int k = maintenance::coownerAtPosition(maintenance::addressEntryPosition);
        EXPECT_EQ(store.coowners[static_cast<std::size_t>(k)].name, c.shown) << "letter " << c.letter;
    }
    emptyFile(10);
    addCoowner("ALPHA");
    // No name is as late as Z, so the position falls back to 1 and does not stay past the end of
    // the list.
    maintenance::jumpToLetter('Z');
    EXPECT_EQ(maintenance::addressEntryPosition, 1);
}

TEST(EntrySupport, PostalCodesKeepFiveDigitsAndUntouchedFieldsAreRecognised) {
    // Zero means no code and gives an empty text. Shorter numbers are filled with zeros to five
    // places, a longer one is not cut, and a negative one is filled with blanks instead.
    const std::pair<std::int32_t, const char*> codes[] = {
        {0, ""}, {1000, "01000"}, {75001, "75001"}, {1, "00001"}, {123456, "123456"}, {-5, "   -5"}};
    for (const auto& [code, text] : codes) EXPECT_EQ(maintenance::postalCodeText(code), text) << code;
    // A text with anything but digits gives 0 as a whole: 12A does not count as 12. An empty field
    // gives 0 too, the value that postalCodeText shows as empty.
    const std::pair<const char*, std::int32_t> digits[] = {{"", 0}, {"01000", 1000}, {"75001", 75001}, {"12A", 0}};
    for (const auto& [text, value] : digits) EXPECT_EQ(maintenance::digitsValue(text), value) << text;
    // The comparison ignores letter case and leading blanks, because a field may give back a
    // stored name in another form than it was stored. One different letter, or text against an
    // empty field, is still a change.
    EXPECT_TRUE(maintenance::entryUnchanged("DUPONT", "dupont"));
    EXPECT_TRUE(maintenance::entryUnchanged("DUPONT", "  Dupont"));
    EXPECT_TRUE(maintenance::entryUnchanged("   ", "   "));
    EXPECT_FALSE(maintenance::entryUnchanged("DUPONT", "DUPOND"));
    EXPECT_FALSE(maintenance::entryUnchanged("", "X"));
}

// --- vote screen ------------------------------------------------------------------------------

const std::string VOTES_PREVIOUS = click(87, 333);
const std::string VOTES_NEXT = click(555, 333);
// This strip starts at x 122 and lies lower than the one of the address screen, so the two helpers
// cannot be exchanged. Z is clicked at x 522.
std::string votesLetter(char c) { return click(122 + 16 * (c - 'A'), 333); }

// Looks for any text in the two columns where the vote screen draws a co-owner's name, address,
// postal code and city. The figures are at x 115 and do not count here.
bool drawnInPanel(const std::string& log) {
    for (const Drawn& d : parseLog(log))
        if (d.x == 74 || d.x == 122) return true;
    return false;
}

TEST(VoteCountScreen, WithoutCoownersTheStripDoesNothing) {
    emptyFile(12);
    // emptyFile writes the quote parts straight into the lots, so the totals and votes have to be
    // worked out before the vote screen is run.
    data::computeTotalsAndVotes();
    std::string log;
    std::string script = VOTES_PREVIOUS + VOTES_NEXT + votesLetter('A') + votesLetter('Z') + "key Enter\n";
    ASSERT_TRUE(runScreen(script, maintenance::runVoteCountScreen, "votes-none", &log));
    EXPECT_FALSE(drawnInPanel(log)) << log;
    // With nobody to show, both figures must still be drawn, but as empty texts rather than as 0.
    // parseLog keeps such entries, so they can be asked for by position.
    expectDrawnInOrder(log, {{115, 258, ""}, {115, 302, ""}});
}

TEST(VoteCountScreen, StepsOnlyThroughTheCoownersInUse) {
    emptyFile(12);
    addCoowner("BRAVO", address("RUE B", "PARIS", 75001));
    addCoowner("ALPHA", address("LES TILLEULS", "LYON", 1000), data::findOrAddCorrespondent("GERANT"));
    // BRAVO gets one lot and ALPHA two, at 100 parts each. The expected figures follow from this:
    // 100 for BRAVO and 200 for ALPHA.
    store.lots[1].owner = 1;
    store.lots[2].owner = 2;
    store.lots[3].owner = 2;
    store.coowners[2].building = "C";
    // What a removal that left its slot and the order behind would look like.
    store.coowners[3].name = "ZOMBIE";
    // Position 1 points at slot 3, which lies beyond the count of 2. The screen must pass over it
    // and go through ALPHA (2), then BRAVO (1), so ZOMBIE may not appear anywhere in the log.
    store.coownerOrder[1] = 3;
    store.coownerOrder[2] = 2;
    store.coownerOrder[3] = 1;
    data::computeTotalsAndVotes();
    std::string log;
    // From ALPHA the three steps forward give BRAVO, ALPHA and BRAVO, and the step back gives
    // ALPHA. Z then finds no name and draws the first again, which is why ALPHA is expected twice
    // running before B gives BRAVO.
    std::string script = VOTES_NEXT + VOTES_NEXT + VOTES_NEXT + VOTES_PREVIOUS + votesLetter('Z') + votesLetter('B') +
                         "key Enter\n";
    ASSERT_TRUE(runScreen(script, maintenance::runVoteCountScreen, "votes-order", &log));
    EXPECT_EQ(log.find("ZOMBIE"), std::string::npos);
    expectDrawnInOrder(log, {
        {74, 130, "ALPHA"}, {74, 144, "LES TILLEULS"}, {74, 158, "2 RUE DES LILAS Bat: C"}, {74, 170, "01000"},
        {122, 170, "LYON"}, {74, 184, "Correspondant :GERANT"}, {115, 258, "200"}, {115, 302, "200"},
        {74, 130, "BRAVO"}, {74, 144, "RUE B"}, {74, 170, "75001"}, {115, 258, "100"},   // next
        {74, 130, "ALPHA"},                                                                // next: round
        {74, 130, "BRAVO"},                                                                // next
        {74, 130, "ALPHA"},                                                                // previous
        {74, 130, "ALPHA"},                                                                // Z: none, the first
        {74, 130, "BRAVO"},                                                                // B
    });
}

TEST(AddressEntry, PostalCodesShowFiveDigits) {
    emptyFile(12);
    std::int16_t a = address("RUE X", "BOURG", 1000);
    addCoowner("ALPHA", a);
    addCoowner("BRAVO", a);
    std::string log;
    // Through the postal code untouched: nothing changes and nobody gets an address of its own.
    std::string script = POSTAL + "key Enter\nkey Enter\n" + END_ADDRESSES;
    ASSERT_TRUE(runScreen(script, maintenance::runAddressEntry, "addresses-postal", &log));
    // The record holds the number 1000, and the field must show it as 01000. The unchanged field
    // must then be read back as the same number, or the shared address would be parted.
    expectDrawnInOrder(log, {{270, 150, "ALPHA"}, {89, 233, "RUE X"}, {179, 264, "01000"}, {278, 264, "BOURG"}});
    EXPECT_EQ(store.addressCount, 1);
    EXPECT_EQ(store.coowners[1].address, a);
    EXPECT_EQ(addressOf(1).postalCode, 1000);
}

// --- file summary -------------------------------------------------------------------------------

struct BuildingCase {
    int buildings;
    const char* shownCount;
    bool overflow;
};

TEST(FileSummary, SaysWhenTheBuildingTableOverflows) {
    const BuildingCase cases[] = {{80, "80", false}, {85, "80", true}};
    for (const BuildingCase& c : cases) {
        SCOPED_TRACE(c.buildings);
        emptyFile(100);
        // The remainder spreads the 100 lots over exactly as many names as the case asks for, B0
        // to B79 or B0 to B84. There must be at least as many lots as buildings for this to hold.
        for (int i = 1; i <= 100; ++i)
            store.lots[static_cast<std::size_t>(i)].building = "B" + std::to_string(i % c.buildings);
        std::string log;
        ASSERT_TRUE(runScreen("key Enter\n", [] { maintenance::showFileInformation(); }, "summary", &log));
        if (c.overflow) {
            // The count stays at 80 when there are 85 buildings, so the message beside it is the
            // only sign that some were left out. With exactly 80 the table is full but the message
            // must not appear.
            expectDrawnInOrder(log, {{180, 275, c.shownCount}, {212, 275, "Plus de 80 batiments !"}});
        } else {
            expectDrawnInOrder(log, {{180, 275, c.shownCount}});
            EXPECT_EQ(log.find("Plus de 80 batiments !"), std::string::npos);
        }
    }
}

// Each key keeps its own line, listed only when its total is not 0, under
// whatever name it has ("*" for one read empty).
TEST(FileSummary, ListsTheKeysWithATotalOnTheirOwnLines) {
    emptyFile(12);
    // The array is indexed by key number, so its first two places are fillers: key 2 is ASCENSEUR
    // and key 6 is EAU. It must have an entry for each key up to data::KEY_COUNT, or the loop
    // would read past its end.
    const char* names[] = {"", "", "ASCENSEUR", "*", "CHAUFFAGE", "JARDIN", "EAU"};
    for (int k = 2; k <= data::KEY_COUNT; ++k) store.keyNames[static_cast<std::size_t>(k)] = names[k];
    store.lots[1].quoteParts[2] = 30;
    store.lots[2].quoteParts[3] = 7;
    store.lots[3].quoteParts[5] = -5;
    std::string log;
    ASSERT_TRUE(runScreen("key Enter\n", [] { maintenance::showFileInformation(); }, "summary-keys", &log));
    // Key k has its line at y 155 + 20 * (k - 1), so key 5 stays at 235 although key 4, with no
    // parts, leaves 215 empty. A negative total is not 0 and is listed. Totals are filled to six
    // places with blanks.
    expectDrawnInOrder(log, {{540, 155, "  1200"}, {450, 175, "ASCENSEUR"}, {540, 175, "    30"}, {450, 195, "*"},
                             {540, 195, "     7"}, {450, 235, "JARDIN"}, {540, 235, "    -5"}});
    EXPECT_EQ(log.find("CHAUFFAGE"), std::string::npos);
    EXPECT_EQ(log.find("EAU"), std::string::npos);
}

// --- the opening of a meeting -------------------------------------------------------------------

const fs::path DATA = fs::path(TALMEDOR_SOURCE_DIR) / "tests" / "maintenance_data";

void loadFixture(const std::string& name) {
    const fs::path dir = testsupport::freshDir("stages-opening");
    // The side file's path is in a fresh directory, so it does not lie beside the fixtures in the
    // source tree and nothing from an earlier case can be found there.
    ASSERT_EQ(data::readFic((DATA / name).string(), (dir / "SIDE.TMP").string()), data::ReadOutcome::Ok);
    // Set after the read because an earlier case may have opened a meeting in this same global
    // store, and each case must start with none open.
    store.meetingOpened = false;
    store.currentFileFullName = "STAGES.FIC";
}

enum Menu { FILE_MENU = 2, MEETING_MENU = 3 };

// Takes the phase back to the start and forward to a file in the store, then passes it on to the
// menu. applyMenuPhase has to come last, as it takes no argument and works from the phase set just
// before.
void preparationMenuStates() {
    meeting::resetPhase();
    meeting::advancePhase(meeting::Phase::FileInStore);
    shell::applyMenuPhase();
}

struct OpeningCase {
    const char* what;
    const char* fixture;
    std::string script;   // the answers to the boxes
    bool opens;
    // Given by name because a co-owner's index depends on the fixture. Names not listed are not
    // checked.
    std::map<std::string, std::int32_t> votes;   // coownerVotes by name afterwards
};

TEST(MeetingOpening, ReducesTheMajorityHolderOnceAndSwitchesTheMenu) {
    const OpeningCase cases[] = {
        // 540 of 1000: the holder keeps the others' 460; the total becomes 920.
        {"a complete file opens", "stages_small_complete.FIC", "key Enter\n", true,
         {{"DUPONT", 460}, {"DURAND", 150}, {"LEFEBVRE", 70}, {"MARTIN", 150}, {"PETIT", 90}}},
        {"a file with an unattributed lot is refused", "stages_small_addressed.FIC", "key Enter\nkey Enter\n",
         false, {{"DUPONT", 480}, {"PETIT", 90}}},
        {"a co-owner without address is refused", "stages_small.FIC", "key Enter\nkey Enter\n", false,
         {{"DUPONT", 200}, {"PETIT", 200}}},
    };
    for (const OpeningCase& c : cases) {
        SCOPED_TRACE(c.what);
        loadFixture(c.fixture);
        preparationMenuStates();
        // All flags start at 0, so a 1 found afterwards must have been set by the opening, and a
        // refused file can be seen to have left them alone.
        meeting::assentFlag.fill(0);
        ASSERT_TRUE(runScreen(c.script, maintenance::openMeeting, "opening"));
        shell::applyMenuPhase();
        EXPECT_EQ(store.meetingOpened, c.opens);
        for (const auto& [name, votes] : c.votes)
            EXPECT_EQ(store.coownerVotes[static_cast<std::size_t>(data::findCoowner(name))], votes) << name;
        using enum ui::MenuItemState;
        // The two states are opposites: the first three file items and the first meeting item
        // serve while the file is prepared, the second meeting item once the meeting is open. A
        // refusal must leave the menu as preparationMenuStates set it.
        const ui::MenuItemState preparing = c.opens ? Disabled : Enabled;
        const ui::MenuItemState meeting = c.opens ? Enabled : Disabled;
        EXPECT_EQ(ui::menuState(FILE_MENU, 1), preparing);
        EXPECT_EQ(ui::menuState(FILE_MENU, 2), preparing);
        EXPECT_EQ(ui::menuState(FILE_MENU, 3), preparing);
        EXPECT_EQ(ui::menuState(MEETING_MENU, 1), preparing);
        EXPECT_EQ(ui::menuState(MEETING_MENU, 2), meeting);
        for (int k = 1; k <= store.coownerCount; ++k)
            EXPECT_EQ(meeting::assentFlag[static_cast<std::size_t>(k)], c.opens ? 1 : 0) << "co-owner " << k;
        if (c.opens) {
            // The reduced total is the holder's 460 plus the others' 150 + 70 + 150 + 90 = 460.
            // Working out the votes again from the quote parts must not bring DUPONT back to 540.
            EXPECT_EQ(store.voteTotalAfterReduction, 920);
            data::computeTotalsAndVotes();   // later recomputations keep the meeting's reduction
            EXPECT_EQ(store.coownerVotes[static_cast<std::size_t>(data::findCoowner("DUPONT"))], 460);
        }
    }
    // The store, the phase and the menu states outlive this test, so they are put back for
    // whatever runs after it in the same process.
    store.meetingOpened = false;
    preparationMenuStates();
}

}  // namespace
