// The co-ownership as a spreadsheet, on bytes: headers and cells as offices
// write them, every refusal with its line, and the round trip of every
// co-ownership fixture through a sheet and back to the same ".FIC".
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "data/csv_codec.hpp"
#include "data/fic_codec.hpp"
#include "data/sheet_codec.hpp"
#include "data/store.hpp"
#include "platform/cp437.hpp"
#include "platform/number_text.hpp"
#include "tests/capacity_fixture.hpp"
#include "tests/support/run_script.hpp"

namespace {

namespace fs = std::filesystem;
using data::SheetColumn;
using data::SheetEncoding;
using data::SheetProblem;
using testsupport::readWholeFile;

// Built from a path compiled into the program, so the fixtures are found whatever directory the
// tests are started from.
const fs::path TESTS = fs::path(TALMEDOR_SOURCE_DIR) / "tests";

// Collects the ".FIC" files that feed the round-trip test. The folders directly under the tests
// directory are filtered by name, then each one kept is searched to any depth, so a new fixture
// joins the test by being dropped into such a folder.
std::vector<fs::path> ficFixtures() {
    std::vector<fs::path> out;
    for (const auto& area : fs::directory_iterator(TESTS)) {
        // The "_data" may stand anywhere in the folder's name. Plain files at this level are
        // passed over, whatever they are called.
        if (!area.is_directory() || area.path().filename().string().find("_data") == std::string::npos) continue;
        for (const auto& f : fs::recursive_directory_iterator(area.path())) {
            // The extension is put in capitals before the comparison because fixtures are named
            // both ways: "dupont.fic" has to be found as well as "sheet_excel_fr.FIC". The lambda
            // takes an unsigned char since std::toupper is undefined for a negative value.
            std::string ext = f.path().extension().string();
            std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::toupper(c); });
            if (f.is_regular_file() && ext == ".FIC") out.push_back(f.path());
        }
    }
    // A directory is listed in no specified order. Sorting makes the order of the traces, and of
    // the list of changed files built from them, the same on each machine.
    std::sort(out.begin(), out.end());
    return out;
}

// A store and its side lines of the test's own.
struct Holder {
    // Both objects are created with the Holder itself and belong to it, so a test works on its own
    // co-ownership and leaves the program's global store alone. They are plain unique_ptrs, which
    // makes a Holder movable but not copyable.
    std::unique_ptr<data::CoownershipStore> store = std::make_unique<data::CoownershipStore>();
    std::unique_ptr<data::FicSideLines> side = std::make_unique<data::FicSideLines>();
};

// Parses a ".FIC" while it is being constructed. The base Holder is built before the member
// "result", so the store and side lines that parseFic fills already exist when the initialiser
// dereferences them.
struct FromFic : Holder {
    data::FicParseResult result;
    explicit FromFic(std::string_view bytes) : result(data::parseFic(bytes, *store, *side)) {}
};

// The counterpart of FromFic for a sheet, with the same reliance on the base being built first.
// The reading is over when the constructor returns; a test then looks at the result, the store and
// the messages.
struct FromSheet : Holder {
    data::SheetResult result;
    // Default limits suit nearly all the tests. Smaller ones let a test overflow a table with four
    // rows where hundreds would be needed otherwise.
    explicit FromSheet(std::string_view bytes, const data::FicLimits& limits = {})
        : result(data::parseSheet(bytes, *store, *side, limits)) {}
    std::vector<std::string> errors() const { return texts(result.errors); }
    std::vector<std::string> notes() const { return texts(result.notes); }
    // Turns messages into the wording a user would read. The result goes along with each message
    // because the wording may need it, and the CP437 text is converted so that it can be compared
    // with the UTF-8 literals of this source.
    std::vector<std::string> texts(const std::vector<data::SheetMessage>& list) const {
        std::vector<std::string> out;
        for (const auto& m : list) out.push_back(cp437::toUtf8(data::sheetMessageText(m, result)));
        return out;
    }
};

// The file without its first line, which names the program that wrote it.
std::string afterFirstLine(const std::string& fic) { return fic.substr(fic.find("\r\n") + 2); }

// A text as an input field gives it: what a sheet's texts become.
template <int N>
void fold(ShortText<N>& t) {
    // Works on a copy and assigns it back at the end. One byte replaces one byte, so the length is
    // unchanged and the folded text still fits its field.
    std::string s(t.view());
    for (char& c : s) {
        // The accent goes first, the capital comes second: a letter that loses its accent as a
        // small one is still raised by the next line. For instance byte 0x90, the capital E acute
        // of CP437, becomes "E". The cast matters because accented letters lie above 0x7F, where a
        // plain char may be negative.
        const auto b = numtext::withoutAccent(static_cast<unsigned char>(c));
        // Capitals are made by arithmetic on a to z alone, so digits, signs and the remaining
        // bytes above 0x7F pass unchanged and the locale plays no part.
        c = static_cast<char>(b >= 'a' && b <= 'z' ? b - 'a' + 'A' : b);
    }
    t = s;
}

