#pragma once
// What the deliberation flow calls for its vote.
//
//   each time the editor is left with F6:   runVoteRound();
//   what F5 imports into the text:          voteResultParagraphs()   (one paragraph a line)
//   once the text is saved as NAME.VOT:     writeVoteDetailFile(dir + NAME + ".SCR", dir + NAME + ".BBK")
//   the name proposed for the text:         deliberationFileName(ui::currentFileName, voteSettings.agendaPoint)
//
// The vote of a deliberation lives in meeting::deliberationVoteState: the
// flow sets it to NoVote when a deliberation starts, the vote sets VoteDone,
// the editor's import VoteImported.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace voting {

// Settings, tally, majority, the kind of vote, the entry (and the second
// vote today's law may call for), the opponents' assent cleared, the result
// screen; returns when the user goes back to the text ("Retour à l'éditeur"
// on the settings or on the result).  Called while a vote is done (the user
// agreed in the editor to replace it), it first puts back the assent the
// replaced vote took away.  After an import it does nothing.
void runVoteRound();

// Whether this deliberation carries a vote: its result can be imported and
// its detail written.
bool voteRecorded();

// The result text of the vote for the deliberation's text, CP437, one
// paragraph a line; empty when no vote was recorded.
std::vector<std::string> voteResultParagraphs();

enum class DetailWrite : std::uint8_t { Written, NoVote, Failed };
// Writes the vote detail through a temporary file; an existing file of that
// name becomes backupPath.  Nothing is written while no vote was recorded.
// A failure is shown in the DOS error box and leaves the old files as they were.
DetailWrite writeVoteDetailFile(std::string_view path, std::string_view backupPath);

inline constexpr int DELIBERATION_NAME_LENGTH = 8;
// The base name proposed for the text of a deliberation: the first six
// characters of the file name (its fill blanks dropped), "_" up to six, and
// the agenda point in two digits (the first two of a three-digit point).
std::string deliberationFileName(std::string_view fileName, int agendaPoint);

}  // namespace voting
