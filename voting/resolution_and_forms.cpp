// The resolutions and the postal forms a deliberation's vote takes.
#include "voting/resolution_and_forms.hpp"

#include "data/settings.hpp"
#include "desk/mail_files.hpp"

namespace voting {

namespace {

// What the vote in progress read.
meeting::ResolutionsFile meetingResolutions;
// Its lines are numbered by the resolutions above, so the two are cleared together and the forms
// are read after them.
meeting::PostalFormsFile meetingForms;

VoteChoice choiceOfForm(meeting::FormChoice c) {
    switch (c) {
    case meeting::FormChoice::For: return VoteChoice::For;
    case meeting::FormChoice::Against: return VoteChoice::Against;
    case meeting::FormChoice::Abstention:
    case meeting::FormChoice::None: break;
    }
    // A line left blank counts as an abstention rather than None, so the voter is not left for
    // entry by hand.
    return VoteChoice::Abstention;
}

}  // namespace

FormChoices formChoices;

// The reduced double majority is never returned; a value outside the four articles gives None,
// which is no choice at all.
MajorityRule majorityOfArticle(meeting::Article article) {
    switch (article) {
    case meeting::Article::Art24: return MajorityRule::SimpleMajority;
    case meeting::Article::Art25: return MajorityRule::AbsoluteMajority;
    case meeting::Article::Art26: return MajorityRule::DoubleMajority;
    case meeting::Article::Unanimity: return MajorityRule::Unanimity;
    }
    return MajorityRule::None;
}

// Overwrites the earlier selection: a building the resolution does not name is deselected, and a
// name that matches no building is passed over.
void takeResolutionSettings(const meeting::Resolution& resolution, VoteSettings& settings,
                            data::CoownershipStore& store) {
    settings.selectedKey = resolution.key;
    settings.standardVote = resolution.key == data::QPC_KEY;
    // Buildings are numbered from 1; the second bound keeps a count larger than the table from
    // running past it.
    for (int b = 1; b <= store.buildingCount && b <= data::MAX_BUILDINGS; ++b) {
        data::Building& building = store.buildings[static_cast<std::size_t>(b)];
        bool chosen = resolution.allBuildings;
        for (int i = 0; !chosen && i < resolution.buildingCount; ++i)
            chosen = resolution.buildings[static_cast<std::size_t>(i)] == building.name;
        building.selected = chosen ? 1 : 0;
    }
}

// Works by voter number k in the tally, while the form is found by the voter's row in the
// attendance.
FormChoices formChoicesFor(const meeting::ResolutionsFile& resolutions, const meeting::PostalFormsFile& forms,
                           const VoteTally& tally, int agendaPoint) {
    FormChoices out;
    const int index = meeting::resolutionOfPoint(resolutions, agendaPoint);
    if (index < 0) return out;
    const int firstLine = meeting::formLineOf(resolutions, index, false);
    // Negative when the form has no line for a second vote; the second choices then stay None.
    const int secondLine = meeting::formLineOf(resolutions, index, true);
    for (int k = 1; k <= tally.voterCount && k <= data::MAX_COOWNERS; ++k) {
        const Voter& v = tally.voters[static_cast<std::size_t>(k)];
        if (v.attendance != meeting::AttendanceState::ByPost) continue;
        const meeting::PostalForm* form = meeting::formOfRow(forms, v.row);
        // A form with another number of lines does not fit these resolutions: with 5 lines where 6
        // are expected, a line number could point at the wrong resolution. Its voter is left at
        // None, as if no form had come.
        if (form == nullptr || form->lineCount != meeting::formLineCount(resolutions)) continue;
        out.first[static_cast<std::size_t>(k)] = choiceOfForm(meeting::countedChoice(*form, firstLine));
        if (secondLine >= 0) out.second[static_cast<std::size_t>(k)] = choiceOfForm(meeting::countedChoice(*form, secondLine));
    }
    return out;
}

void forgetMeetingMail() {
    meetingResolutions = {};
    meetingForms = {};
    formChoices = {};
}

// Clearing first means that each early return leaves no mail from the previous vote.
void readMeetingMail() {
    forgetMeetingMail();
    if (data::ruleSet != data::RuleSet::CurrentLaw) return;
    if (desk::readResolutionsFile(meetingResolutions) != desk::MailFileRead::Read ||
        meetingResolutions.resolutionCount == 0)
        return;
    // The result is not tested: a voter without a form simply keeps None.
    desk::readPostalFormsFile(meetingResolutions, meetingForms);
}

// The pointer leads into the resolutions in memory, whose content the next readMeetingMail or
// forgetMeetingMail replaces.
const meeting::Resolution* resolutionOfPoint(int agendaPoint) {
    const int index = meeting::resolutionOfPoint(meetingResolutions, agendaPoint);
    return index < 0 ? nullptr : &meetingResolutions.resolutions[static_cast<std::size_t>(index)];
}

// Needs the tally and the agenda point already set. The choices are stored by voter number, so a
// new tally calls for taking them again.
void takeFormChoices() { formChoices = formChoicesFor(meetingResolutions, meetingForms, voteTally, voteSettings.agendaPoint); }

}  // namespace voting