// The co-ownership with every text in the form of the fields (the key
// names keep theirs, an empty one "*" as a reading gives it): what a sheet
// of it reads back as.
void toFieldForm(data::CoownershipStore& s, data::FicSideLines& side) {
    // Names start at key 2, since key 1 is the QPC and has its fixed column. The name has to be
    // filled here or the expected file would hold an empty line where the saved one holds "*".
    for (int k = 2; k <= data::KEY_COUNT; ++k)
        if (s.keyNames[static_cast<std::size_t>(k)].empty()) s.keyNames[static_cast<std::size_t>(k)] = "*";
    // The co-ownership's postal code is a text and is folded with the others. That of an address
    // is a number, which is why the address loop below leaves it out.
    fold(s.coownershipName);
    fold(s.coownershipAddress);
    fold(s.coownershipPostalCode);
    fold(s.coownershipCity);
    // Records are numbered from 1 to their count, as in the other tables here, so the loops
    // include the count and leave record 0 alone.
    for (int i = 1; i <= s.lotCount; ++i) {
        fold(s.lots[static_cast<std::size_t>(i)].number);
        fold(s.lots[static_cast<std::size_t>(i)].building);
    }
    for (int k = 1; k <= s.coownerCount; ++k) {
        fold(s.coowners[static_cast<std::size_t>(k)].name);
        fold(s.coowners[static_cast<std::size_t>(k)].building);
    }
    for (int a = 1; a <= s.addressCount; ++a) {
        fold(s.addresses[static_cast<std::size_t>(a)].line);
        fold(s.addresses[static_cast<std::size_t>(a)].city);
    }
    for (int c = 1; c <= s.correspondentCount; ++c) fold(s.correspondents[static_cast<std::size_t>(c)].name);
    // The side lines refer to their co-owner by name. Folding that name as well keeps it equal to
    // the folded name in the store; otherwise the second address line and the ID would no longer
    // be found for an accented name.
    for (int e = 1; e <= side.count; ++e) {
        fold(side.entries[static_cast<std::size_t>(e)].name);
        fold(side.entries[static_cast<std::size_t>(e)].identifier);
        fold(side.entries[static_cast<std::size_t>(e)].secondLine);
    }
}

// A co-ownership through its sheet and back, saved: the same file, its
// texts in the fields' form, with the same side lines; and the sheet of
// what was read back is the sheet it was read from.  True when folding
// changed the file.
bool expectRoundTrip(Holder& original) {
    // The sheet is written from the texts as they were given, before any folding, so that the
    // folding under test is the one done by the reading.
    const std::string sheet = data::formatSheet(*original.store, *original.side);
    FromSheet back(sheet);
    // EXPECT and not ASSERT, since an ASSERT returns without a value and cannot stand in a
    // function that returns bool. The text after "<<" is evaluated on failure alone; its test for
    // an empty list keeps front() from being called on nothing.
    EXPECT_TRUE(back.result.accepted()) << (back.errors().empty() ? "" : back.errors().front());
    EXPECT_TRUE(back.result.notes.empty()) << (back.notes().empty() ? "" : back.notes().front());
    const std::string saved = data::formatFic(*back.store, *back.side);
    // The first line is checked by itself, then left out of the comparison below: a fixture may
    // have been written under another heading, while a saved file carries the current one.
    EXPECT_EQ(saved.substr(0, saved.find("\r\n")), data::FIC_HEADER_TEXT);

    // Taken before toFieldForm, which changes the caller's Holder in place. Moved below it, this
    // text would equal "folded" and the function would answer false for every file.
    const std::string asGiven = data::formatFic(*original.store, *original.side);
    toFieldForm(*original.store, *original.side);
    const std::string folded = data::formatFic(*original.store, *original.side);
    // Both sides come from formatFic, so differences in how the fixture itself was laid out do not
    // count; what is compared is the content that went through the sheet.
    EXPECT_EQ(afterFirstLine(saved), afterFirstLine(folded));
    EXPECT_EQ(data::formatSideFile(*back.side), data::formatSideFile(*original.side));
    // Writing again must give a stable sheet: once the texts are in the fields' form, another
    // passage changes nothing more. Both sides are folded by now, so this comparison is exact to
    // the byte.
    EXPECT_EQ(data::formatSheet(*back.store, *back.side), data::formatSheet(*original.store, *original.side));
    return folded != asGiven;
}

// Convenience for bytes of a ".FIC": a clean reading is expected first, because a fixture misread
// at this stage would make the comparison meaningless. The answer of the other overload is passed
// on.
bool expectRoundTrip(const std::string& ficBytes) {
    FromFic original(ficBytes);
    EXPECT_EQ(original.result.outcome, data::ReadOutcome::Ok);
    return expectRoundTrip(original);
}

// Runs each fixture found through the round trip. The success of a passage is checked inside
// expectRoundTrip; the list built here tells which files were changed by folding, which is a
// property of their texts and no failure.
TEST(Sheet, EveryCoownershipFixtureComesBackTheSameFile) {
    const auto fixtures = ficFixtures();
    // With an empty list the loop would check nothing and report success, for example if the
    // source path were wrong. The minimum turns that into a failure.
    ASSERT_GE(fixtures.size(), 10u);
    std::vector<std::string> folded;
    for (const fs::path& p : fixtures) {
        SCOPED_TRACE(p.string());
        if (expectRoundTrip(readWholeFile(p))) folded.push_back(p.filename().string());
    }
    // Only the files that hold a name with an accent differ: "ÉCOLE DU PARC" comes back "ECOLE DU PARC".
    EXPECT_EQ(folded, std::vector<std::string>{"dupont.fic"});
}

TEST(Sheet, AFileAtEveryCapacityComesBackTheSameFile) {
    SCOPED_TRACE("capacity fixture");
    // What is expected to be true is that folding changed the file, not that the passage worked,
    // which is checked inside. One accented name among the co-owners is enough for it.
    EXPECT_TRUE(expectRoundTrip(capacity::ficBytes()));   // co-owner 700 is "\x90TIENNE ...": "ETIENNE ..."
}

// --- headers and cells ------------------------------------------------------------------

std::string crlf(std::initializer_list<std::string_view> lines) {
    // Every line given receives its CR LF, the last one too, so an empty string in the list makes
    // a blank line. The views are made from literals and stop at a NUL; the case that needs a NUL
    // byte therefore builds its string with an explicit length.
    std::string out;
    for (std::string_view l : lines) {
        out.append(l);
        out += "\r\n";
    }
    return out;
}

