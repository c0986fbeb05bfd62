// Courrier / "Résolutions...": the meeting's date, time, place and the day
// the convocations go, and the list of its resolutions, each with its agenda
// point, article, key and buildings, kept in "<name>.RES" beside the file.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "data/calendar.hpp"
#include "data/store.hpp"
#include "desk/coownership_file.hpp"
#include "desk/mail_files.hpp"
#include "mail/coownership_taken.hpp"
#include "mail/mail.hpp"
#include "meeting/resolutions_file.hpp"
#include "platform/cp437.hpp"
#include "platform/dos_files.hpp"
#include "platform/graphics.hpp"
#include "platform/number_text.hpp"
#include "ui/boxes.hpp"
#include "ui/colours.hpp"
#include "ui/dialog.hpp"
#include "ui/fields.hpp"
#include "ui/file_boxes.hpp"
#include "ui/file_selector.hpp"
#include "ui/screen.hpp"
#include "ui/slots.hpp"
#include "ui/widgets.hpp"

namespace mail {

namespace {

using meeting::Article;
using meeting::Resolution;
using meeting::ResolutionsFile;

enum Answer : int { NO = 0, YES = 1 };

// --- slots -----------------------------------------------------------------------
constexpr int FIRST_SLOT = ui::slots::RESOLUTIONS_SCREEN.first;
// The order counts three times over: each value is the button's offset from FIRST_SLOT, its index
// in BUTTONS, and through BUTTON_COUNT the place where the scroll and field slots begin.
enum ScreenButton : int { ADD, CHANGE, REMOVE, MOVE_UP, MOVE_DOWN, IMPORT, BACK, BUTTON_COUNT };
constexpr int buttonSlot(ScreenButton b) { return FIRST_SLOT + b; }
constexpr int PAGE_UP_SLOT = FIRST_SLOT + BUTTON_COUNT, PAGE_DOWN_SLOT = PAGE_UP_SLOT + 1;
// A value indexes MEETING_FIELDS and ScreenState::typed and gives the field's slot. The order is
// also the one Enter follows from field to field in runResolutionsScreen.
enum MeetingField : int { MEETING_DATE, MEETING_TIME, SENDING_DATE, MEETING_PLACE, MEETING_FIELD_COUNT };
// The slots run without a gap: seven buttons at offsets 0 to 6, the two scroll buttons at 7 and 8,
// the four fields at 9 to 12. The assertion stops the build when a button or field is added
// without widening RESOLUTIONS_SCREEN.
constexpr int FIRST_FIELD_SLOT = PAGE_DOWN_SLOT + 1;
static_assert(FIRST_FIELD_SLOT + MEETING_FIELD_COUNT - 1 == ui::slots::RESOLUTIONS_SCREEN.last);
constexpr int BOX_SLOT = ui::slots::MAIL_BOXES.first;

// --- layout ----------------------------------------------------------------------
// The window: 600 x 400 centred, body (19, 49)-(621, 451).
constexpr int SCREEN_WIDTH = 600, SCREEN_HEIGHT = 400;

struct FieldPlace {
    int x, y, width;
    std::string_view label;
    int maxLength;
};
constexpr std::array<FieldPlace, MEETING_FIELD_COUNT> MEETING_FIELDS = {{
    {144, 92, 96, "Assemblée le"_cp, 10},
    {266, 92, 56, "à"_cp, 5},
    {430, 92, 96, "Envoi le", 10},
    {144, 118, 456, "Lieu", meeting::MEETING_PLACE_MAX},
}};

constexpr int LIST_LEFT = 50, LIST_RIGHT = 536;
constexpr int CAPTION_Y = 152;
// Lines stand 20 pixels apart, so the ten of them start at 176, 196 and so on to 356.
constexpr int lineY(int k) { return 176 + 20 * k; }
constexpr int LINES = 10;

struct Column {
    int x, width;
    std::string_view caption;
    bool left;   // text left-aligned, else centred
};
enum ColumnIndex : int { POINT_COLUMN, ARTICLE_COLUMN, KEY_COLUMN, BUILDINGS_COLUMN, TITLE_COLUMN };
// In the order of ColumnIndex, which drawColumnBox uses as the index. The title column ends at 246
// + 290 = 536, which is LIST_RIGHT, so the inverted bar and the mouse test cover the full row.
constexpr std::array<Column, 5> COLUMNS = {{
    {50, 28, "Pt", false},
    {82, 40, "Art.", false},
    {126, 32, "Clé"_cp, false},
    {162, 80, "Bâtiments"_cp, true},
    {246, 290, "Titre", true},
}};

struct ButtonPlace {
    int x, y, width;
    std::string_view label;
};
constexpr std::array<ButtonPlace, BUTTON_COUNT> BUTTONS = {{
    {100, 410, 96, "Ajouter"},
    {210, 410, 96, "Modifier"},
    {320, 410, 96, "Supprimer"},
    {430, 410, 96, "Monter"},
    {540, 410, 96, "Descendre"},
    {168, 436, 232, "Importer de l'ordre du jour"},
    {520, 436, 137, "Retour au menu"},
}};
constexpr int SCROLL_X = 567, PAGE_UP_Y = 186, PAGE_DOWN_Y = 366, SCROLL_WIDTH = 40;
constexpr int COUNT_BOX_X = 545, COUNT_BOX_Y = 266, COUNT_BOX_WIDTH = 44;

// --- the state of the screen -----------------------------------------------------
struct ScreenState {
    ResolutionsFile file;
    // Stays untouched after loading; mayLeave compares the edited lines with it and counts the
    // recorded postal forms against it.
    ResolutionsFile found;   // as the screen found it: the forms received answer it
    std::array<ShortText<80>, MEETING_FIELD_COUNT> typed;   // the meeting's fields as shown
    // Kept so that the last page is full when the list has ten resolutions or more, and 0 when it
    // is shorter.
    int top = 0;          // the resolution on the first line
    int selected = -1;    // the resolution chosen, -1 for none
    bool changed = false;
    bool backupTaken = false;
};
ScreenState screen;

int resolutionCount() { return screen.file.resolutionCount; }
Resolution& resolutionAt(int i) { return screen.file.resolutions[static_cast<std::size_t>(i)]; }

// Keeps the last two digits and pads with a zero: 7 gives "07".
std::string twoDigits(int n) { return std::string{static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)}; }

void fillTypedFields() {
    const ResolutionsFile& f = screen.file;
    // Everything is emptied first, because an empty text is how a missing meeting or sending date
    // is known later on.
    screen.typed = {};
    if (f.hasMeeting) {
        screen.typed[MEETING_DATE] = data::formatDate(f.meetingDate);
        screen.typed[MEETING_TIME] = twoDigits(f.hour) + ":" + twoDigits(f.minute);
        screen.typed[MEETING_PLACE] = f.place.view();
    }
    if (f.hasSending) screen.typed[SENDING_DATE] = data::formatDate(f.sendingDate);
}

// --- what is typed ---------------------------------------------------------------

// "18:30", "18H30" or "18" as hour and minute.
bool readTime(std::string_view text, int& hour, int& minute) {
    // With "18H30" cut is 2, so the hour is read from "18" and the minute from "30". Without a
    // separator cut is npos, the whole text is the hour and the minute stays 0; "18:" gives 0 as
    // well.
    const std::size_t cut = text.find_first_of(":H");
    const auto h = numtext::parseDigits(text.substr(0, cut));
    std::optional<std::int32_t> m = 0;
    if (cut != std::string_view::npos) {
        const std::string_view rest = text.substr(cut + 1);
        m = rest.empty() ? std::optional<std::int32_t>(0) : numtext::parseDigits(rest);
    }
    // The length tests refuse texts such as "018" whose value alone would pass. On refusal hour
    // and minute are left as the caller set them.
    if (!h || !m || *h > 23 || *m > 59 || text.substr(0, cut).size() > 2 ||
        (cut != std::string_view::npos && text.substr(cut + 1).size() > 2))
        return false;
    hour = *h;
    minute = *m;
    return true;
}

// The result is a view into the caller's text, so that text must outlive it.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    return s;
}

