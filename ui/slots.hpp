#pragma once
// Who draws into which slots of the one WidgetTable.  Every screen numbers
// its widgets from the first slot of its range.  A box that opens over a
// screen that stays open takes slots that screen does not use, so the screen
// finds its widgets as it left them; the checks below keep it so.  Boxes over
// the empty desktop, and forms the desktop is redrawn after, may share slots.
namespace ui::slots {

struct Range {
    int first, last;
    constexpr int count() const { return last - first + 1; }
};
constexpr bool apart(Range a, Range b) { return a.last < b.first || b.last < a.first; }
constexpr bool within(Range inner, Range outer) { return outer.first <= inner.first && inner.last <= outer.last; }

// --- boxes and small forms ------------------------------------------------------
inline constexpr Range NOTICE{0, 0};            // ui::showNotice's one button
inline constexpr Range QUESTION{0, 1};          // ui::askYesNo, the shell's questions
inline constexpr Range RULE_SET_RADIOS{2, 3};   // below them the rule set's two buttons
inline constexpr Range RULE_SET_WARNING{4, 5};  // the question over the rule set's box
inline constexpr Range FILE_SELECTOR{0, 5};
inline constexpr Range DOS_ERROR{6, 6};         // over the file selector and the rule set; also the read-only refusal
inline constexpr Range LOCKED_FILE{0, 2};       // once the selector is done: who holds the file, its three answers
inline constexpr Range RECOVERY{0, 1};          // at start-up, over the title box: a save that did not end
inline constexpr Range FILE_SUMMARY{30, 31};    // the analysis, drawn over the desktop
inline constexpr Range OPENING_ERROR{12, 12};   // the analysis' error box

// --- maintenance ----------------------------------------------------------------
inline constexpr Range IDENTITY_FORM{0, 4};      // "OK", then the four fields
inline constexpr Range LOT_COUNT_FORM{0, 2};     // "Annuler", "Valider", the field
inline constexpr Range UPDATE_MENU{90, 94};
inline constexpr Range SPREADSHEET_BOX{90, 92};  // "Tableur": import, export, cancel
inline constexpr Range QUOTE_PART_GRID{0, 90};   // buttons, the track, 80 cells, 5 key names
inline constexpr Range LOT_ATTRIBUTION{0, 15};
inline constexpr Range ADDRESS_ENTRY{0, 37};
inline constexpr Range VOTE_COUNT_SCREEN{0, 37};  // the analysis' votes, with the address entry's strip
inline constexpr Range GRID_TOTALS_BOX{91, 91};  // over the grid: a quote-part that takes a total past 32 bits
inline constexpr Range GO_TO_LOT{92, 94};        // over the grid and the attribution
inline constexpr Range TABLE_FULL{89, 89};       // over the attribution and the address entry

// --- attendance -----------------------------------------------------------------
inline constexpr Range QUORUM_SUITE{0, 0};
inline constexpr Range ATTENDANCE_LIST{10, 22};      // ten NP fields, then three buttons
inline constexpr Range PROXY_VERIFICATION{23, 24};   // drawn over the list, which is drawn again after
inline constexpr Range ATTENDANCE_BOXES{30, 31};     // over both screens
inline constexpr Range PROXY_VOTES_BOX{34, 35};      // over the list: its button, then its field
inline constexpr Range HOLDER_NAME_BOX{36, 38};      // over the verification: two buttons, then the field
inline constexpr Range QUORUM_BOXES{40, 49};

// --- voting ---------------------------------------------------------------------
inline constexpr Range VOTE_SETTINGS{0, 4};       // "Suite", "Retour à l'éditeur", the expense and point fields, the amended box
inline constexpr Range MAJORITY_SCREEN{0, 29};    // two buttons, five radio buttons from 10, ten boxes from 20
inline constexpr Range ALPHABETICAL_VOTE{0, 13};  // "Valider", four radio buttons from 10
inline constexpr Range SHOW_OF_HANDS{0, 12};      // "Résultat du vote", three radio buttons from 10
inline constexpr Range VOTE_RESULT{0, 0};
inline constexpr Range VOTE_BOXES{30, 31};        // over the vote screens

// --- printing -------------------------------------------------------------------
inline constexpr Range PRINTER_SETUP{0, 6};          // two buttons, radio buttons from 2, fields from 5
inline constexpr Range PRINTER_PROBLEM{10, 11};      // over the dialogs a document prints from
inline constexpr Range PRINTER_WAIT{13, 13};         // the same: a print command that takes its time
inline constexpr Range MEETING_INFO{0, 11};          // three buttons, radio buttons, option boxes, five fields
inline constexpr Range LABEL_SETUP{0, 7};            // two buttons, four radio buttons from 2, two fields from 6
inline constexpr Range ACKNOWLEDGMENT_DIALOG{0, 4};  // three buttons, the identifier's field at 4
inline constexpr Range SENDER_FORM{0, 6};            // two buttons, three fields from 4
inline constexpr Range PDF_WRITTEN{14, 14};          // the same, after its job: the box naming the PDF

// --- mail -----------------------------------------------------------------------
inline constexpr Range MAIL_FILE_BOX{50, 50};       // the lines a read refused, over any screen that reads a mail file
inline constexpr Range MAIL_BOXES{52, 53};          // questions and notices over the mail's screens and forms
inline constexpr Range RESOLUTIONS_SCREEN{7, 19};   // seven buttons, two scroll buttons from 14, four fields from 16
inline constexpr Range RESOLUTION_FORM{60, 69};     // over the list: two buttons, four radio buttons from 62, four fields from 66
inline constexpr Range POSTAL_FORMS_LIST{0, 0};     // "Retour au menu"
inline constexpr Range POSTAL_FORM{0, 5};           // three buttons, two scroll buttons from 3, the date field at 5
inline constexpr Range CONVOCATION_LIST{0, 3};      // "Tous", "Aucun", "Annuler", "Imprimer"
inline constexpr Range SENDING_DATE_FORM{0, 2};     // over the desktop: two buttons, the notifications' date at 2

static_assert(apart(GO_TO_LOT, QUOTE_PART_GRID) && apart(GO_TO_LOT, LOT_ATTRIBUTION));
static_assert(apart(GRID_TOTALS_BOX, QUOTE_PART_GRID) && apart(GRID_TOTALS_BOX, GO_TO_LOT));
static_assert(apart(TABLE_FULL, LOT_ATTRIBUTION) && apart(TABLE_FULL, ADDRESS_ENTRY));
static_assert(apart(ATTENDANCE_BOXES, ATTENDANCE_LIST) && apart(ATTENDANCE_BOXES, PROXY_VERIFICATION));
static_assert(apart(PROXY_VOTES_BOX, ATTENDANCE_LIST) && apart(ATTENDANCE_BOXES, PROXY_VOTES_BOX));
static_assert(apart(PROXY_VERIFICATION, ATTENDANCE_LIST));
static_assert(apart(HOLDER_NAME_BOX, PROXY_VERIFICATION) && apart(HOLDER_NAME_BOX, ATTENDANCE_BOXES) &&
              apart(HOLDER_NAME_BOX, ATTENDANCE_LIST));
static_assert(apart(QUORUM_SUITE, QUORUM_BOXES));
static_assert(apart(RULE_SET_RADIOS, QUESTION));
static_assert(apart(RULE_SET_WARNING, QUESTION) && apart(RULE_SET_WARNING, RULE_SET_RADIOS));
static_assert(apart(VOTE_BOXES, VOTE_SETTINGS) && apart(VOTE_BOXES, MAJORITY_SCREEN) &&
              apart(VOTE_BOXES, ALPHABETICAL_VOTE) && apart(VOTE_BOXES, SHOW_OF_HANDS));
static_assert(apart(PRINTER_PROBLEM, ACKNOWLEDGMENT_DIALOG) && apart(DOS_ERROR, ACKNOWLEDGMENT_DIALOG));
static_assert(apart(PDF_WRITTEN, ACKNOWLEDGMENT_DIALOG) && apart(PDF_WRITTEN, PRINTER_PROBLEM) &&
              apart(PDF_WRITTEN, PRINTER_WAIT) && apart(PDF_WRITTEN, DOS_ERROR) && apart(PDF_WRITTEN, MEETING_INFO) &&
              apart(PDF_WRITTEN, LABEL_SETUP));
static_assert(apart(PRINTER_WAIT, PRINTER_PROBLEM) && apart(PRINTER_WAIT, MEETING_INFO) &&
              apart(PRINTER_WAIT, LABEL_SETUP) && apart(PRINTER_WAIT, ACKNOWLEDGMENT_DIALOG) &&
              apart(PRINTER_WAIT, SENDER_FORM) && apart(PRINTER_WAIT, PRINTER_SETUP));
static_assert(apart(DOS_ERROR, FILE_SELECTOR) && apart(DOS_ERROR, QUESTION) && apart(DOS_ERROR, RULE_SET_RADIOS));
static_assert(apart(MAIL_FILE_BOX, VOTE_SETTINGS) && apart(MAIL_FILE_BOX, ATTENDANCE_LIST) &&
              apart(MAIL_FILE_BOX, QUORUM_BOXES) && apart(MAIL_FILE_BOX, RESOLUTIONS_SCREEN) &&
              apart(MAIL_FILE_BOX, POSTAL_FORMS_LIST) && apart(MAIL_FILE_BOX, MAIL_BOXES));
static_assert(apart(MAIL_BOXES, RESOLUTIONS_SCREEN) && apart(MAIL_BOXES, RESOLUTION_FORM) &&
              apart(MAIL_BOXES, POSTAL_FORM) && apart(RESOLUTION_FORM, RESOLUTIONS_SCREEN) &&
              apart(MAIL_BOXES, CONVOCATION_LIST));
static_assert(apart(DOS_ERROR, RESOLUTIONS_SCREEN) && apart(DOS_ERROR, RESOLUTION_FORM) &&
              apart(DOS_ERROR, POSTAL_FORM) && apart(DOS_ERROR, MAIL_BOXES));
static_assert(apart(DOS_ERROR, LOCKED_FILE));

}  // namespace ui::slots
