// F5 of the agenda: the quorum sentence and the list of absentees (under
// today's law, first those of the present who voted by post), written into
// the text at the cursor's line.
#include <cstdint>

#include "data/settings.hpp"
#include "data/store.hpp"
#include "meeting/attendance_list.hpp"
#include "platform/cp437.hpp"
#include "platform/number_text.hpp"
#include "texts/text_editor.hpp"

namespace texts {

namespace {

constexpr std::size_t ENTRY_NAME_WIDTH = 32;
constexpr int ENTRY_VOTES_WIDTH = 5;
constexpr std::size_t ENTRIES_LINE_FULL = 60;   // past this, the two entries make a line
constexpr int LINES_LEFT_AFTER_SENTENCE = 3;

std::string rowEntry(int row) {
    return numtext::leftAligned(meeting::rowName(row), ENTRY_NAME_WIDTH) + numtext::rightAligned(meeting::rowVotes(row), ENTRY_VOTES_WIDTH) + "  ";
}

}  // namespace

std::vector<ImportItem> quorumImportItems() {
    const int rows = data::store.coownerCount;
    int present = 0, postal = 0;
    std::int64_t presentVotes = 0, allVotes = 0;
    for (int row = 1; row <= rows; ++row) {
        const auto state = meeting::attendanceList[static_cast<std::size_t>(row)].attendanceState;
        allVotes += meeting::rowVotes(row);
        if (state == meeting::AttendanceState::Absent) continue;
        if (state == meeting::AttendanceState::ByPost) ++postal;
        ++present;
        presentVotes += meeting::rowVotes(row);
    }
    std::vector<ImportItem> items;
    items.push_back({std::string("les copropriétaires présents ou représentés sont au nombre de "_cp) +
                         numtext::rightAligned(present, 3) + " totalisant " +
                         numtext::decimal(meeting::clampToInt32(presentVotes)) + "/" +
                         numtext::decimal(meeting::clampToInt32(allVotes)) + std::string(" èmes des voix de la copropriété."_cp),
                     LINES_LEFT_AFTER_SENTENCE});
    auto listRows = [&](meeting::AttendanceState state) {
        std::string entries;
        for (int row = 1; row <= rows; ++row) {
            if (meeting::attendanceList[static_cast<std::size_t>(row)].attendanceState != state) continue;
            entries += rowEntry(row);
            if (entries.size() > ENTRIES_LINE_FULL) {
                items.push_back({entries, 0});
                entries.clear();
            }
        }
        return entries;
    };
    // Today's law: the postal voters are among the present, and named so.
    if (data::ruleSet == data::RuleSet::CurrentLaw && postal != 0) {
        items.push_back({"DONT AYANT VOTE PAR CORRESPONDANCE :", 0});
        if (std::string last = listRows(meeting::AttendanceState::ByPost); !last.empty()) items.push_back({last, 0});
    }
    items.push_back({"ABSENTS :", 0});
    // Even when empty: the list then ends with a line holding only the mark.
    items.push_back({listRows(meeting::AttendanceState::Absent), 0});
    return items;
}

bool importQuorumText() {
    const std::vector<ImportItem> items = quorumImportItems();
    return importAtCursor(items);
}

}  // namespace texts