// A field returns capitals; a letter with an accent that it left as it was
// becomes its capital without one, so that a text edited reads alike.
std::string capitals(std::string_view text) {
    std::string out;
    for (char c : text) out.push_back(static_cast<char>(numtext::withoutAccent(static_cast<unsigned char>(c))));
    return out;
}

// Lots are numbered from 1, hence the loop from 1 up to and including lotCount. The name must
// match exactly, capitals included.
bool buildingExists(std::string_view name) {
    for (int i = 1; i <= data::store.lotCount; ++i)
        if (data::store.lots[static_cast<std::size_t>(i)].building.view() == name) return true;
    return false;
}

void showBox(std::string_view title, std::string_view first, std::string_view second = {}, int width = 300) {
    if (second.empty())
        ui::showNotice(width, 120, title, {{first, 240}}, "VU", 50, 282, BOX_SLOT);
    else
        ui::showNotice(width, 130, title, {{first, 230}, {second, 250}}, "VU", 50, 287, BOX_SLOT);
}

// --- drawing -----------------------------------------------------------------------

std::string fitted(std::string_view text, int width) {
    // Eight pixels a character after 9 pixels of border: the title's 290 pixels hold 35
    // characters, the buildings' 80 hold 8. The max keeps a very narrow box from turning a
    // negative number into a huge unsigned one.
    const std::size_t room = static_cast<std::size_t>(std::max(0, (width - 9) / 8));
    return std::string(text.substr(0, room));
}