// What lot 1 holds in a column, in UTF-8: its own fields, its owner's, the co-ownership's.
std::string firstLot(const Holder& h, SheetColumn c) {
    // Follows the links the way the program does: lot to co-owner, co-owner to address and
    // correspondent. A link of 0 stands for none and makes the lookup read record 0 of the table,
    // so a sheet with no city is expected to show an empty text there.
    const data::CoownershipStore& s = *h.store;
    const data::Lot& lot = s.lots[1];
    const data::Coowner& owner = s.coowners[static_cast<std::size_t>(lot.owner)];
    const data::PostalAddress& address = s.addresses[static_cast<std::size_t>(owner.address)];
    data::FicSideEntry entry;
    // Side lines are found by the co-owner's name, not by his number. Without a match the entry
    // stays as constructed, and the ID and second address line come out empty.
    for (int e = 1; e <= h.side->count; ++e)
        if (h.side->entries[static_cast<std::size_t>(e)].name == owner.name) entry = h.side->entries[static_cast<std::size_t>(e)];
    // Index 1 is the QPC and 2 to 6 are the five named keys. These are plain digits with perhaps a
    // sign, so they are returned at once without the conversion from CP437.
    auto key = [&](int k) { return std::to_string(lot.quoteParts[static_cast<std::size_t>(k)]); };
    std::string cp;
    switch (c) {
        case SheetColumn::Lot: cp = lot.number.str(); break;
        case SheetColumn::Building: cp = lot.building.str(); break;
        case SheetColumn::Qpc: return key(1);
        case SheetColumn::Key2: return key(2);
        case SheetColumn::Key3: return key(3);
        case SheetColumn::Key4: return key(4);
        case SheetColumn::Key5: return key(5);
        case SheetColumn::Key6: return key(6);
        case SheetColumn::Name: cp = owner.name.str(); break;
        case SheetColumn::Address1: cp = address.line.str(); break;
        case SheetColumn::Address2: cp = entry.secondLine.str(); break;
        // An address keeps its postal code as a number, which loses a leading zero: 6000 is stored
        // for "06000". The helper puts it back to five digits, so the cases can expect the code as
        // it was typed.
        case SheetColumn::PostalCode: return numtext::postalCodeText(address.postalCode);
        case SheetColumn::City: cp = address.city.str(); break;
        case SheetColumn::Correspondent:
            cp = s.correspondents[static_cast<std::size_t>(owner.correspondent)].name.str();
            break;
        case SheetColumn::Identifier: cp = entry.identifier.str(); break;
        case SheetColumn::CoownerBuilding: cp = owner.building.str(); break;
        case SheetColumn::CoownershipName: cp = s.coownershipName.str(); break;
        case SheetColumn::CoownershipAddress: cp = s.coownershipAddress.str(); break;
        case SheetColumn::CoownershipPostalCode: cp = s.coownershipPostalCode.str(); break;
        case SheetColumn::CoownershipCity: cp = s.coownershipCity.str(); break;
        // No field corresponds to None. The table of cases uses it to ask for the name of key 2,
        // which the test reads directly.
        case SheetColumn::None: break;
    }
    // The texts of the store are in CP437. They are converted here, in one place, so that a mark
    // such as « can be expected as it is typed in this source.
    return cp437::toUtf8(cp);
}

