#pragma once
// The text of a convocation and of the postal voting form sent with it, as
// lines of at most 80 columns (CP437, no printer command): the letter with
// its agenda and its proxy form, then the voting form of the model of 2 July
// 2020, cut into pages that each hold within the page length asked, every
// page after the first repeating the form's heading.  Pure: no global, no
// file, no screen.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/calendar.hpp"
#include "data/store.hpp"
#include "mail/letters.hpp"
#include "meeting/resolutions_file.hpp"

namespace mail {

// The folder of the letters: "<name>-convocations".
inline constexpr std::string_view CONVOCATIONS_FOLDER_KIND = "convocations";

// A convocation sent at least 21 days before the meeting: for a meeting on
// the 15th of March, sent on the 22nd of February is in time, on the 23rd
// too late.
inline constexpr int CONVOCATION_DAYS_MIN = 21;
bool convenedInTime(const data::Date& sending, const data::Date& meeting);
// The day the letters go, written on them and checked: the sending day of
// the resolutions, but never a day gone by (then, and without one, today).
data::Date sendingDay(const meeting::ResolutionsFile& resolutions, const data::Date& today);

// What every convocation of a run shares.
struct ConvocationRun {
    const meeting::ResolutionsFile* resolutions = nullptr;   // with its meeting set
    data::Date sendingDate;
    std::vector<std::string> sender;   // the sender's lines, none blank
    std::string coownershipName;
    std::vector<std::string> coownershipAddress;   // its street, then its postal code and city
};

// The run of the co-ownership in memory: its name and address from the store.
ConvocationRun convocationRunOf(const data::CoownershipStore& store, const meeting::ResolutionsFile& resolutions,
                                const data::Date& sendingDate, std::vector<std::string> sender);

// What a co-owner's letter and form say of him, beside his address.
struct ConvocationCoowner {
    Recipient recipient;
    std::vector<std::string> lots;   // his lots' numbers, in the store's order
    std::int64_t tantiemes = 0;  // his share of the co-ownership quote-part (his votes)
    std::int64_t tantiemesTotal = 0;
};
ConvocationCoowner convocationCoownerOf(const data::CoownershipStore& store, int row);

// "(article 24)", "(article 25)", "(article 26)", "(unanimité)".
std::string articleText(meeting::Article article);
// "18 h 30".
std::string meetingTimeText(int hour, int minute);

// The letter: the sender, the address, the date, the meeting, the agenda,
// the documents joined and the postal vote with its last day.
std::vector<std::string> convocationLetter(const ConvocationRun& run, const ConvocationCoowner& c);
// The proxy form at the foot of the letter, kept whole on its page.
std::vector<std::string> proxyForm(const ConvocationRun& run, const ConvocationCoowner& c);

// The voting form's pages, each of at most pageLines lines (a page too short
// for the heading and one resolution, or for the heading and the signature,
// still gets them: it is then cut by the printer wherever it must be).  One
// line per resolution and its boxes, a second line for the second vote of
// articles 25-1 and 26-1, in the order of the form's lines.
std::vector<std::vector<std::string>> votingFormPages(const ConvocationRun& run, const ConvocationCoowner& c,
                                                      int pageLines);

// Columns of the three boxes on each line of the form.
inline constexpr int FOR_COLUMN = 40, AGAINST_COLUMN = 53, ABSTENTION_COLUMN = 66;

}  // namespace mail