// Names are joined by a single space, the separator resolutionOfForm splits on, so the text put in
// the form reads back as the same list.
std::string buildingsText(const Resolution& r) {
    if (r.allBuildings) return "Tous";
    std::string out;
    for (int b = 0; b < r.buildingCount; ++b) {
        if (b > 0) out += ' ';
        out += r.buildings[static_cast<std::size_t>(b)].view();
    }
    return out;
}

void drawColumnBox(ColumnIndex c, int y, std::string_view text) {
    const Column& col = COLUMNS[static_cast<std::size_t>(c)];
    if (col.left)
        ui::drawCaptionBoxLeft(col.x, y, col.width, fitted(text, col.width));
    else
        ui::drawCaptionBox(col.x, y, col.width, text);
}

void invertLine(int k) { ui::invertRect(LIST_LEFT + 1, lineY(k) + 1, LIST_RIGHT - 1, lineY(k) + 16); }

// Redraws the ten lines and the count from the state alone. Callers that change top, selected or
// the list must do so before calling it.
void drawList() {
    ui::PointerHidden hidden;
    for (int k = 0; k < LINES; ++k) {
        const int i = screen.top + k;
        const int y = lineY(k);
        if (i < resolutionCount()) {
            const Resolution& r = resolutionAt(i);
            drawColumnBox(POINT_COLUMN, y, numtext::decimal(r.point));
            drawColumnBox(ARTICLE_COLUMN, y, meeting::articleCode(r.article));
            drawColumnBox(KEY_COLUMN, y, numtext::decimal(r.key));
            drawColumnBox(BUILDINGS_COLUMN, y, buildingsText(r));
            drawColumnBox(TITLE_COLUMN, y, r.title.view());
        } else {
            // Empty boxes wipe what a longer list left on these lines, for instance after a
            // removal.
            for (int c = POINT_COLUMN; c <= TITLE_COLUMN; ++c) drawColumnBox(static_cast<ColumnIndex>(c), y, "");
        }
        // The inversion comes after the line's boxes are drawn, since it works on the pixels
        // already there. With nothing selected the -1 matches no line, i being 0 or more.
        if (i == screen.selected) invertLine(k);
    }
    ui::drawCaptionBox(COUNT_BOX_X, COUNT_BOX_Y, COUNT_BOX_WIDTH,
                       numtext::decimal(resolutionCount()) + "/" + numtext::decimal(meeting::MAX_RESOLUTIONS));
}

void drawMeetingField(int f) {
    const FieldPlace& p = MEETING_FIELDS[static_cast<std::size_t>(f)];
    ui::drawField(FIRST_FIELD_SLOT + f, p.x, p.y, p.width, p.label, screen.typed[static_cast<std::size_t>(f)].view());
}

// Draws the whole window from ScreenState, so it can be called after a form or a file selector has
// covered it, with nothing to restore by hand.
void drawScreen() {
    ui::openDialog(SCREEN_WIDTH, SCREEN_HEIGHT, "Résolutions"_cp, ui::Beneath::Redrawn);
    for (int f = 0; f < MEETING_FIELD_COUNT; ++f) drawMeetingField(f);
    ui::drawEtchedFrame(40, 144, 600, 386);
    for (const Column& c : COLUMNS) ui::drawCaptionBox(c.x, CAPTION_Y, c.width, c.caption);
    for (int b = 0; b < BUTTON_COUNT; ++b) {
        const ButtonPlace& p = BUTTONS[static_cast<std::size_t>(b)];
        if (b == BACK)
            ui::drawDefaultButton(p.x, p.y, p.width, p.label, buttonSlot(BACK));
        else
            ui::drawButton(p.x, p.y, p.width, p.label, buttonSlot(static_cast<ScreenButton>(b)), ui::ButtonStyle::Raised);
    }
    ui::drawButton(SCROLL_X, PAGE_UP_Y, SCROLL_WIDTH, "\x1E", PAGE_UP_SLOT, ui::ButtonStyle::Raised);
    ui::drawButton(SCROLL_X, PAGE_DOWN_Y, SCROLL_WIDTH, "\x1F", PAGE_DOWN_SLOT, ui::ButtonStyle::Raised);
    drawList();
}

// The list scrolled so that the resolution chosen shows.
void showSelected() {
    // The list moves by the least that brings the line into view. With top 0 and resolution 12
    // selected, top becomes 3 and the lines show 3 to 12.
    if (screen.selected < 0) return;
    if (screen.selected < screen.top) screen.top = screen.selected;
    if (screen.selected >= screen.top + LINES) screen.top = screen.selected - LINES + 1;
}

// --- the meeting's fields -----------------------------------------------------------