// Each case is a whole sheet, small enough to show one habit of writing, and looks at one field of
// lot 1. Requiring acceptance without a note as well means the habit is taken as normal: an accent
// folded or a typographic dash replaced is not reported, unlike a character that has no
// equivalent.
TEST(Sheet, HeadersAndCellsAsOfficesWriteThem) {
    // Several cases go in pairs that mark a boundary. Blanks around a bare cell are dropped but
    // kept inside quotes; an apostrophe is removed before "=SOMME" or "-15", where it guards the
    // start of the cell, yet stays in "'T HOOFT". A change to one side of such a rule should be
    // tried against the other.
    const struct {
        const char* what;
        // Some literals are cut in two, as "1\xA0" followed by "234". A hexadecimal escape takes
        // all the hexadecimal digits that follow, so in one piece the digits of the number would
        // be swallowed by the escape. The same goes for the "d" of "dipe" and the "E" of "ETOILE".
        std::string bytes;
        // The field of lot 1 to look at, or None for the name of key 2. Headers that match no
        // known column become keys in their order from the left: with "LOT,Eau,QPC,Gaz,NOM", Eau
        // is key 2 and Gaz key 3, whatever stands between them.
        SheetColumn column;
        std::string value;   // UTF-8
        // UTF-8 and the comma are the defaults, so a row names the encoding or separator when it
        // is about them. Both are checked in all cases, which catches a sheet read rightly through
        // a wrong guess.
        SheetEncoding encoding = SheetEncoding::Utf8;
        // The separator is worked out from the sheet: "LOT,QPC,NOM,X;Y" has three commas against
        // one semicolon and is read with commas, leaving "A;B" whole as a name.
        char separator = ',';
    } CASES[] = {
        {"the names writing gives", crlf({"LOT,QPC,NOM", "12,140,DURAND"}), SheetColumn::Qpc, "140"},
        {"TANTIEMES for QPC", crlf({"LOT,TANTIEMES,NOM", "12,140,DURAND"}), SheetColumn::Qpc, "140"},
        {"case, accents and points", crlf({"Lot,Tantièmes,Nom", "12,140,DURAND"}), SheetColumn::Qpc, "140"},
        {"Q.P.C.", crlf({"lot,q.p.c.,nom", "12,140,DURAND"}), SheetColumn::Qpc, "140"},
        {"blanks in a header", crlf({" LOT , QPC ,N O M,Adresse 1", "12,140,DURAND,1 RUE X"}), SheetColumn::Address1,
         "1 RUE X"},
        {"Bâtiment", crlf({"LOT,QPC,NOM,Bâtiment", "12,140,DURAND,A"}), SheetColumn::Building, "A"},
        {"Code postal", crlf({"LOT,QPC,NOM,Code postal,Ville", "12,140,DURAND,06000,NICE"}), SheetColumn::PostalCode,
         "06000"},
        {"C.P.", crlf({"LOT,QPC,NOM,C.P.", "12,140,DURAND,75011"}), SheetColumn::PostalCode, "75011"},
        {"any order", crlf({"NOM,VILLE,QPC,LOT", "DURAND,LYON,140,12"}), SheetColumn::City, "LYON"},
        {"a key by its name", crlf({"LOT,QPC,Ascenseur,NOM", "12,140,35,DURAND"}), SheetColumn::Key2, "35"},
        {"the key's name kept as written", crlf({"LOT,QPC,Ascenseur,NOM", "12,140,35,DURAND"}), SheetColumn::None,
         "Ascenseur"},
        {"the second unnamed header is key 3", crlf({"LOT,Eau,QPC,Gaz,NOM", "12,1,140,2,DURAND"}), SheetColumn::Key3,
         "2"},
        {"keys not named stay free", crlf({"LOT,QPC,NOM", "12,140,DURAND"}), SheetColumn::Key6, "0"},
        {"capitals", crlf({"LOT,QPC,NOM", "12,140,durand jean"}), SheetColumn::Name, "DURAND JEAN"},
        {"accents folded", crlf({"LOT,QPC,NOM", "12,140,Élodie Bérénice Ç"}), SheetColumn::Name, "ELODIE BERENICE C"},
        {"letters CP437 lacks", crlf({"LOT,QPC,NOM", "12,140,ÀÈÊÎÔÙÛÃÕØ"}), SheetColumn::Name, "AEEIOUUAOO"},
        {"the ligature", crlf({"LOT,QPC,NOM", "12,140,Œuvre sœur"}), SheetColumn::Name, "OEUVRE SOEUR"},
        {"typographic marks", crlf({"LOT,QPC,NOM", "12,140,L’Étoile – «A» “B”"}), SheetColumn::Name,
         "L'ETOILE - «A» \"B\""},
        {"a non-breaking space", crlf({"LOT,QPC,NOM", "12,140,A\u00a0B"}), SheetColumn::Name, "A B"},
        {"semicolons", crlf({"LOT;QPC;NOM;VILLE", "12;140;DURAND, JEAN;LYON"}), SheetColumn::Name, "DURAND, JEAN",
         SheetEncoding::Utf8, ';'},
        {"more commas than semicolons", crlf({"LOT,QPC,NOM,X;Y", "12,140,A;B,1"}), SheetColumn::Name, "A;B"},
        {"a byte-order mark", "\xEF\xBB\xBF" + crlf({"LOT,QPC,NOM", "12,140,DURAND"}), SheetColumn::Lot, "12",
         SheetEncoding::Utf8WithMark},
        {"Windows-1252", crlf({"LOT;QPC;NOM", "12;140;H\xE9l\xE8ne \x8C" "dipe"}), SheetColumn::Name, "HELENE OEDIPE",
         SheetEncoding::Windows1252, ';'},
        {"Windows-1252 curly apostrophe", crlf({"LOT;QPC;NOM", "12;140;L\x92" "ETOILE"}), SheetColumn::Name,
         "L'ETOILE", SheetEncoding::Windows1252, ';'},
        {"LF line ends", "LOT,QPC,NOM\n12,140,DURAND\n", SheetColumn::Name, "DURAND"},
        {"no line end at the end", "LOT,QPC,NOM\r\n12,140,DURAND", SheetColumn::Name, "DURAND"},
        {"a quoted comma", crlf({"LOT,QPC,NOM", "12,140,\"DURAND, JEAN\""}), SheetColumn::Name, "DURAND, JEAN"},
        {"doubled quotes", crlf({"LOT,QPC,NOM", "12,140,\"LE \"\"PARC\"\"\""}), SheetColumn::Name, "LE \"PARC\""},
        {"blanks around a bare cell go", crlf({"LOT,QPC,NOM", " 12 , 140 ,  DURAND  "}), SheetColumn::Name,
         "DURAND"},
        {"a quoted cell keeps them", crlf({"LOT,QPC,NOM,BATIMENT", "12,140,\"DURAND  \",\" B\""}),
         SheetColumn::Building, " B"},
        {"a name loses its leading blanks", crlf({"LOT,QPC,NOM", "12,140,\"  DURAND\""}), SheetColumn::Name, "DURAND"},
        {"thousands with a blank", crlf({"LOT,QPC,NOM", "12,1 234,DURAND"}), SheetColumn::Qpc, "1234"},
        {"thousands with a non-breaking space", crlf({"LOT,QPC,NOM", "12,1\u00a0234\u00a0567,DURAND"}),
         SheetColumn::Qpc, "1234567"},
        {"thousands with a narrow one", crlf({"LOT,QPC,NOM", "12,12\u202f345,DURAND"}), SheetColumn::Qpc, "12345"},
        {"Windows-1252 non-breaking space", crlf({"LOT;QPC;NOM", "12;1\xA0" "234;DURAND"}), SheetColumn::Qpc, "1234",
         SheetEncoding::Windows1252, ';'},
        {"a sign", crlf({"LOT,QPC,NOM", "12,-1 500,DURAND"}), SheetColumn::Qpc, "-1500"},
        {"a plus sign", crlf({"LOT,QPC,NOM", "12,+7,DURAND"}), SheetColumn::Qpc, "7"},
        {"an empty quote-part is 0", crlf({"LOT,QPC,NOM", "12,,DURAND"}), SheetColumn::Qpc, "0"},
        {"the largest", crlf({"LOT,QPC,NOM", "12,2147483647,DURAND"}), SheetColumn::Qpc, "2147483647"},
        {"a guarded number", crlf({"LOT,QPC,NOM", "12,'-15,DURAND"}), SheetColumn::Qpc, "-15"},
        {"a guarded text", crlf({"LOT,QPC,NOM", "12,140,'=SOMME"}), SheetColumn::Name, "=SOMME"},
        {"an apostrophe that guards nothing stays", crlf({"LOT,QPC,NOM", "12,140,'T HOOFT"}), SheetColumn::Name,
         "'T HOOFT"},
        {"a postal code with its zero", crlf({"LOT,QPC,NOM,C_P,VILLE", "12,140,DURAND,01000,BOURG"}),
         SheetColumn::PostalCode, "01000"},
        {"blank lines before the header", crlf({"", ";;;", "LOT;QPC;NOM", "12;140;DURAND"}), SheetColumn::Name,
         "DURAND", SheetEncoding::Utf8, ';'},
        {"empty rows skipped", crlf({"LOT;QPC;NOM", ";;", "12;140;DURAND", ";;", ""}), SheetColumn::Lot, "12",
         SheetEncoding::Utf8, ';'},
        {"empty columns at the end", crlf({"LOT;QPC;NOM;;", "12;140;DURAND;;"}), SheetColumn::Name, "DURAND",
         SheetEncoding::Utf8, ';'},
        {"a row short of cells", crlf({"LOT,QPC,NOM,VILLE", "12,140,DURAND"}), SheetColumn::City, ""},
        {"the co-ownership", crlf({"LOT,QPC,NOM,Copropriété,Ville copropriété", "12,140,DURAND,Les Pins,Nice"}),
         SheetColumn::CoownershipCity, "NICE"},
        {"the co-ownership given once", crlf({"LOT,QPC,NOM,COPROPRIETE", "12,140,A,LES PINS", "13,1,B,"}),
         SheetColumn::CoownershipName, "LES PINS"},
        {"an ID", crlf({"LOT,QPC,NOM,ID,ADRESSE_2", "12,140,DURAND,id-42,Esc. B"}), SheetColumn::Identifier, "ID-42"},
        {"a second address line", crlf({"LOT,QPC,NOM,ID,ADRESSE_2", "12,140,DURAND,id-42,Esc. B"}),
         SheetColumn::Address2, "ESC. B"},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.what);
        FromSheet read(c.bytes);
        // A refused sheet is reported with its first error and the loop goes on, so one broken
        // rule does not hide the cases after it. The store is not examined for such a sheet.
        if (!read.result.accepted()) {
            ADD_FAILURE() << read.errors().front();
            continue;
        }
        EXPECT_TRUE(read.result.notes.empty()) << read.notes().front();
        EXPECT_EQ(read.result.encoding, c.encoding);
        EXPECT_EQ(read.result.separator, c.separator);
        // For None the stored key name is compared as it is, which shows that key names keep their
        // small letters: "Ascenseur" is expected, where a co-owner's name would come back in
        // capitals.
        if (c.column == SheetColumn::None) EXPECT_EQ(read.store->keyNames[2], c.value);
        else EXPECT_EQ(firstLot(read, c.column), c.value);
    }
}

