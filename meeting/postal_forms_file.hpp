#pragma once
// The postal voting forms received before the meeting, "*.VPC" beside the
// ".FIC": CP437 text with CR LF, one form a line,
//
//   F;row;name;JJ/MM/AAAA;choices
//
// row and name those of the co-owner in the attendance list's order (the
// name checks that the file belongs to the co-ownership), the day the form
// arrived, and one letter per line of the form in the order of the ".RES"
// (a resolution's second-vote line right after it): P pour, C contre,
// A abstention, "-" nothing ticked, which counts as an abstention.
// Pure: no global, no file, no screen.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/calendar.hpp"
#include "data/store.hpp"
#include "meeting/resolutions_file.hpp"
#include "platform/short_text.hpp"

namespace meeting {

inline constexpr std::string_view POSTAL_FORMS_EXT = ".VPC";
inline constexpr std::string_view POSTAL_FORMS_BACKUP_EXT = ".BVP";

inline constexpr int MAX_FORM_LINES = 2 * MAX_RESOLUTIONS;

enum class FormChoice : std::uint8_t { None, For, Against, Abstention };
// 'P', 'C', 'A', '-'.
char formChoiceCode(FormChoice c);

struct PostalForm {
    std::int16_t row = 0;             // 1-based, in the attendance list's order
    data::Date received;
    std::uint8_t lineCount = 0;
    std::array<FormChoice, MAX_FORM_LINES> choices{};
};

struct PostalFormsFile {
    std::vector<PostalForm> forms;   // at most one per row, in the order read or entered
};

// The form of a row, or nullptr.
const PostalForm* formOfRow(const PostalFormsFile& file, int row);
PostalForm* formOfRow(PostalFormsFile& file, int row);
// Puts the form in place of the row's, or adds it.
void putForm(PostalFormsFile& file, const PostalForm& form);
void withdrawForm(PostalFormsFile& file, int row);

enum class FormLineProblem : std::uint8_t {
    BadField,       // not F, a field missing or out of its range, a choice not P, C, A or -
    BadDate,        // no such day
    NotThisFile,    // the row is not in the list, or its name is not the co-owner's of that row
    WrongLines,     // not one choice per line of the form the ".RES" gives
    Repeated,       // a second form for a row
};
struct RefusedForm {
    int line = 0;
    FormLineProblem problem = FormLineProblem::BadField;
};
struct PostalFormsParse {
    PostalFormsFile file;
    std::vector<RefusedForm> refused;   // blank lines are neither
};

// The name of a row in the attendance list's order: the co-owner of
// coownerOrder[row] in the store.
std::string_view nameOfListRow(const data::CoownershipStore& store, int row);

// formLines: formLineCount() of the resolutions in force.
PostalFormsParse parsePostalForms(std::string_view bytes, const data::CoownershipStore& store, int formLines);
std::string formatPostalForms(const PostalFormsFile& file, const data::CoownershipStore& store);

// The last day a form may arrive: three clear days before the meeting, that
// is the fourth day before it (for a meeting on the 15th, the 11th).
data::Date lastDayForForms(const data::Date& meeting);
bool formInTime(const data::Date& received, const data::Date& meeting);

// The choice a form gives for a line, an unticked line counting as an abstention.
FormChoice countedChoice(const PostalForm& form, int line);

}  // namespace meeting