// The field edited, its text checked; a text that is no date or time is
// refused with a box and the field shows what it held.
void editMeetingField(int f) {
    const FieldPlace& p = MEETING_FIELDS[static_cast<std::size_t>(f)];
    ShortText<80>& held = screen.typed[static_cast<std::size_t>(f)];
    // Trimming returns a view, so the result is copied into a string of its own before it is
    // rewritten below.
    std::string text(trimmed(ui::editField(FIRST_FIELD_SLOT + f, ui::TEXT_CHARS, held.view(), p.maxLength)));
    bool good = true;
    if (!text.empty() && (f == MEETING_DATE || f == SENDING_DATE)) {
        // An accepted date is stored as formatDate writes it, whatever way it was typed.
        // takeMeetingFields relies on this when it parses the field again without checking.
        if (const auto date = data::parseDate(text)) text = data::formatDate(*date);
        else good = false;
        if (!good) showBox("Attention !", "Date impossible : " + text, "tapez JJ/MM/AAAA");
    } else if (!text.empty() && f == MEETING_TIME) {
        int hour = 0, minute = 0;
        // The time is normalised too: "18H" becomes "18:00", so retyping the same time in another
        // form does not count as a change.
        if (readTime(text, hour, minute)) text = twoDigits(hour) + ":" + twoDigits(minute);
        else good = false;
        // An emptied field never reaches these checks; it is accepted and clears what was held.
        if (!good) showBox("Attention !", "Heure impossible : " + text, "tapez HH:MM");
    } else if (f == MEETING_PLACE && text != held.view()) {
        text = capitals(text);
    }
    // Compared after normalising, so changed is set only when the stored text really differs. A
    // refused text skips this, and the redraw below puts the held one back.
    if (good && text != held.view()) {
        held = text;
        screen.changed = true;
    }
    drawMeetingField(f);
}

// The meeting's record from the fields: all three of date, time and place,
// or none.  False, with a box, when only some are given.
bool takeMeetingFields() {
    ResolutionsFile& f = screen.file;
    const bool date = !screen.typed[MEETING_DATE].empty(), time = !screen.typed[MEETING_TIME].empty(),
               place = !screen.typed[MEETING_PLACE].empty();
    // This test comes before anything is written, so a refusal leaves the file's record as it was.
    // The sending date is not part of it and may be given alone or left out.
    if ((date || time || place) && !(date && time && place)) {
        showBox("Attention !", "Donnez la date, l'heure et", "le lieu de l'assemblée"_cp);
        return false;
    }
    // The three fields are now all filled or all empty, so the date speaks for them. With none
    // given only the flag is cleared; the old date, time and place stay in the record behind it.
    f.hasMeeting = date;
    if (date) {
        // The field holds only what formatDate produced, in fillTypedFields or editMeetingField,
        // hence no test of the result here; the sending date below is read the same way.
        f.meetingDate = *data::parseDate(screen.typed[MEETING_DATE].view());
        readTime(screen.typed[MEETING_TIME].view(), f.hour, f.minute);
        f.place = screen.typed[MEETING_PLACE].view();
    }
    f.hasSending = !screen.typed[SENDING_DATE].empty();
    if (f.hasSending) f.sendingDate = *data::parseDate(screen.typed[SENDING_DATE].view());
    return true;
}

// --- the resolution form ---------------------------------------------------------------

enum FormField : int { FORM_POINT, FORM_KEY, FORM_BUILDINGS, FORM_TITLE };
enum FormAnswer : int { FORM_CANCEL = 0, FORM_VALIDATE = 1 };
constexpr int FORM_FIRST = ui::slots::RESOLUTION_FORM.first;
constexpr ui::DialogButton FORM_BUTTONS[] = {{"Annuler", 240, 346, 90, FORM_CANCEL},
                                             {"Valider", 400, 346, 90, FORM_VALIDATE}};
// In the order of Article.
constexpr ui::DialogRadio FORM_ARTICLES[] = {
    {160, 196, "24"}, {230, 196, "25"}, {300, 196, "26"}, {370, 196, "Unanimité"_cp}};
constexpr ui::DialogField FORM_FIELDS[] = {
    {160, 166, 30, "Point n°"_cp, 2, true},
    {160, 222, 22, "Clé"_cp, 1, true},
    {160, 250, 330, "Bâtiments"_cp, 60},
    {160, 292, 400, "Titre", meeting::RESOLUTION_TITLE_MAX},
};
constexpr ui::DialogText FORM_TEXTS[] = {
    {"Article", 200, ui::colour::TEXT, 90},
    {"1 : copropriété, 2 à 6 : charges"_cp, 228, ui::colour::TEXT, 192},
    {"* : tous, sinon leurs références"_cp, 274, ui::colour::TEXT, 160},
};
// The form's slots follow one another: the buttons at offsets 0 and 1, the four articles at 2 to
// 5, the four fields at 6 to 9. The assertion below checks the last one against RESOLUTION_FORM.
constexpr ui::DialogLayout RESOLUTION_FORM = {
    .width = 500, .height = 250, .title = "Résolution"_cp, .saveBeneath = false, .align = ui::TextAlign::Left, .texts = FORM_TEXTS,
    .buttons = FORM_BUTTONS, .defaultAnswer = FORM_VALIDATE, .escapeAnswer = FORM_CANCEL, .firstSlot = FORM_FIRST,
    .radios = FORM_ARTICLES, .firstRadioSlot = FORM_FIRST + 2, .fields = FORM_FIELDS,
    .firstFieldSlot = FORM_FIRST + 6};
