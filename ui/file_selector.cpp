// The file selector: a path with its mask, the subdirectories and matching
// files of that directory, the size and date of the file clicked, and a name.
#include "ui/file_selector.hpp"

#include <array>

#include "platform/cp437.hpp"
#include "platform/dos_files.hpp"
#include "platform/graphics.hpp"
#include "platform/input.hpp"
#include "platform/number_text.hpp"
#include "ui/boxes.hpp"
#include "ui/colours.hpp"
#include "ui/file_boxes.hpp"
#include "ui/fields.hpp"
#include "ui/screen.hpp"
#include "ui/slots.hpp"
#include "ui/widgets.hpp"

namespace ui {

ShortText<79> workDirectory;
ShortText<9> currentFileName("SANSNOM");
bool fileChosen = false;

namespace {

// Slots of the dialog.
enum Slot {
    // The order matters: hitTestButtons is given the range OK_SLOT to SCROLL_DOWN_SLOT and
    // hitTestFields PATH_SLOT to NAME_SLOT, so buttons and fields must stay in two unbroken runs.
    OK_SLOT = slots::FILE_SELECTOR.first,
    CANCEL_SLOT,
    SCROLL_UP_SLOT,
    SCROLL_DOWN_SLOT,
    PATH_SLOT,
    NAME_SLOT,
};
// Stops the build when the enum and the range reserved in slots no longer have the same length.
static_assert(NAME_SLOT == slots::FILE_SELECTOR.last);
constexpr int NO_CHOICE = -1;

constexpr int BODY = colour::FACE, INFO_COLOUR = colour::TEXT, LIST_COLOUR = colour::LIST;

constexpr int LIST_ROWS = 15;
constexpr int ROW_HEIGHT = 14;
constexpr int LIST_TOP = 180;
constexpr int NAME_FIELD_LENGTH = 13;
constexpr int PATH_FIELD_LENGTH = 78;

constexpr std::array<std::string_view, 12> MONTHS = {
    "Janv", "Fevr", "Mars", "Avri", "Mai ", "Juin", "Juil", "Aout", "Sept", "Oct.", "Nov.", "Dec.",
};

// The list keeps its own copy of every name: index 1 up, as the screen counts.
std::array<ListEntry, MAX_LIST_ENTRIES + 1> entries;
int entryCount = 0;
bool leftOut = false;

bool isAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// The name part of a name: its directory and its extension dropped.  As DOS
// splits names, ".FIC" is an extension without a name.
std::string_view namePart(std::string_view name) {
    auto sep = name.find_last_of("/\\:");
    if (sep != std::string_view::npos) name.remove_prefix(sep + 1);
    if (name == "." || name == "..") return {};
    auto dot = name.rfind('.');
    if (dot != std::string_view::npos) name = name.substr(0, dot);
    return name;
}

void erase(int x1, int y1, int x2, int y2) {
    gfx::setFillStyle(gfx::FillPattern::Solid, BODY);
    fillRect(x1, y1, x2, y2);
}

void showTooLong(std::string_view what, std::string_view limit) {
    showNotice(222, 120, "Attention !", {{what, 230}, {limit, 250}}, "VU", 50, 282);
}

void drawFileList(int first, int count, int selected) {
    PointerHidden hidden;
    gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Top);
    // The count line may carry a '+' one character past the usual text.
    erase(330, 280, 448, 290);
    gfx::setColor(LIST_COLOUR);
    gfx::outTextXY(320, 280, fileCountText(count, leftOut));
    // Wiping the whole column also removes the old highlight, so the inversion below starts from
    // normal rows.
    erase(212, 172, 318, 388);
    for (int row = 0; row < LIST_ROWS && first + row <= count; ++row)
        gfx::outTextXY(215, LIST_TOP + ROW_HEIGHT * row, entries[static_cast<std::size_t>(first + row)].shown);
    if (selected >= first && selected < first + LIST_ROWS && selected <= count) {
        int row = selected - first;
        invertRect(215, 178 + ROW_HEIGHT * row, 315, 188 + ROW_HEIGHT * row);
    }
}

// The working state of one run of the dialog.
struct Selector {
    std::string mask;
    std::string path;        // directory + mask, in full form
    std::string directory;
    std::string name;        // what the name field shows
    ListEntry picked;        // the entry the name came from, when it came from the list
    // Tells takeChoice and enterDirectory whether picked still stands behind name; editing the
    // name field ends that.
    bool nameFromList = false;
    int count = 0, first = 1, selected = 0;
};

// The new listing overwrites entries, so old row numbers mean nothing and both selection and
// scroll position start over. picked is a copy and survives.
void relist(Selector& s) {
    s.count = listEntries(s.path, s.directory);
    s.selected = 0;
    s.first = 1;
    drawFileList(1, s.count, 0);
}

// A new path in full form, with the defaults for a missing name or extension.
void goToPath(Selector& s, std::string_view typedPath) {
    dosfs::PathParts parts = dosfs::splitPath(dosfs::expandPath(typedPath));
    // A missing name becomes "*" and a missing extension ".*", so a bare directory lists as "*.*".
    std::string mask = parts.name.empty() ? std::string(1, '*') : parts.name;
    mask.append(parts.ext.empty() ? std::string_view(".*") : std::string_view(parts.ext));
    s.mask = mask;
    s.directory = parts.dir;
    s.path = s.directory + s.mask;
    drawField(PATH_SLOT, 210, 140, 224, "", s.path);
    relist(s);
}

void drawOk() { drawDefaultButton(384, 340, 110, "OK", OK_SLOT); }

void clickOnList(Selector& s) {
    // Example: y 213 with first 4 gives (213 - 180) / 14 = 2, hence entry 6. The caller lets
    // through only y from 181 to 389, which keeps the row between 0 and 14.
    int selected = (MouseState.y - LIST_TOP) / ROW_HEIGHT + s.first;
    if (selected > s.count) return;
    s.selected = selected;
    const ListEntry& e = entries[static_cast<std::size_t>(selected)];
    PointerHidden hidden;
    drawFileList(s.first, s.count, selected);
    gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Top);
    erase(332, 202, 430, 214);
    gfx::setColor(LIST_COLOUR);
    gfx::outTextXY(335, 206, e.shown);
    // name takes the possibly shortened text for display, while picked keeps the name on disk for
    // the actions that follow.
    s.name = std::string(e.shown.view());
    s.picked = e;
    s.nameFromList = true;
    // Wiped before the new size is known, so a directory or an empty or unreadable file does not
    // keep the previous figures.
    erase(332, 240, 440, 274);
    // A directory has no size of its own to show.
    const FileSizeAndTime sizeAndTime =
        e.isDirectory ? FileSizeAndTime{} : readFileSizeAndTime(s.directory + e.realName.str());
    const std::int32_t size = sizeAndTime.size;
    if (size != 0) {
        ShortText<20> date;
        formatFileDate(date, sizeAndTime.dosTime);
        gfx::setColor(INFO_COLOUR);
        gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Top);
        gfx::outTextXY(332, 240, numtext::rightAligned(size, 6) + " Octets");
        gfx::outTextXY(342, 260, date);
    }
}