// --- refusals -----------------------------------------------------------------------------

using Lines = std::vector<std::string>;

// The whole list of messages is compared, so a case fixes their number and order as well as their
// wording. Faults of the same kind are gathered before the sheet is refused: a header with none of
// the three required columns gives three messages, and two bad numbers on a row give two.
TEST(Sheet, EveryRefusalNamesItsLine) {
    // One character more than NOM can hold. The same row has six characters for LOT and four for
    // BATIMENT, so all three fields pass their limit by one; the messages come as LOT, BATIMENT,
    // NOM although NOM stands before BATIMENT in the sheet.
    const std::string longName(39, 'N');
    const struct {
        const char* what;
        std::string bytes;
        // The bounds are tried from both sides where it is cheap: "1,2,A" and 997 commas make 1000
        // cells and pass, while 998 make 1001 and are refused. The extra cells of the first row go
        // unmentioned because they are empty. For the totals, two lots of 2000000000 fit one by
        // one but add up to 4000000000, and the message has no line since no single row is at
        // fault.
        Lines errors;
    } CASES[] = {
        {"a NUL byte", std::string("LOT,QPC,NOM\r\n1,2,A\0B\r\n", 22), {"Ce n'est pas un fichier texte"}},
        {"nothing", "", {"Aucune ligne d'en-tête"}},
        {"blank lines only", crlf({"", " ; ;", ""}), {"Aucune ligne d'en-tête"}},
        {"a header alone", crlf({"LOT,QPC,NOM"}), {"Aucun lot"}},
        {"only blank rows", crlf({"LOT,QPC,NOM", ",,", ""}), {"Aucun lot"}},
        {"required columns", crlf({"BATIMENT,VILLE", "A,LYON"}),
         {"Ligne 1 : colonne LOT absente", "Ligne 1 : colonne QPC absente", "Ligne 1 : colonne NOM absente"}},
        {"after blank lines, the header's own line", crlf({"", "", "LOT,NOM"}), {"Ligne 3 : colonne QPC absente"}},
        {"a column twice", crlf({"LOT,QPC,NOM,Ville,VILLE", "1,2,A,B,C"}), {"Ligne 1 : colonne VILLE en double"}},
        {"an alias twice", crlf({"LOT,QPC,TANTIEMES,NOM", "1,2,3,A"}), {"Ligne 1 : colonne QPC en double"}},
        {"six keys", crlf({"LOT,QPC,A,B,C,D,E,F,NOM", "1,2,0,0,0,0,0,0,X"}), {"Ligne 1 : plus de cinq clés de charges"}},
        {"a key name too long", crlf({"LOT,QPC,ASCENSEUR ET ESCALIERS,NOM", "1,2,3,X"}),
         {"Ligne 1 : ASCENSEUR ET ESCALIERS trop long (15 caractères au plus)"}},
        {"a quote never closed", crlf({"LOT,QPC,NOM", "1,2,A", "2,3,\"B", "3,4,C"}), {"Ligne 3 : guillemet non fermé"}},
        {"a quote inside a bare cell", crlf({"LOT,QPC,NOM", "1,2,A", "2,3,LE \"PARC\""}),
         {"Ligne 3 : guillemet mal placé"}},
        {"a CR alone", "LOT,QPC,NOM\r\n1,2,A\r3,4,B\r\n", {"Ligne 2 : retour chariot sans saut de ligne"}},
        {"the line of a fault after a cell on two lines", crlf({"LOT,QPC,NOM,ADRESSE_1", "1,2,A,\"X", "Y\"", "2,3,B\""}),
         {"Ligne 4 : guillemet mal placé"}},
        {"a fault on the second line of a cell", crlf({"LOT,QPC,NOM,ADRESSE_1", "1,2,A,\"X", "Y\"Z"}),
         {"Ligne 3 : guillemet mal placé"}},
        {"cells past the header", crlf({"LOT,QPC,NOM", "1,2,A,,", "2,3,B,X"}), {"Ligne 3 : cellules au-delà des colonnes"}},
        {"a row of a thousand and one cells", crlf({"LOT,QPC,NOM", "1,2,A" + std::string(997, ','), "2,3,B" + std::string(998, ',')}),
         {"Ligne 3 : plus de 1000 cellules"}},
        {"no lot number", crlf({"LOT,QPC,NOM", "1,2,A", ",3,B"}), {"Ligne 3 : numéro de lot vide"}},
        {"a lot number of blanks once converted", crlf({"LOT,QPC,NOM", "\u20ac\u00a0,3,B"}), {"Ligne 2 : numéro de lot vide"}},
        {"a lot number twice", crlf({"LOT,QPC,NOM", "1,2,A", "2,3,B", " 1,4,C"}), {"Ligne 4 : lot déjà donné ligne 2"}},
        {"not a whole number", crlf({"LOT,QPC,Eau,NOM", "1,12.5,x,A"}),
         {"Ligne 2 : QPC n'est pas un nombre entier", "Ligne 2 : Eau n'est pas un nombre entier"}},
        {"decimals", crlf({"LOT;QPC;NOM", "1;12,00;A"}), {"Ligne 2 : QPC n'est pas un nombre entier"}},
        {"thousands badly grouped", crlf({"LOT,QPC,NOM", "1,1 23,A", "2,1234 567,B", "3,1  234,C"}),
         {"Ligne 2 : QPC n'est pas un nombre entier", "Ligne 3 : QPC n'est pas un nombre entier",
          "Ligne 4 : QPC n'est pas un nombre entier"}},
        {"a sign alone", crlf({"LOT,QPC,NOM", "1,-,A"}), {"Ligne 2 : QPC n'est pas un nombre entier"}},
        {"past 32 bits", crlf({"LOT,QPC,NOM", "1,2147483648,A", "2,-99999999999,B"}),
         {"Ligne 2 : QPC trop grand", "Ligne 3 : QPC trop grand"}},
        {"a postal code that is no number", crlf({"LOT,QPC,NOM,C_P", "1,2,A,2A004"}),
         {"Ligne 2 : C_P n'est pas un nombre entier"}},
        {"a text longer than its field", crlf({"LOT,QPC,NOM,BATIMENT", "123456,2," + longName + ",ABCD"}),
         {"Ligne 2 : LOT trop long (5 caractères au plus)", "Ligne 2 : BATIMENT trop long (3 caractères au plus)",
          "Ligne 2 : NOM trop long (38 caractères au plus)"}},
        {"an owner's column without NOM", crlf({"LOT,QPC,NOM,VILLE,ID", "1,2,,LYON,X"}),
         {"Ligne 2 : VILLE sans NOM", "Ligne 2 : ID sans NOM"}},
        {"a co-owner's city given otherwise", crlf({"LOT,QPC,NOM,VILLE", "1,2,A,LYON", "2,2,A,", "3,2,A,NICE"}),
         {"Ligne 4 : VILLE autre que ligne 2 pour ce NOM"}},
        {"a co-owner's postal code given otherwise", crlf({"LOT,QPC,NOM,C_P", "1,2,A,", "2,2,A,1000", "3,2,A,02000"}),
         {"Ligne 4 : C_P autre que ligne 3 pour ce NOM"}},
        // The same bytes, once bare and once quoted: the quotes keep the blank the non-breaking space makes.
        {"a co-owner's city, bare then quoted", crlf({"LOT,QPC,NOM,VILLE", "1,2,A,LYON\u00a0", "2,2,A,\"LYON\u00a0\""}),
         {"Ligne 3 : VILLE autre que ligne 2 pour ce NOM"}},
        {"the same co-owner written otherwise", crlf({"LOT,QPC,NOM,VILLE", "1,2,Durand,Lyon", "2,2,DURAND,LYON", "3,2,durand,Nice"}),
         {"Ligne 4 : VILLE autre que ligne 2 pour ce NOM"}},
        {"the co-ownership given otherwise", crlf({"LOT,QPC,NOM,COPROPRIETE", "1,2,A,LES PINS", "2,2,B,LES PINS", "3,2,C,LES CHENES"}),
         {"Ligne 4 : COPROPRIETE autre que ligne 2"}},
        {"totals past 32 bits", crlf({"LOT,QPC,NOM", "1,2000000000,A", "2,2000000000,B"}),
         {"Totaux au-delà de 2147483647 tantièmes"}},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.what);
        FromSheet read(c.bytes);
        EXPECT_FALSE(read.result.accepted());
        EXPECT_EQ(read.errors(), c.errors);
    }
}