static_assert(FORM_FIRST + 6 + std::size(FORM_FIELDS) - 1 == ui::slots::RESOLUTION_FORM.last);

ui::DialogValues formValuesOf(const Resolution& r) {
    ui::DialogValues v;
    // The radio's index is the article's value, which resolutionOfForm casts back.
    v.radio = static_cast<int>(r.article);
    v.fields[FORM_POINT] = numtext::decimal(r.point);
    v.fields[FORM_KEY] = numtext::decimal(r.key);
    v.fields[FORM_BUILDINGS] = r.allBuildings ? std::string("*") : buildingsText(r);
    v.fields[FORM_TITLE] = r.title.view();
    return v;
}

// The resolution the form holds, or false with a box saying what is wrong.
// index: the resolution changed, or -1 for a new one.
bool resolutionOfForm(const ui::DialogValues& v, const Resolution& before, int index, Resolution& out) {
    // The result is filled step by step, so after a refusal it is only partly set; callers may use
    // it only when true is returned. Starting from an empty one keeps a second attempt free of
    // buildings from the first.
    out = {};
    // The clamp brings a radio value outside the four choices back to the nearest one, so the cast
    // gives an existing article.
    out.article = static_cast<Article>(std::clamp(v.radio, 0, 3));
    const auto point = numtext::parseDigits(trimmed(v.fields[FORM_POINT].view()));
    if (!point || *point < 1 || *point > meeting::RESOLUTION_POINT_MAX) {
        showBox("Attention !", "Le point est un nombre", "de 1 à 99"_cp);
        return false;
    }
    // A point belongs to one resolution at most. The one being changed may keep its own, which is
    // why index is let through; for a new one index is -1 and any holder of the point is a
    // conflict.
    const int other = meeting::resolutionOfPoint(screen.file, *point);
    if (other >= 0 && other != index) {
        showBox("Attention !", "Le point " + numtext::decimal(*point) + std::string(" a déjà"_cp), "sa résolution"_cp);
        return false;
    }
    out.point = static_cast<std::uint8_t>(*point);
    const auto key = numtext::parseDigits(trimmed(v.fields[FORM_KEY].view()));
    // The limit is data::KEY_COUNT, but the box and the form's help text spell out 6, so they have
    // to be changed together.
    if (!key || *key < 1 || *key > data::KEY_COUNT) {
        showBox("Attention !", "La clé est un nombre"_cp, "de 1 à 6"_cp);
        return false;
    }
    out.key = static_cast<std::uint8_t>(*key);
    const std::string_view buildings = trimmed(v.fields[FORM_BUILDINGS].view());
    // An empty field means all buildings, like "*". A resolution from the form therefore has
    // either allBuildings set or at least one named building.
    out.allBuildings = buildings.empty() || buildings == "*";
    if (!out.allBuildings) {
        std::string_view rest = buildings;
        while (!rest.empty()) {
            // Without a further space find returns npos and min turns it into the length, so the
            // last name runs to the end. Trimming what follows skips repeated spaces, so no empty
            // name comes up.
            const std::size_t end = std::min(rest.find(' '), rest.size());
            const std::string_view name = rest.substr(0, end);
            rest = trimmed(rest.substr(end));
            const bool known = name.size() <= 3 && buildingExists(name);
            if (!known) {
                showBox("Attention !", std::string("Bâtiment inconnu : "_cp) + std::string(name));
                return false;
            }
            bool twice = false;
            // A building given twice is kept once, without a box: "A B A" gives A and B.
            for (int b = 0; b < out.buildingCount; ++b) twice = twice || out.buildings[static_cast<std::size_t>(b)].view() == name;
            if (!twice) out.buildings[out.buildingCount++] = name;
        }
    }
    const std::string_view title = trimmed(v.fields[FORM_TITLE].view());
    if (title.empty()) {
        showBox("Attention !", "Donnez un titre"_cp, "à la résolution"_cp);
        return false;
    }
    // An untouched title keeps its letters; one typed or edited is in capitals.
    out.title = title == trimmed(before.title.view()) ? std::string(title) : capitals(title);
    return true;
}

// The form over the list, which is drawn again after it (the screen beneath
// would not fit the save stack); true when it was validated with a
// resolution in out.
bool runResolutionForm(const Resolution& before, int index, Resolution& out) {
    ui::DialogValues values = formValuesOf(before);
    ui::drawDialog(RESOLUTION_FORM, &values);
    bool taken = false;
    // A refused form keeps its values and waits again, so the user corrects the entry instead of
    // starting over. Any answer but FORM_VALIDATE leaves with taken false.
    for (;;) {
        if (ui::waitDialog(RESOLUTION_FORM, &values) != FORM_VALIDATE) break;
        if (resolutionOfForm(values, before, index, out)) {
            taken = true;
            break;
        }
    }
    // The form is closed and the screen redrawn on cancelling too. Callers therefore draw the list
    // again only when they go on to change it.
    ui::finishDialog(RESOLUTION_FORM);
    drawScreen();
    return taken;
}

