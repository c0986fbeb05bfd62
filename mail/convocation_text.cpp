// The convocation's letter, its proxy form and the postal voting form, as text.
#include "mail/convocation_text.hpp"

#include <algorithm>
#include <string_view>

#include "mail/letter_text.hpp"
#include "meeting/postal_forms_file.hpp"
#include "platform/cp437.hpp"
#include "platform/number_text.hpp"

namespace mail {

namespace {

// Where a letter puts the address, the date and the signature: the right
// half of the page, where a window envelope shows the address.
constexpr int ADDRESS_COLUMN = 44;
// What the lots of one co-owner may take on a form or a proxy: two lines;
// the rest is counted ("et 12 autres").
constexpr std::size_t LOTS_TEXT_MAX = 140;

// A line of the form: its label, then the three boxes at their columns.
std::string boxesLine(std::string_view label) {
    // Cutting the label to 39 characters keeps at least one blank before the first box. The line
    // then runs: label and blanks to 40, "[ ] Pour" to 48, 5 blanks, "[ ] Contre" to 63, 3 blanks,
    // "[ ] Abstention" to 80. A longer box text or a closer column must still leave a positive
    // count of blanks.
    std::string line = cut(label, FOR_COLUMN - 1);
    line += blanks(FOR_COLUMN - static_cast<int>(line.size()));
    line += "[ ] Pour";
    line += blanks(AGAINST_COLUMN - static_cast<int>(line.size()));
    line += "[ ] Contre";
    line += blanks(ABSTENTION_COLUMN - static_cast<int>(line.size()));
    line += "[ ] Abstention";
    return line;
}

// A line to fill in by hand: its lead, then dots to the last column but one.
std::string dotted(std::string_view lead) {
    // The floor of 0 matters for a lead as long as the line: a negative count turned into size_t
    // would ask for an enormous string.
    const int dots = std::max(0, LETTER_WIDTH - 1 - static_cast<int>(lead.size()));
    return std::string(lead) + std::string(static_cast<std::size_t>(dots), '.');
}

// run.resolutions is followed without a test and is null by default, so it must be set first. The
// letter, the proxy and the voting form all take the meeting's day and hour from here and so
// agree.
std::string meetingDayText(const ConvocationRun& run) {
    const meeting::ResolutionsFile& r = *run.resolutions;
    return data::longFrenchDate(r.meetingDate) + std::string(" à "_cp) + meetingTimeText(r.hour, r.minute);
}

// Without address lines the name stands alone, with no comma after it.
std::string coownershipText(const ConvocationRun& run) {
    std::string text = run.coownershipName;
    for (const std::string& line : run.coownershipAddress) text += ", " + line;
    return text;
}

// "1, 2 et 3 autres": the lots' numbers, as many as two lines hold.
std::string lotNumbers(const ConvocationCoowner& c) {
    std::string text;
    for (std::size_t i = 0; i < c.lots.size(); ++i) {
        const std::string next = (i == 0 ? "" : ", ") + c.lots[i];
        // The separator counts towards the 140 characters, the closing " et N autres" does not, so
        // the result can run a little past them. With 50 lots numbered in three characters, the
        // first takes 3 and each later one 5: 28 lots make 138, the next would make 143, and the
        // text ends " et 22 autres".
        if (text.size() + next.size() > LOTS_TEXT_MAX) {
            const std::size_t left = c.lots.size() - i;
            return text + " et " + numtext::decimal(static_cast<std::int64_t>(left)) + (left == 1 ? " autre" : " autres");
        }
        text += next;
    }
    return text;
}

// "lots 1, 2 et 3 autres", "lot 7", or nothing for a co-owner without lots.
std::string lotsText(const ConvocationCoowner& c) {
    if (c.lots.empty()) return {};
    return (c.lots.size() == 1 ? "lot " : "lots ") + lotNumbers(c);
}

// Anything but article 25 gets the label of 26-1, so call it only for a resolution that
// meeting::hasSecondVote accepts, as resolutionLines does.
std::string secondVoteLabel(meeting::Article a) {
    return a == meeting::Article::Art25 ? std::string("    Second vote à l'article 24 (25-1)"_cp)
                                        : std::string("    Second vote à l'article 25 (26-1)"_cp);
}

// The switch has no default, so a compiler that warns of unhandled enumerators points here when an
// article is added. Until it has its own case, such a value would be labelled "Unanimité".
std::string firstVoteLabel(meeting::Article a) {
    switch (a) {
    case meeting::Article::Art24: return "    Article 24";
    case meeting::Article::Art25: return "    Article 25";
    case meeting::Article::Art26: return "    Article 26";
    case meeting::Article::Unanimity: break;
    }
    return std::string("    Unanimité"_cp);
}

// The lines of the form a resolution takes: its point and title, the boxes
// of its vote, and those of its second vote.
std::vector<std::string> resolutionLines(const meeting::Resolution& r) {
    // Gives 2 lines, or 3 with a second vote. votingFormPages counts on exactly these numbers when
    // it fills its pages, so a line added here must be added there. The title is cut to one line
    // rather than wrapped for the same reason.
    std::vector<std::string> lines;
    lines.push_back(cut(numtext::rightAligned(r.point, 2) + ". " + r.title.str(), LETTER_WIDTH));
    lines.push_back(boxesLine(firstVoteLabel(r.article)));
    if (meeting::hasSecondVote(r)) lines.push_back(boxesLine(secondVoteLabel(r.article)));
    return lines;
}

// Every page of the form starts with these lines. Their number varies with the run and the
// co-owner, since the name, address and lots may wrap, but not with the page: the sheet number
// only lengthens the title line.
std::vector<std::string> formHeading(const ConvocationRun& run, const ConvocationCoowner& c, int page, int pages) {
    std::vector<std::string> out;
    std::string title = "FORMULAIRE DE VOTE PAR CORRESPONDANCE";
    if (pages > 1) title += " - feuillet " + numtext::decimal(page) + "/" + numtext::decimal(pages);
    out.push_back(centred(title));
    out.push_back(centred("(article 17-1 A de la loi du 10 juillet 1965, arrêté du 2 juillet 2020)"_cp));
    out.emplace_back();
    wrapInto(out, std::string("Syndicat des copropriétaires : "_cp) + coownershipText(run), 0, 4);
    wrapInto(out, std::string("Assemblée générale du "_cp) + meetingDayText(run), 0, 4);
    wrapInto(out, std::string("Copropriétaire : "_cp) + c.recipient.name, 0, 4);
    std::string share = std::string("Tantièmes (voix) : "_cp) + numtext::decimal(c.tantiemes) + " / " +
                        numtext::decimal(c.tantiemesTotal);
    if (!c.lots.empty()) wrapInto(out, "Lots : " + lotNumbers(c), 0, 7);
    out.push_back(share);
    out.emplace_back();
    out.emplace_back("Cochez une seule case par ligne :");
    out.emplace_back();
    return out;
}

// Built once per form and put on its last page alone. It depends on the run only, not on the
// co-owner.
std::vector<std::string> formClosing(const ConvocationRun& run) {
    std::vector<std::string> out;
    out.emplace_back();
    wrapInto(out, "Une ligne sans case cochée, ou avec plusieurs cases cochées, vaut abstention. "
                  "Le formulaire d'un copropriétaire présent ou représenté à l'assemblée n'est pas pris en compte."_cp);
    out.emplace_back();
    // The last day comes from meeting::lastDayForForms, as in convocationLetter, so the letter and
    // the form it announces give the same date.
    wrapInto(out, "A faire parvenir au syndic au plus tard le " +
                      data::longFrenchDate(meeting::lastDayForForms(run.resolutions->meetingDate)) + " :");
    for (const std::string& s : run.sender) out.push_back(at(4, s));
    out.emplace_back();
    out.emplace_back("Fait à ................................, le ....../....../.........."_cp);
    out.emplace_back();
    out.emplace_back("Signature :");
    // The blank lines at the end are the room for the signature; they count in the height
    // votingFormPages reserves.
    out.emplace_back();
    out.emplace_back();
    return out;
}

}  // namespace

// Day numbers carry the count over month ends: sent on 10 May for 31 May gives 21 and is in time,
// sent on 11 May gives 20 and is not. A sending after the meeting gives a negative difference,
// hence false.
bool convenedInTime(const data::Date& sending, const data::Date& meeting) {
    return data::dayNumber(meeting) - data::dayNumber(sending) >= CONVOCATION_DAYS_MIN;
}

data::Date sendingDay(const meeting::ResolutionsFile& resolutions, const data::Date& today) {
    // A sending day equal to today is kept, and so is a later one. Whether the day leaves enough
    // time before the meeting is not looked at here; that is for convenedInTime.
    if (!resolutions.hasSending || data::dayNumber(resolutions.sendingDate) < data::dayNumber(today)) return today;
    return resolutions.sendingDate;
}

// The run keeps a pointer to the resolutions, not a copy, so they must outlive it and every text
// made from it. The sender's lines are moved in.
ConvocationRun convocationRunOf(const data::CoownershipStore& store, const meeting::ResolutionsFile& resolutions,
                                const data::Date& sendingDate, std::vector<std::string> sender) {
    ConvocationRun run;
    run.resolutions = &resolutions;
    run.sendingDate = sendingDate;
    run.sender = std::move(sender);
    run.coownershipName = store.coownershipName.str();
    if (!store.coownershipAddress.empty()) run.coownershipAddress.push_back(store.coownershipAddress.str());
    // The blank goes in only between a postal code and a city that are both there. With neither,
    // no line is added, so that coownershipText does not end on a lone comma.
    std::string town = store.coownershipPostalCode.str();
    if (!store.coownershipCity.empty()) town += (town.empty() ? "" : " ") + store.coownershipCity.str();
    if (!town.empty()) run.coownershipAddress.push_back(town);
    return run;
}

// One pass over the lots, which are numbered from 1 to lotCount, gathers the co-owner's lots and
// shares as well as the total of the whole co-ownership.
ConvocationCoowner convocationCoownerOf(const data::CoownershipStore& store, int row) {
    ConvocationCoowner c;
    c.recipient = recipientOfRow(store, row);
    for (int l = 1; l <= store.lotCount; ++l) {
        const data::Lot& lot = store.lots[static_cast<std::size_t>(l)];
        // The total takes in every lot, so it must be added before the line below skips those of
        // other owners.
        c.tantiemesTotal += lot.quoteParts[data::QPC_KEY];
        // A row without a co-owner has number 0. Testing for it keeps lots whose owner is also 0
        // from being given to that row.
        if (c.recipient.coowner == 0 || lot.owner != c.recipient.coowner) continue;
        c.lots.push_back(lot.number.str());
        c.tantiemes += lot.quoteParts[data::QPC_KEY];
    }
    return c;
}

std::string articleText(meeting::Article article) {
    switch (article) {
    case meeting::Article::Art24: return "(article 24)";
    case meeting::Article::Art25: return "(article 25)";
    case meeting::Article::Art26: return "(article 26)";
    case meeting::Article::Unanimity: break;
    }
    return std::string("(unanimité)"_cp);
}

// 18 and 30 give "18 h 30", 9 and 5 give "9 h 05", 18 and 0 give just "18 h". The two digits are
// made by hand, so the minute must lie between 0 and 99 to come out as digits.
std::string meetingTimeText(int hour, int minute) {
    std::string text = numtext::decimal(hour) + " h";
    if (minute != 0) {
        text += ' ';
        text += static_cast<char>('0' + minute / 10);
        text += static_cast<char>('0' + minute % 10);
    }
    return text;
}

// Gives one unbroken list of lines with no regard to page length; the caller splits it when
// printing. The proxy form is not included: the letter's "pouvoir ci-dessous" refers to what
// proxyForm gives, which has to be printed right after it.
std::vector<std::string> convocationLetter(const ConvocationRun& run, const ConvocationCoowner& c) {
    const meeting::ResolutionsFile& res = *run.resolutions;
    std::vector<std::string> out;
    for (const std::string& s : run.sender) out.push_back(cut(s, LETTER_WIDTH));
    out.emplace_back();
    for (const std::string& line : addressBlock(c.recipient)) out.push_back(at(ADDRESS_COLUMN, line));
    out.emplace_back();
    out.push_back(at(ADDRESS_COLUMN, "Le " + data::longFrenchDate(run.sendingDate)));
    out.emplace_back();
    wrapInto(out, std::string("Copropriété "_cp) + coownershipText(run));
    out.emplace_back();
    out.emplace_back("Objet : Convocation à l'assemblée générale"_cp);
    // Also the line that tells a correspondent whose letter it is.
    const std::string lots = lotsText(c);
    // A co-owner without lots gets his name alone, without empty brackets.
    wrapInto(out, std::string("Copropriétaire : "_cp) + c.recipient.name + (lots.empty() ? "" : " (" + lots + ")"),
             8, 10);
    out.emplace_back();
    out.emplace_back("Madame, Monsieur,");
    out.emplace_back();
    wrapInto(out, std::string("Vous êtes convoqué(e) à l'assemblée générale du syndicat des copropriétaires "_cp) +
                      run.coownershipName + ", qui se tiendra le " + meetingDayText(run) + " :");
    out.emplace_back();
    wrapInto(out, res.place.view(), 4);
    out.emplace_back();
    out.emplace_back("Ordre du jour :");
    out.emplace_back();
    for (int i = 0; i < res.resolutionCount; ++i) {
        const meeting::Resolution& r = res.resolutions[static_cast<std::size_t>(i)];
        // A one-digit point starts one column further right, so that the full stops line up: 3 + 1
        // and 2 + 2 both put the stop in column 4.
        const int pointIndent = r.point < 10 ? 3 : 2;
        wrapInto(out, numtext::decimal(r.point) + ". " + r.title.str() + " " + articleText(r.article), pointIndent, 6);
    }
    out.emplace_back();
    out.emplace_back("Documents joints :");
    for (int i = 0; i < res.documentCount; ++i)
        wrapInto(out, "- " + res.documents[static_cast<std::size_t>(i)].str(), 4, 6);
    // The voting form closes the list even when the resolutions name no document, since each
    // letter goes out with one.
    wrapInto(out, "- le formulaire de vote par correspondance", 4, 6);
    out.emplace_back();
    wrapInto(out, "Les pièces justificatives des charges peuvent être consultées auprès du syndic."_cp);
    out.emplace_back();
    wrapInto(out, std::string("Vote par correspondance : vous pouvez voter avant l'assemblée au moyen du "
                              "formulaire joint (article 17-1 A de la loi du 10 juillet 1965). Cochez une case sur "
                              "chaque ligne, datez et signez le formulaire, et faites-le parvenir au syndic au plus "
                              "tard le "_cp) +
                      data::longFrenchDate(meeting::lastDayForForms(res.meetingDate)) +
                      std::string(" : un formulaire reçu après cette date n'est pas compté. Une ligne sans case "
                                  "cochée, ou avec plusieurs cases cochées, vaut abstention. Si vous assistez à "
                                  "l'assemblée ou vous y faites représenter, votre formulaire n'est pas pris en "
                                  "compte."_cp));
    out.emplace_back();
    wrapInto(out, "Si vous ne pouvez pas y assister, vous pouvez vous y faire représenter par la personne de votre "
                  "choix au moyen du pouvoir ci-dessous."_cp);
    out.emplace_back();
    wrapInto(out, "Veuillez agréer, Madame, Monsieur, l'expression de nos salutations distinguées."_cp);
    out.emplace_back();
    // The first sender line serves as the signature. The test is needed because front() on an
    // empty list is undefined.
    if (!run.sender.empty()) out.push_back(at(ADDRESS_COLUMN, run.sender.front()));
    return out;
}

// The co-owner, his lots and the meeting are filled in; the representative's name and address, the
// place, the date and the signature stay open for the pen.
std::vector<std::string> proxyForm(const ConvocationRun& run, const ConvocationCoowner& c) {
    std::vector<std::string> out;
    out.emplace_back();
    std::string rule;
    while (static_cast<int>(rule.size()) < LETTER_WIDTH - 1) rule += rule.size() % 2 == 0 ? '-' : ' ';
    out.push_back(rule);
    out.push_back(centred("POUVOIR"));
    out.emplace_back();
    const std::string lots = lotsText(c);
    wrapInto(out, std::string("Je soussigné(e) "_cp) + c.recipient.name +
                      std::string(", copropriétaire dans la copropriété "_cp) + run.coownershipName +
                      (lots.empty() ? "" : " (" + lots + ")") + ",");
    out.push_back(dotted("donne pouvoir à M., Mme "_cp));
    out.push_back(dotted("demeurant "));
    out.push_back(dotted(""));
    wrapInto(out, std::string("de me représenter à l'assemblée générale du "_cp) + meetingDayText(run) +
                      std::string(", de prendre part en mon nom aux délibérations et de voter sur les questions "
                                  "de l'ordre du jour."_cp));
    out.emplace_back();
    out.emplace_back("Fait à ................................, le ....../....../.........."_cp);
    out.emplace_back();
    out.emplace_back("Signature, précédée de la mention « Bon pour pouvoir » :"_cp);
    out.emplace_back();
    out.emplace_back();
    out.emplace_back();
    return out;
}

// Works in two passes: first it shares the resolutions out by line counts, then it writes the
// pages. The title of each page carries the number of pages, which is known only when the first
// pass is over.
std::vector<std::vector<std::string>> votingFormPages(const ConvocationRun& run, const ConvocationCoowner& c,
                                                      int pageLines) {
    const meeting::ResolutionsFile& res = *run.resolutions;
    // Measured as page 1 of 2, so with the longer title that carries a sheet number. The count
    // then holds for every page.
    const int headingLines = static_cast<int>(formHeading(run, c, 1, 2).size());
    const std::vector<std::string> closing = formClosing(run);
    const int closingLines = static_cast<int>(closing.size());

    // The resolutions each page holds, the signature on the last.
    std::vector<std::vector<int>> pages(1);
    int used = headingLines;
    for (int i = 0; i < res.resolutionCount; ++i) {
        const int lines = meeting::hasSecondVote(res.resolutions[static_cast<std::size_t>(i)]) ? 3 : 2;
        // A resolution moves to the next page with all its boxes, never split. The test for an
        // empty page puts at least one resolution on each page however small pageLines is, and so
        // avoids a page with a heading and nothing else.
        if (used + lines > pageLines && !pages.back().empty()) {
            pages.emplace_back();
            used = headingLines;
        }
        pages.back().push_back(i);
        used += lines;
    }
    // With a heading of 12 lines, a closing of 16 and pages of 60, 16 resolutions of 2 lines end
    // at 44 and the closing just fits. With 17 they end at 46, and the closing goes to a page of
    // its own under a repeated heading. Without resolutions it stays on the first page.
    if (used + closingLines > pageLines && !pages.back().empty()) pages.emplace_back();

    std::vector<std::vector<std::string>> out;
    const int count = static_cast<int>(pages.size());
    for (int p = 0; p < count; ++p) {
        std::vector<std::string> page = formHeading(run, c, p + 1, count);
        for (int i : pages[static_cast<std::size_t>(p)]) {
            const std::vector<std::string> lines = resolutionLines(res.resolutions[static_cast<std::size_t>(i)]);
            page.insert(page.end(), lines.begin(), lines.end());
        }
        if (p == count - 1) page.insert(page.end(), closing.begin(), closing.end());
        out.push_back(std::move(page));
    }
    return out;
}

}  // namespace mail