TEST(Sheet, ACharacterWithoutEquivalentIsABlankAndNoted) {
    FromSheet read(crlf({"LOT;QPC;NOM;ADRESSE_1;Eau\t€", "1;2;A\tB;\"1 RUE\nX\";3", "2;2;C €;;4"}));
    // Asserted because the lines below look into the records. Such characters cost a note and not
    // a refusal.
    ASSERT_TRUE(read.result.accepted());
    // Notes are made per cell, not per character: the header's two characters give one line. The
    // list is in parentheses because the preprocessor would otherwise split the macro's arguments
    // at the commas inside the braces.
    EXPECT_EQ(read.notes(), (Lines{"Ligne 1 : en-tête, caractère sans équivalent changé en blanc",
                                   "Ligne 2 : NOM, caractère sans équivalent changé en blanc",
                                   "Ligne 2 : ADRESSE_1, caractère sans équivalent changé en blanc",
                                   "Ligne 4 : NOM, caractère sans équivalent changé en blanc"}));
    EXPECT_EQ(read.store->coowners[1].name, "A B");
    // The line break inside the quotes becomes one blank, which joins the two halves of the
    // address.
    EXPECT_EQ(read.store->addresses[1].line, "1 RUE X");
    EXPECT_EQ(read.store->coowners[2].name, "C") << "a bare cell's blanks go, those made of a character too";
    EXPECT_EQ(read.store->keyNames[2], "Eau");
}