// OK on a directory entry: the dialog moves there and stays open.
void enterDirectory(Selector& s) {
    // A listed directory is entered by its name on disk, since the shown one may be shortened. A
    // typed "<SUB>" loses its first and last character and gives "SUB".
    std::string sub = s.nameFromList ? s.picked.realName.str()
                                     : s.name.substr(1, s.name.size() >= 2 ? s.name.size() - 2 : 0);
    goToPath(s, s.directory + sub + "/" + s.mask);
    s.selected = 0;
    // With the name cleared, the next OK does not try to enter the same directory again.
    s.name.clear();
    s.nameFromList = false;
    drawField(NAME_SLOT, 330, 200, 104, "", "");
    drawOk();
}

// OK on a file name: true when workDirectory and currentFileName can hold it.
bool takeChoice(const Selector& s) {
    std::string_view name = namePart(s.name);
    // Declared out here because name becomes a view into it and is used after the block.
    std::string realBase;
    // A shortened or non-ASCII entry does not show its exact name on disk, so the base is taken
    // from realName.
    if (s.nameFromList && !s.picked.plain) {
        realBase = std::string(namePart(s.picked.realName.view()));
        name = realBase;
    }
    // The test comes after the directory and extension are dropped: "RAPPORT2024.FIC" counts 11
    // characters and is refused.
    if (static_cast<int>(name.size()) > ShortText<9>::CAPACITY) {
        showTooLong("Nom trop long", "(9 caractères au plus)"_cp);
        return false;
    }
    std::string directory = s.directory;
    // The current directory is always reachable through an empty workDirectory.
    if (static_cast<int>(directory.size()) > ShortText<79>::CAPACITY && directory == dosfs::currentDirectory())
        directory.clear();
    if (static_cast<int>(directory.size()) > ShortText<79>::CAPACITY) {
        showTooLong("Chemin trop long", "(79 caractères au plus)"_cp);
        return false;
    }
    // Both checks are passed by now, so a refused choice leaves the two globals as they were.
    workDirectory = directory;
    currentFileName = name;
    return true;
}

}  // namespace