// --- the buttons -------------------------------------------------------------------------

int freePoint() {
    int highest = 0;
    for (int i = 0; i < resolutionCount(); ++i) highest = std::max<int>(highest, resolutionAt(i).point);
    if (highest < meeting::RESOLUTION_POINT_MAX) return highest + 1;
    for (int p = 1; p <= meeting::RESOLUTION_POINT_MAX; ++p)
        if (meeting::resolutionOfPoint(screen.file, p) < 0) return p;
    return 0;
}

// The caller must have checked that there is room below MAX_RESOLUTIONS, and at may run from 0 to
// the count, which appends. r must not refer to an element of the list, since the shift could
// overwrite it before it is copied in.
void insertAt(int at, const Resolution& r) {
    ResolutionsFile& f = screen.file;
    // Goes from the end down, so that each resolution is copied before its place is overwritten.
    for (int i = f.resolutionCount; i > at; --i)
        f.resolutions[static_cast<std::size_t>(i)] = f.resolutions[static_cast<std::size_t>(i - 1)];
    f.resolutions[static_cast<std::size_t>(at)] = r;
    ++f.resolutionCount;
}

void onAdd() {
    const int point = freePoint();
    // Checked before the form opens, so nobody fills in a resolution that can't be kept.
    if (resolutionCount() >= meeting::MAX_RESOLUTIONS || point == 0) {
        showBox("Attention !", "60 résolutions au plus"_cp);
        return;
    }
    Resolution proposed;
    proposed.point = static_cast<std::uint8_t>(point);
    Resolution made;
    if (!runResolutionForm(proposed, -1, made)) return;
    // The new resolution goes just below the selected one, or at the end when none is selected.
    // The list's order is thus independent of the points' order.
    const int at = screen.selected >= 0 ? screen.selected + 1 : resolutionCount();
    insertAt(at, made);
    screen.selected = at;
    screen.changed = true;
    showSelected();
    drawList();
}

void onChange() {
    if (screen.selected < 0) return;
    // A separate resolution is needed: resolutionOfForm empties its output first and still reads
    // the old title afterwards. It also leaves the list untouched when the form is cancelled.
    Resolution made;
    if (!runResolutionForm(resolutionAt(screen.selected), screen.selected, made)) return;
    resolutionAt(screen.selected) = made;
    screen.changed = true;
    drawList();
}

void onRemove() {
    if (screen.selected < 0) return;
    const std::string first = std::string("Supprimer la résolution"_cp);
    const std::string second = "du point " + numtext::decimal(resolutionAt(screen.selected).point) + " ?";
    const ui::DialogText lines[] = {{first, 230}, {second, 250}};
    constexpr ui::DialogButton BUTTONS_NO_YES[] = {{"Non", 260, 285, 50, NO}, {"Oui", 380, 285, 50, YES}};
    if (ui::runDialog({.width = 240, .height = 130, .title = "Attention !", .texts = lines, .buttons = BUTTONS_NO_YES,
                       .defaultAnswer = NO, .firstSlot = BOX_SLOT}) != YES)
        return;
    ResolutionsFile& f = screen.file;
    for (int i = screen.selected; i + 1 < f.resolutionCount; ++i)
        f.resolutions[static_cast<std::size_t>(i)] = f.resolutions[static_cast<std::size_t>(i + 1)];
    --f.resolutionCount;
    // The place freed at the end is emptied, so no copy of the last resolution stays beyond the
    // count.
    f.resolutions[static_cast<std::size_t>(f.resolutionCount)] = {};
    // The selection passes to the resolution that moved up. Removing the last of five selects
    // index 3, and removing the only one gives -1, which is no selection.
    screen.selected = std::min(screen.selected, f.resolutionCount - 1);
    // Keeps the last page full: with 13 resolutions and top 3, one removal leaves 12 and top
    // becomes 2. The outer max holds it at 0 for a list shorter than the ten lines.
    screen.top = std::max(0, std::min(screen.top, f.resolutionCount - LINES));
    screen.changed = true;
    drawList();
}

void onMove(int by) {
    const int to = screen.selected + by;
    // Does nothing without a selection or at either end of the list. The swap changes the order
    // only; each resolution keeps its point.
    if (screen.selected < 0 || to < 0 || to >= resolutionCount()) return;
    std::swap(resolutionAt(screen.selected), resolutionAt(to));
    screen.selected = to;
    screen.changed = true;
    showSelected();
    drawList();
}