TEST(Sheet, EachTableFullIsRefusedAtTheRowThatOverflowsIt) {
    std::string lots = "LOT,QPC,NOM\r\n";
    for (int i = 1; i <= data::MAX_LOTS + 1; ++i) lots += std::to_string(i) + ",1,A\r\n";
    EXPECT_EQ(FromSheet(lots).errors(), Lines{"Ligne 1502 : plus de 1500 lots"});

    std::string coowners = "LOT,QPC,NOM\r\n";
    for (int i = 1; i <= data::MAX_COOWNERS + 1; ++i) coowners += std::to_string(i) + ",1,C" + std::to_string(i) + "\r\n";
    EXPECT_EQ(FromSheet(coowners).errors(), Lines{"Ligne 702 : plus de 700 copropriétaires"});

    // Each new co-owner brings at most one address and one correspondent:
    // smaller limits show those two.
    const std::string three = crlf({"LOT,QPC,NOM,ADRESSE_1,CORRESPONDANT", "1,1,A,RUE 1,X", "2,1,B,RUE 1,Y", "3,1,C,RUE 2,Y",
                                    "4,1,D,,Z"});
    EXPECT_EQ(FromSheet(three, {.addresses = 1}).errors(), Lines{"Ligne 4 : plus de 700 adresses"});
    EXPECT_EQ(FromSheet(three, {.correspondents = 2}).errors(), Lines{"Ligne 5 : plus de 700 correspondants"});
    // Limits equal to what the sheet needs are enough: four lots, four co-owners, two addresses
    // since D has none, and three correspondents. Reaching a limit is accepted, passing it is not.
    EXPECT_TRUE(FromSheet(three, {.lots = 4, .coowners = 4, .addresses = 2, .correspondents = 3}).result.accepted());
}

TEST(Sheet, ManyErrorsAreCountedPastTheOnesKept) {
    std::string bad = "LOT,QPC,NOM\r\n";
    // Counted from the constant so that the test goes past the bound by the same amount if the
    // bound is changed.
    const std::size_t rows = data::SHEET_MAX_MESSAGES + 5;
    for (std::size_t i = 1; i <= rows; ++i) bad += std::to_string(i) + ",x,A\r\n";
    FromSheet read(bad);
    // The list stops growing at its bound while errorCount goes on, so the user is told how much
    // is wrong without a report of unlimited size.
    EXPECT_EQ(read.result.errors.size(), data::SHEET_MAX_MESSAGES);
    EXPECT_EQ(read.result.errorCount(), rows + 1);   // and the lots past 1500
    const std::string report = data::formatSheetReport(read.result, "LOTS.CSV");
    // The six others are the five rows past the bound and the one error for too many lots. The
    // ending is plain ASCII, so it is compared directly with the CP437 report.
    EXPECT_TRUE(report.ends_with("Ligne 10000 : QPC n'est pas un nombre entier\r\n... et 6 autre(s)\r\n"));
}

// The lines of a CP437 report, in UTF-8; every one ends with CR LF.
Lines reportLines(const std::string& report) {
    Lines out;
    for (const std::string& l : testsupport::crlfLines(report)) out.push_back(cp437::toUtf8(l));
    // Tested on the report itself, since the separate lines no longer show how the last of them
    // ended.
    EXPECT_TRUE(report.ends_with("\r\n"));
    return out;
}

TEST(Sheet, TheReportListsEveryErrorOrEveryNote) {
    FromSheet refused(crlf({"LOT;QPC;NOM", "1;x;A", "1;2;B"}));
    EXPECT_EQ(reportLines(data::formatSheetReport(refused.result, "LOTS.CSV")),
              (Lines{"Import du tableur LOTS.CSV", "Rien n'est importé : 2 erreur(s)",
                     "Ligne 2 : QPC n'est pas un nombre entier", "Ligne 3 : lot déjà donné ligne 2"}));
    // An accepted sheet with a remark uses the same heading but another second line, so the reader
    // can tell at once whether anything was imported.
    FromSheet taken(crlf({"LOT;QPC;NOM", "1;1;A€"}));
    EXPECT_EQ(reportLines(data::formatSheetReport(taken.result, "LOTS.CSV")),
              (Lines{"Import du tableur LOTS.CSV", "Importé avec 1 remarque(s)",
                     "Ligne 2 : NOM, caractère sans équivalent changé en blanc"}));
}

// --- a sheet as a French spreadsheet saves it ------------------------------------------------

