#pragma once
// The resolutions of the coming meeting, "*.RES" beside the ".FIC": CP437
// text with CR LF, one record a line, fields separated by ";", so that a
// user can also write it by hand:
//
//   AG;JJ/MM/AAAA;HH:MM;place         the meeting's date, time and place
//   ENVOI;JJ/MM/AAAA                  the date the convocations are sent
//   NOTIF;JJ/MM/AAAA                  the date the minutes were notified
//                                     (the notification letters printed)
//   DOC;text                          a document joined to the convocation
//   R;point;article;key;buildings;title
//                                     a resolution: agenda point 1..99 (each
//                                     once), article 24, 25, 26 or U, key
//                                     1..6, "*" or building references
//                                     separated by blanks, title
//
// A ";" typed in a text is written ",": the last field of a line is read to
// its end, so a hand-written ";" there is kept as ",".  Pure: no global, no
// file, no screen.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/calendar.hpp"
#include "data/store.hpp"
#include "platform/short_text.hpp"

namespace meeting {

inline constexpr std::string_view RESOLUTIONS_EXT = ".RES";
inline constexpr std::string_view RESOLUTIONS_BACKUP_EXT = ".BRS";

inline constexpr int MAX_RESOLUTIONS = 60;
inline constexpr int MAX_JOINED_DOCUMENTS = 20;
inline constexpr int RESOLUTION_POINT_MAX = 99;
inline constexpr int RESOLUTION_TITLE_MAX = 76;
inline constexpr int MEETING_PLACE_MAX = 60;
inline constexpr int JOINED_DOCUMENT_MAX = 70;

enum class Article : std::uint8_t { Art24, Art25, Art26, Unanimity };

// "24", "25", "26", "U"; reading takes "u" too.
std::string_view articleCode(Article a);
bool articleOfCode(std::string_view code, Article& a);

struct Resolution {
    std::uint8_t point = 1;                 // 1..99
    Article article = Article::Art24;
    std::uint8_t key = data::QPC_KEY;       // 1..6
    bool allBuildings = true;
    std::uint8_t buildingCount = 0;         // when not all
    std::array<ShortText<3>, data::MAX_BUILDINGS> buildings{};
    ShortText<RESOLUTION_TITLE_MAX> title;
};

// A resolution under article 25 or 26 has a second line on the voting form,
// for the second vote its refusal may call for (25-1, 26-1).
constexpr bool hasSecondVote(const Resolution& r) {
    return r.article == Article::Art25 || r.article == Article::Art26;
}

struct ResolutionsFile {
    bool hasMeeting = false;
    data::Date meetingDate;
    int hour = 0, minute = 0;
    ShortText<MEETING_PLACE_MAX> place;
    bool hasSending = false;
    data::Date sendingDate;
    bool hasNotification = false;
    data::Date notificationDate;
    int documentCount = 0;
    std::array<ShortText<JOINED_DOCUMENT_MAX>, MAX_JOINED_DOCUMENTS> documents{};
    int resolutionCount = 0;
    std::array<Resolution, MAX_RESOLUTIONS> resolutions{};
};

// Why a line was refused; the line numbers count from 1.
enum class ResolutionLineProblem : std::uint8_t {
    UnknownRecord,     // not AG, ENVOI, NOTIF, DOC or R
    BadField,          // a field missing, out of its range, or too long
    BadDate,           // no such day
    Repeated,          // a second AG, ENVOI or NOTIF, or an agenda point given twice
    TooMany,           // past 20 documents or 60 resolutions
};
struct RefusedLine {
    int line = 0;
    ResolutionLineProblem problem = ResolutionLineProblem::BadField;
};

struct ResolutionsParse {
    ResolutionsFile file;              // what the good lines hold, in their order
    std::vector<RefusedLine> refused;  // the others; blank lines are neither
};
ResolutionsParse parseResolutions(std::string_view bytes);
std::string formatResolutions(const ResolutionsFile& file);

// The index in file.resolutions of the resolution of an agenda point; -1 when none.
int resolutionOfPoint(const ResolutionsFile& file, int point);

// The lines of the voting form: one per resolution, and right after it a
// second line when it has a second vote.
int formLineCount(const ResolutionsFile& file);
// The form line (0-based) of a resolution's first or second vote; -1 when it has none.
int formLineOf(const ResolutionsFile& file, int resolutionIndex, bool secondVote);
// Whether two lists of resolutions give the same voting form: the same
// agenda points in the same order, each with a second line or without.  The
// forms received for one are read line by line for the other only then.
bool sameFormLines(const ResolutionsFile& a, const ResolutionsFile& b);

// The titles an agenda template gives: every line that starts (after blanks)
// with a number 1..99 followed by "." or ")", its title the rest of the line
// without the blanks around it, cut to its room.  Article 24, key 1, every
// building.  A number already taken is skipped.
std::vector<Resolution> resolutionsFromAgenda(std::string_view agendaText);

}  // namespace meeting