// Decides how a name on disk fits twelve columns and whether that text can stand for it exactly.
// Lengths are taken on the CP437 text, one byte a character, not on the UTF-8 bytes.
ListEntry makeListEntry(std::string_view realName, bool isDirectory) {
    ListEntry e;
    e.realName = realName;
    e.isDirectory = isDirectory;
    const std::string shown = cp437::fromUtf8(realName);
    const bool ascii = isAscii(realName);
    if (isDirectory) {
        // The angle brackets take two of the twelve places: ten characters fit whole, eleven or
        // more become nine followed by "~".
        const bool fits = shown.size() + 2 <= 12;
        ShortText<12> text("<");
        text.append(fits ? std::string_view(shown) : std::string_view(shown).substr(0, 9));
        text.append(fits ? ">" : "~>");
        e.shown = text;
        e.plain = ascii && fits;
        return e;
    }
    auto dot = shown.rfind('.');
    // With no dot, or just a leading one, the whole name is treated as the base: "ABCDEFGHI" shows
    // as "ABCDEFG~".
    if (dot == std::string::npos || dot == 0) {
        e.plain = ascii && dot == std::string::npos && shown.size() <= 8 && !shown.empty() && shown.back() != ' ';
        e.shown = shown.size() <= 8 ? shown : shown.substr(0, 7) + "~";
        return e;
    }
    std::string base = shown.substr(0, dot), ext = shown.substr(dot + 1);
    // Blanks at the end of a part rule plain out, because they could not be told from fill blanks;
    // a second dot does too. The dot is past position 0 here, so base is not empty and back() is
    // allowed.
    e.plain = ascii && base.size() <= 8 && ext.size() <= 3 && base.find('.') == std::string::npos &&
              base.back() != ' ' && (ext.empty() || ext.back() != ' ');
    // "LETTRE.TXT" becomes "LETTRE  .TXT" and "RAPPORT2024.HTML" becomes "RAPPORT~.HT~", both
    // exactly twelve characters.
    std::string text = base.size() <= 8 ? base + std::string(8 - base.size(), ' ') : base.substr(0, 7) + "~";
    text += '.';
    text += ext.size() <= 3 ? ext : ext.substr(0, 2) + "~";
    e.shown = text;
    return e;
}

std::string fileCountText(int count, bool entriesWereLeftOut) {
    return numtext::rightAligned(count, 4) + (entriesWereLeftOut ? "+" : "") + " Fichier(s)";
}

int listEntries(std::string_view path, std::string_view directory) {
    entryCount = 0;
    leftOut = false;
    auto add = [](const dosfs::DirEntry& d) {
        // The 513th entry sets the flag and is dropped; exactly 512 leave it false.
        if (entryCount == MAX_LIST_ENTRIES) {
            leftOut = true;
            return;
        }
        entries[static_cast<std::size_t>(++entryCount)] = makeListEntry(d.name, d.isDirectory);
    };
    // Subdirectories are added whatever the mask says, so a narrow mask does not hide the way
    // down.
    for (const dosfs::DirEntry& d : dosfs::listSubdirectories(directory)) add(d);
    const dosfs::PathParts parts = dosfs::splitPath(path);
    for (const dosfs::DirEntry& d : dosfs::listFiles(directory, parts.name + parts.ext)) add(d);
    checkIoResult();
    return entryCount;
}

int listedCount() { return entryCount; }
bool entriesLeftOut() { return leftOut; }
const ListEntry& listedEntry(int index) { return entries[static_cast<std::size_t>(index)]; }

void formatFileDate(ShortText<20>& text, std::uint32_t dosTime) {
    if (dosTime == 0) return;
    const dosfs::DosDate d = dosfs::unpackTime(dosTime);
    if (d.month < 1 || d.month > 12) return;
    // Day 5, month 3, year 1998 gives " 5 Mars 1998".
    text = numtext::rightAligned(d.day, 2) + " " + std::string(MONTHS[static_cast<std::size_t>(d.month - 1)]) + " " +
           numtext::rightAligned(d.year, 4);
}