TEST(Sheet, AFrenchSpreadsheetsCsvBecomesTheFileWrittenByHand) {
    // Windows-1252, ";", CR LF, thousands with a non-breaking space, the
    // headers as a person types them, a name quoted for its ";", an owner on
    // two rows who gives his address once, a lot without owner, a resident.
    FromSheet read(readWholeFile(TESTS / "data_data" / "sheet_excel_fr.csv"));
    ASSERT_TRUE(read.result.accepted()) << read.errors().front();
    EXPECT_EQ(read.result.encoding, SheetEncoding::Windows1252);
    EXPECT_EQ(read.result.separator, ';');
    EXPECT_TRUE(read.result.notes.empty());
    const std::string fic = data::formatFic(*read.store, *read.side);
    // This file lies in a fixture folder, so ficFixtures picks it up as well and it also goes
    // through the round trip.
    const fs::path expected = TESTS / "data_data" / "sheet_excel_fr.FIC";
    // Without the expected file, the result is written beside it for a person to check, and the
    // test fails all the same. The added ".candidate" keeps it from being taken for the reference
    // or for a fixture on the next run. Binary mode preserves the CR LF as formatted.
    if (!fs::exists(expected)) {
        std::ofstream(expected.string() + ".candidate", std::ios::binary) << fic;
        FAIL() << "no " << expected << ": a candidate was written beside it";
    }
    EXPECT_EQ(fic, readWholeFile(expected));
    // The side file has three lines for a co-owner: name, second address line, ID. A missing
    // second line is left blank, as for the second entry here, to keep the groups of three
    // aligned.
    EXPECT_EQ(data::formatSideFile(*read.side), "MULLER HELENE\r\nESC. B\r\nC-0001\r\n"
                                                "SCI LES TILLEULS; GERANCE\r\n\r\nC-0002\r\n"
                                                "OEUVRE D'ORIENT\r\nBAT. C\r\nC-0003\r\n");
    EXPECT_EQ(read.store->coownerCount, 3);
    EXPECT_EQ(read.store->addressCount, 3);
    EXPECT_EQ(read.store->correspondentCount, 1);
}

TEST(Sheet, TextsThatAreAwkwardInACellComeBackAsTheyWere) {
    // After the heading and the key names, each lot takes twenty lines: number, building, six
    // quote-parts, then the owner's name, address, city, postal code and the rest. The largest
    // quote-part of lot 1 on key 6 is balanced by its negative on lot 2, so both extremes are
    // tried while the key's total stays at 0 and is not refused.
    const std::string fic = crlf({
        "TALMEDOR 3.00", "LE \"PARC\", BAT A", "=1 RUE X", "LYON", "69003", "",
        "Eau, froide", "=SOMME", "'=A", "-", "Libre", "", "", "", "", "", "", "", "",
        // A name with a comma, a line with quotes, a negative postal code, an ID with both.
        "1", " B", "-15", "0", "0", "0", "0", "2147483647", "DURAND, JEAN", "12 \"BIS\" RUE", "LYON", "-5", "A", "",
        "ID \"7\", X", "ESC; 2", "", "", "", "",
        // Guarded starts, the second sharing the first's address; a correspondent guarded twice.
        "2", "B", "10", "0", "0", "0", "0", "-2147483647", "=HYPERLIEN", "12 \"BIS\" RUE", "LYON", "-5", "", "'=X",
        "@ID", "+33", "", "", "", "",
        "3", "B", "10", "0", "0", "0", "0", "0", "'-TEST", "", "", "0", "", "CABINET", "", "", "", "", "", "",
        // Unattributed; a trailing blank; blanks only.
        "4", "", "0", "0", "0", "0", "0", "0", "", "", "", "0", "", "", "", "", "", "", "", "",
        "5", "C", "1", "0", "0", "0", "0", "0", "MARTIN ", "RUE ", "", "0", "", "", "", "", "", "", "", "",
        "6", "C", "1", "0", "0", "0", "0", "0", "   ", "", "", "0", "", "", "", "", "", "", "", "",
    });
    FromFic original(fic);
    ASSERT_EQ(original.result.outcome, data::ReadOutcome::Ok);
    // Six lots but five co-owners: lot 4 has an empty name and so no owner, while the three blanks
    // of lot 6 do count as a name.
    ASSERT_EQ(original.store->coownerCount, 5);
    // What no reading gives but the screens may: an emptied key name, a lot number with blanks.
    original.store->keyNames[6].clear();
    // Set in the store after the reading. The blank inside the number checks that a lot number is
    // carried as text, without the joining of blanks that thousands get in a quote-part.
    original.store->lots[6].number = "6 A";
    // True is expected because of the emptied key name alone: the other texts that get folded are
    // already in capitals without accents, and key names such as "Libre" are left as they are.
    EXPECT_TRUE(expectRoundTrip(original)) << "the key named by nothing comes back \"*\"";
}

TEST(Sheet, AReadDependsOnNothingTheStoreHeldBefore) {
    const std::string sheet = readWholeFile(TESTS / "data_data" / "sheet_excel_fr.csv");
    // A store filled by the capacity fixture gives leftovers in as many records as possible, so
    // anything the sheet's reading forgot to clear would have a good chance of showing.
    FromFic busy(capacity::ficBytes());
    const data::SheetResult overBusy = data::parseSheet(sheet, *busy.store, *busy.side);
    FromSheet overEmpty(sheet);
    ASSERT_TRUE(overBusy.accepted());
    // Comparing the formatted files covers the fields that are saved in one go, including counts
    // and links, without naming them one by one.
    EXPECT_EQ(data::formatFic(*busy.store, *busy.side), data::formatFic(*overEmpty.store, *overEmpty.side));
    EXPECT_EQ(data::formatSideFile(*busy.side), data::formatSideFile(*overEmpty.side));
    // A sheet without the co-ownership's columns gives it none.
    const data::SheetResult bare = data::parseSheet(crlf({"LOT,QPC,NOM", "1,1,A"}), *busy.store, *busy.side);
    ASSERT_TRUE(bare.accepted());
    EXPECT_TRUE(busy.store->coownershipName.empty());
    EXPECT_TRUE(busy.store->coownershipCity.empty());
    // A key without a column goes back to the name of a free key, which the clearing of the
    // records gives too.
    EXPECT_EQ(busy.store->keyNames[2], "Libre");
}

}  // namespace