void onPage(int by) {
    const int last = std::max(0, resolutionCount() - LINES);
    // With 25 resolutions the last top is 15, so a page down from 10 stops at 15, not 20. The
    // selection stays where it is, even when it scrolls out of view.
    const int top = std::clamp(screen.top + by * LINES, 0, last);
    if (top == screen.top) return;
    screen.top = top;
    drawList();
}

// A template written in UTF-8 is read as the editor reads it.
std::string agendaText(std::string_view bytes) {
    constexpr std::string_view BOM = "\xEF\xBB\xBF";
    const bool bom = bytes.substr(0, BOM.size()) == BOM;
    if (bom) bytes.remove_prefix(BOM.size());
    bool high = false, valid = true;
    for (std::size_t i = 0; i < bytes.size() && valid;) {
        // Each pass has no increment of its own because decodeUtf8 moves i past what it read. The
        // loop stops at the first invalid sequence, and high records whether a byte beyond ASCII
        // was met.
        high = high || static_cast<unsigned char>(bytes[i]) >= 0x80;
        valid = cp437::decodeUtf8(bytes, i) != 0xFFFD;
    }
    // Without a byte order mark the text counts as UTF-8 only if it has such bytes and all of them
    // decode. Pure ASCII needs no conversion, and a lone 0x82, the CP437 "é", is invalid UTF-8, so
    // that text is kept byte for byte.
    if (!bom && !(high && valid)) return std::string(bytes);
    // Line ends and other control bytes stay what they are.
    std::string out;
    for (std::size_t i = 0; i < bytes.size();) {
        const char32_t cp = cp437::decodeUtf8(bytes, i);
        out.push_back(cp < 0x20 ? static_cast<char>(cp) : static_cast<char>(cp437::fromUnicode(cp)));
    }
    return out;
}

constexpr std::size_t AGENDA_BYTES_MAX = 1u << 16;

void onImport() {
    std::vector<Resolution> found;
    bool read = false;
    {
        // The guard covers only this block, so it has ended before the screen is redrawn and
        // before anything else uses the current name. The reading note below needs the template's
        // name and so stays inside.
        const ui::CurrentNameKept kept;   // a template names nothing of the meeting
        ui::openDialog(592, 380, "Chargez le fichier *.PRO", ui::Beneath::Redrawn);
        if (const auto path = ui::chooseExistingFile("*.PRO", ".PRO")) {
            ui::showReadingNote(ui::currentFileName.str() + ".PRO");
            std::string bytes;
            bool cut = false;
            if (dosfs::readWholeFile(*path, bytes, AGENDA_BYTES_MAX, cut)) {
                found = meeting::resolutionsFromAgenda(agendaText(bytes));
                read = true;
            }
            ui::checkIoResult();
        }
    }
    drawScreen();
    // Reached with read false when no file was chosen or the reading failed; the list is then
    // unchanged.
    if (!read) return;
    if (found.empty()) {
        showBox("Attention !", "Aucune ligne du texte ne commence", "par un numéro suivi de . ou )"_cp);
        return;
    }
    int added = 0, kept = 0, left = 0;
    for (const Resolution& r : found) {
        // Points already in the list are left as they are, and a point repeated within the
        // template falls here too, its first line having just been added. With 58 of 60 places
        // used, five new points give 2 added and 3 left out.
        if (meeting::resolutionOfPoint(screen.file, r.point) >= 0) ++kept;
        else if (resolutionCount() >= meeting::MAX_RESOLUTIONS) ++left;
        else {
            insertAt(resolutionCount(), r);
            ++added;
        }
    }
    // An import that adds nothing leaves the flag alone, so it does not by itself cause the
    // question about saving.
    if (added > 0) screen.changed = true;
    drawList();
    const std::string first = numtext::decimal(added) + std::string(" résolution(s) importée(s)"_cp);
    std::string second;
    if (kept > 0) second = numtext::decimal(kept) + std::string(" point(s) déjà dans la liste"_cp);
    else if (left > 0) second = numtext::decimal(left) + std::string(" de trop : 60 au plus");
    showBox("Importer de l'ordre du jour", first, second, 360);
}