std::string programFilePath(std::string_view ext) {
    std::string path(workDirectory.view());
    // currentFileName may come from a padded list row: "LETTRE  " with ".FIC" ends as
    // "LETTRE.FIC".
    path += dosfs::withoutFillBlanks(currentFileName.view());
    path += ext;
    return path;
}

bool nameChosen() { return currentFileName.view().find_first_not_of(' ') != std::string_view::npos; }

std::optional<std::string> chooseExistingFile(std::string_view mask, std::string_view ext) {
    // An empty name or a missing file reopens the dialog without a notice. The accepted OK has
    // already set workDirectory, so the next round starts in the directory just chosen.
    for (;;) {
        if (!runFileSelector(mask, "")) return std::nullopt;
        if (!nameChosen()) continue;
        std::string path = programFilePath(ext);
        if (fileExists(path)) return path;
    }
}

std::optional<std::string> runFileSelector(std::string_view mask, std::string_view initialName) {
    openDialog(260, 310, "Selecteur de fichier", Beneath::Saved);
    drawEtchedFrame(210, 170, 320, 390);
    drawOk();
    drawButton(384, 380, 110, "Annuler", CANCEL_SLOT, ButtonStyle::Raised);

    Selector s;
    // expandPath makes the joined path full, so an empty workDirectory opens on the current
    // directory.
    s.path = dosfs::expandPath(std::string(workDirectory.view()) + std::string(mask));
    dosfs::PathParts parts = dosfs::splitPath(s.path);
    s.directory = parts.dir;
    s.mask = parts.name + parts.ext;
    s.name = std::string(initialName);

    drawField(PATH_SLOT, 210, 140, 224, "", s.path);
    drawField(NAME_SLOT, 330, 200, 104, "", initialName);
    drawButton(354, 310, 50, "\x1E", SCROLL_UP_SLOT, ButtonStyle::Raised);
    drawButton(414, 310, 50, "\x1F", SCROLL_DOWN_SLOT, ButtonStyle::Raised);

    relist(s);
    drawEtchedFrame(210, 170, 320, 390);

    int choice = NO_CHOICE;
    for (;;) {
        pollMouse();
        if (MouseState.buttons == 1 && 210 < MouseState.x && MouseState.x < 320 && LIST_TOP < MouseState.y &&
            MouseState.y < 390)
            clickOnList(s);

        switch (hitTestFields(MouseState.x, MouseState.y, MouseState.buttons, PATH_SLOT, NAME_SLOT)) {
        case PATH_SLOT:
            goToPath(s, editField(PATH_SLOT, TEXT_CHARS, s.path, PATH_FIELD_LENGTH));
            break;
        case NAME_SLOT:
            s.name = editField(NAME_SLOT, TEXT_CHARS, s.name, NAME_FIELD_LENGTH);
            s.nameFromList = false;
            break;
        default:
            break;
        }

        choice = hitTestButtons(MouseState.x, MouseState.y, MouseState.buttons, OK_SLOT, SCROLL_DOWN_SLOT);
        lastButtonChoice = static_cast<std::int16_t>(choice);

        // This has to come before the file test below: choice is reset so that a directory is not
        // taken as a file name.
        if (choice == OK_SLOT && !s.name.empty() && s.name.front() == '<') {
            enterDirectory(s);
            choice = NO_CHOICE;
        }

        if (lastScanCode == input::scan::UP || choice == SCROLL_UP_SLOT) {
            if (s.first > 1) {
                --s.first;
                drawFileList(s.first, s.count, s.selected);
            }
        } else if (lastScanCode == input::scan::DOWN || choice == SCROLL_DOWN_SLOT) {
            // The last page stays full: with 20 entries first stops at 6, showing 6 to 20.
            if (s.first + LIST_ROWS - 1 < s.count) {
                ++s.first;
                drawFileList(s.first, s.count, s.selected);
            }
        }

        if (choice == OK_SLOT) {
            if (takeChoice(s)) break;
            // Reset so that an Esc seen in the same pass is not recorded as an accepted OK.
            choice = NO_CHOICE;
            drawOk();
        }
        if (choice == CANCEL_SLOT || lastScanCode == input::scan::ESC) break;
    }

    fileChosen = choice == OK_SLOT;
    closeDialog();
    if (!fileChosen) return std::nullopt;
    return programFilePath("");
}

}  // namespace ui