// Leaving: the changes saved when the user wants them.  False: the screen stays.
bool mayLeave() {
    if (!screen.changed) return true;
    constexpr ui::DialogText LINES_SAVE[] = {{"Voulez vous sauvegarder", 230}, {"les résolutions ?"_cp, 250}};
    constexpr ui::DialogButton BUTTONS_NO_YES[] = {{"Non", 261, 285, 50, NO}, {"Oui", 382, 285, 50, YES}};
    if (ui::runDialog({.width = 219, .height = 130, .title = "Attention", .texts = LINES_SAVE,
                       .buttons = BUTTONS_NO_YES, .defaultAnswer = YES, .firstSlot = BOX_SLOT}) != YES)
        return true;
    // The fields must be in the file's record before it is written below, and an incomplete
    // meeting keeps the user on the screen with the changes still pending.
    if (!takeMeetingFields()) return false;
    // A form received answers the resolutions line by line as they were
    // sent: once there is one, the lines stay as they are.
    if (!meeting::sameFormLines(screen.found, screen.file) && desk::postalFormsRecorded(screen.found) > 0) {
        ui::showNotice(300, 150, "Attention !",
                       {{"Des votes par correspondance", 220}, {"sont enregistrés : les lignes"_cp, 240},
                        {"des formulaires ne peuvent", 260}, {"plus changer", 280}},
                       "VU", 50, 305, BOX_SLOT);
        return false;
    }
    ui::showWritingNote(desk::mailFileName(meeting::RESOLUTIONS_EXT));
    const bool written = desk::writeResolutionsFile(screen.file, !screen.backupTaken);
    if (!written) {
        ui::flushKeys();   // a key pressed while the error box was up does not leave again
        // changed is still true here, so the next attempt to leave asks and tries to write again.
        drawScreen();
        return false;
    }
    screen.backupTaken = true;
    screen.changed = false;
    return true;
}

void runResolutionsScreen() {
    drawScreen();
    ui::flushKeys();   // nothing typed during a box before the screen answers it
    // A button still held from the menu is not taken as a click on this screen; it has to be
    // released first.
    bool leftWasDown = ui::MouseState.buttons != 0;
    for (;;) {
        ui::pollMouse();
        const bool press = ui::MouseState.buttons == 1 && !leftWasDown;
        const int x = ui::MouseState.x, y = ui::MouseState.y;
        if (press) {
            for (int k = 0; k < LINES; ++k) {
                const int i = screen.top + k;
                // A line answers over 18 of its 20 pixels, 176 to 193 for the first, so one click
                // can't match two lines. Clicking the selected resolution again clears the
                // selection.
                if (x > LIST_LEFT && x < LIST_RIGHT && y >= lineY(k) && y <= lineY(k) + 17 && i < resolutionCount()) {
                    screen.selected = i == screen.selected ? -1 : i;
                    drawList();
                }
            }
            int field = ui::hitTestFields(x, y, ui::MouseState.buttons, FIRST_FIELD_SLOT,
                                          FIRST_FIELD_SLOT + MEETING_FIELD_COUNT - 1);
            while (field >= 0) {
                editMeetingField(field - FIRST_FIELD_SLOT);
                // Enter goes on to the next slot, from date to time, sending date and place; after
                // the place, or when the editing ended otherwise, the loop stops.
                field = ui::editEndedWithEnter() && field + 1 < FIRST_FIELD_SLOT + MEETING_FIELD_COUNT ? field + 1 : -1;
            }
            // The list is no form: Enter in its last field does not leave it.
            ui::lastExitKey = 0;
        }
        // The mouse is read again instead of using x and y, which were taken before any field was
        // edited.
        const int choice = ui::hitTestButtons(ui::MouseState.x, ui::MouseState.y, ui::MouseState.buttons, FIRST_SLOT,
                                              PAGE_DOWN_SLOT);
        if (choice == buttonSlot(BACK)) {
            if (mayLeave()) break;
            const ButtonPlace& back = BUTTONS[BACK];
            // The user stays after a refusal or a failed write, so the button just pressed is
            // drawn again in its normal state.
            ui::drawDefaultButton(back.x, back.y, back.width, back.label, buttonSlot(BACK));
        }
        if (choice == buttonSlot(ADD)) onAdd();
        if (choice == buttonSlot(CHANGE)) onChange();
        if (choice == buttonSlot(REMOVE)) onRemove();
        if (choice == buttonSlot(MOVE_UP)) onMove(-1);
        if (choice == buttonSlot(MOVE_DOWN)) onMove(1);
        if (choice == buttonSlot(IMPORT)) onImport();
        if (choice == PAGE_UP_SLOT) onPage(-1);
        if (choice == PAGE_DOWN_SLOT) onPage(1);
        // The boxes and the form opened above have default buttons of their own, so the role is
        // given back to the return button on each pass.
        ui::setDefaultButton(buttonSlot(BACK));
        // Taken after the handlers, so that a button still down when a box closes is not seen as a
        // new press on the list.
        leftWasDown = ui::MouseState.buttons != 0;
    }
    desk::drawDesktop();
}

}  // namespace

void runResolutions() {
    if (!takeCoownership()) return;
    screen = ScreenState{};
    // Only Failed gives up, going back to the desktop; any other result opens the screen with what
    // file then holds.
    if (desk::readResolutionsFile(screen.file) == desk::MailFileRead::Failed) {
        desk::drawDesktop();
        return;
    }
    // The copy must be made before any editing, as mayLeave measures the changes to the lines
    // against it.
    screen.found = screen.file;
    fillTypedFields();
    runResolutionsScreen();
}

}  // namespace mail
