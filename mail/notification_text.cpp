// The letter notifying the minutes, as text.
#include "mail/notification_text.hpp"

#include <algorithm>

#include "mail/letter_text.hpp"
#include "platform/number_text.hpp"

namespace mail {

namespace {

// The address, the date and the signature stand in the right half of the
// page, where a window envelope shows the address.
constexpr int ADDRESS_COLUMN = 44;
// Deeper than the 2 columns given to the line "Point n : title", so each verdict reads as
// belonging to the point above it.
constexpr int DECISION_INDENT = 4;

// A paragraph of the letter, the quotation marks of the article it cites
// kept with their words.
void paragraph(std::vector<std::string>& out, std::string_view text, int indent = 0) {
    // The same indent is passed twice so that the first line and the wrapped lines start at the
    // same column.
    wrapInto(out, text, indent, indent, Quotes::WithTheirWord);
}

// Plain substring search that folds only a to z, so "Travaux" and "TRAVAUX" both match, and so
// does a longer word containing it. The loop compares i + WORKS.size() with the title's size
// rather than subtracting, because a title shorter than 7 characters would wrap the unsigned
// difference; here it gives no turn at all and false.
bool holdsWorks(std::string_view title) {
    constexpr std::string_view WORKS = "TRAVAUX";
    for (std::size_t i = 0; i + WORKS.size() <= title.size(); ++i) {
        bool same = true;
        for (std::size_t k = 0; k < WORKS.size() && same; ++k) {
            const char c = title[i + k];
            // Bytes outside a to z, the CP437 accented letters among them, are compared as they
            // stand; the word sought has none.
            same = (c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) == WORKS[k];
        }
        if (same) return true;
    }
    return false;
}

// The result goes into the letter after "Résolution ... ; " and before the full stop, hence no
// capital and no punctuation here. Opponent leaves the switch for the last return, which gives the
// function a value on every path.
std::string_view reasonText(NotifiedAs as) {
    switch (as) {
    case NotifiedAs::Absent: return "vous étiez absent et non représenté"_cp;
    case NotifiedAs::PostalOnAmended:
        return "vous êtes défaillant (vote par correspondance sur une résolution amendée)"_cp;
    case NotifiedAs::Opponent: break;
    }
    return "vous avez voté contre"_cp;
}

// The form's choice for the vote that decided: the second line after a second vote.
meeting::FormChoice formChoiceFor(const meeting::ResolutionsFile& resolutions, const meeting::PostalFormsFile& forms,
                                  int row, const meeting::Decision& d) {
    // Gives None whenever the form cannot be tied to this decision, and notificationRecipients
    // then treats the défaillant as absent.
    const meeting::PostalForm* form = meeting::formOfRow(forms, row);
    const int index = meeting::resolutionOfPoint(resolutions, d.point);
    // Choices are stored by line number, so a form whose line count differs from that of the
    // present resolutions would be read on the wrong lines; it is set aside whole.
    if (form == nullptr || index < 0 || form->lineCount != meeting::formLineCount(resolutions))
        return meeting::FormChoice::None;
    const int line = meeting::formLineOf(resolutions, index, d.second != meeting::SecondVoteArticle::None);
    if (line < 0) return meeting::FormChoice::None;
    return meeting::countedChoice(*form, line);
}

}  // namespace

// Rows are the outer loop and decisions the inner one: each co-owner gets at most one entry, in
// row order, with his decisions in the file's order. Someone who is neither against nor défaillant
// in any decision is left out.
std::vector<NotificationRecipient> notificationRecipients(const data::CoownershipStore& store,
                                                          const meeting::DecisionsFile& decisions,
                                                          const meeting::ResolutionsFile& resolutions,
                                                          const meeting::PostalFormsFile& forms) {
    std::vector<NotificationRecipient> out;
    // The count from the store is capped at MAX_COOWNERS, so a larger one never yields rows beyond
    // that limit.
    const int rows = std::min(static_cast<int>(store.coownerCount), static_cast<int>(data::MAX_COOWNERS));
    for (int row = 1; row <= rows; ++row) {
        NotificationRecipient r;
        for (const meeting::Decision& d : decisions.decisions) {
            // Only the first entry of the row among a decision's voters counts; a row that is not
            // listed is not notified of that decision.
            const auto v = std::find_if(d.voters.begin(), d.voters.end(),
                                        [row](const meeting::DecisionVoter& x) { return x.row == row; });
            if (v == d.voters.end()) continue;
            NotifiedAs as = NotifiedAs::Opponent;
            // Only a counted Pour makes the reason PostalOnAmended. A form saying Contre or
            // Abstention on that line, or no usable form, gives Absent.
            if (v->code == meeting::VoterCode::Defaulting)
                as = formChoiceFor(resolutions, forms, row, d) == meeting::FormChoice::For ? NotifiedAs::PostalOnAmended
                                                                                           : NotifiedAs::Absent;
            else if (v->code != meeting::VoterCode::Against)
                continue;
            NotifiedDecision n{d, as};
            // The decision was copied with its voters; they are dropped from the copy since the
            // letter needs only the point, the title and the verdict, and every recipient carries
            // copies of his own.
            n.decision.voters.clear();
            r.decisions.push_back(std::move(n));
        }
        if (r.decisions.empty()) continue;
        r.recipient = recipientOfRow(store, row);
        out.push_back(std::move(r));
    }
    return out;
}

// A second vote qualifies whatever article is recorded beside it. A rejected decision never does,
// as there are then no works to hold back.
bool isWorksUnderArticle25Or26(const meeting::Decision& d) {
    const bool underArticle25Or26 = d.article == meeting::Article::Art25 || d.article == meeting::Article::Art26 ||
                                    d.second != meeting::SecondVoteArticle::None;
    return d.adopted && underArticle25Or26 && holdsWorks(d.title.view());
}

// The feminine agrees with "Résolution", which the letter puts in front. An adopted article 25
// decision settled by a 25-1 vote reads "adoptée à la majorité de l'article 25, en second vote
// (article 25-1)".
std::string verdictText(const meeting::Decision& d) {
    std::string text = d.adopted ? std::string("adoptée"_cp) : std::string("rejetée"_cp);
    if (d.article == meeting::Article::Unanimity)
        text += std::string(" à l'unanimité"_cp);
    else
        text += std::string(" à la majorité de l'article "_cp) + std::string(meeting::articleCode(d.article));
    if (d.second != meeting::SecondVoteArticle::None)
        text += ", en second vote (article " + std::string(meeting::secondVoteCode(d.second)) + ")";
    return text;
}

// Gathers once what does not change from one recipient to the next, so that notificationLetter
// needs neither the store nor the clock.
NotificationRun notificationRunOf(const data::CoownershipStore& store, const data::Date& meetingDate,
                                  const data::Date& sendingDate, std::vector<std::string> sender) {
    NotificationRun run;
    run.meetingDate = meetingDate;
    run.sendingDate = sendingDate;
    run.place = store.coownershipCity.str();
    run.sender = std::move(sender);
    run.coownershipName = store.coownershipName.str();
    if (!store.coownershipAddress.empty()) run.coownershipAddress.push_back(store.coownershipAddress.str());
    // Postal code and city are joined by a space only when both exist: "75001" and "PARIS" give
    // "75001 PARIS", one alone stands without a stray space, and none adds no line.
    std::string town = store.coownershipPostalCode.str();
    if (!store.coownershipCity.empty()) town += (town.empty() ? "" : " ") + store.coownershipCity.str();
    if (!town.empty()) run.coownershipAddress.push_back(town);
    return run;
}

// Builds the letter from top to bottom, an empty string being a blank line. Short lines are placed
// with at(), running text goes through paragraph().
std::vector<std::string> notificationLetter(const NotificationRun& run, const NotificationRecipient& r) {
    std::vector<std::string> out;
    for (const std::string& line : run.sender) out.push_back(at(0, line));
    out.emplace_back();
    for (const std::string& line : addressBlock(r.recipient)) out.push_back(at(ADDRESS_COLUMN, line));
    out.emplace_back();
    // Without a place the line starts at "le", with no comma left in front.
    out.push_back(at(ADDRESS_COLUMN, (run.place.empty() ? std::string() : run.place + ", ") + "le " +
                                         data::longFrenchDate(run.sendingDate)));
    out.emplace_back();
    out.push_back(at(0, std::string("Copropriété "_cp) + run.coownershipName));
    std::string address;
    for (const std::string& line : run.coownershipAddress) address += (address.empty() ? "" : ", ") + line;
    if (!address.empty()) out.push_back(at(0, address));
    out.emplace_back();
    paragraph(out, "Lettre recommandée avec avis de réception ou lettre recommandée électronique"_cp);
    out.emplace_back();
    out.push_back(at(0, std::string("Objet : Notification du procès-verbal de l'assemblée générale du "_cp) +
                            data::formatDate(run.meetingDate)));
    out.emplace_back();
    out.emplace_back("Madame, Monsieur,");
    out.emplace_back();
    paragraph(out, std::string("Nous vous notifions le procès-verbal de l'assemblée générale des copropriétaires "
                              "tenue le "_cp) +
                      data::longFrenchDate(run.meetingDate) +
                      std::string(", qui suit cette lettre. Vous êtes opposant ou défaillant pour les décisions "
                                  "suivantes :"_cp));
    // Set by any decision on works in the loop, and read only after the article has been quoted.
    bool works = false;
    for (const NotifiedDecision& n : r.decisions) {
        out.emplace_back();
        paragraph(out, "Point " + numtext::decimal(n.decision.point) + " : " + n.decision.title.str(), 2);
        paragraph(out, std::string("Résolution "_cp) + verdictText(n.decision) + " ; " +
                          std::string(reasonText(n.as)) + ".",
                 DECISION_INDENT);
        works = works || isWorksUnderArticle25Or26(n.decision);
    }
    out.emplace_back();
    paragraph(out, "Article 42, deuxième alinéa, de la loi n° 65-557 du 10 juillet 1965 :"_cp);
    paragraph(out, ARTICLE_42_SECOND_PARAGRAPH);
    // "Ce délai de deux mois" refers back to the article quoted just above, so this paragraph has
    // to stay after it. It appears once, however many decisions concern works.
    if (works) {
        out.emplace_back();
        paragraph(out, "Sauf en cas d'urgence, les travaux décidés en application des articles 25 et 26 ne peuvent "
                      "être exécutés avant l'expiration de ce délai de deux mois."_cp);
    }
    out.emplace_back();
    paragraph(out, "Nous vous prions d'agréer, Madame, Monsieur, l'expression de nos salutations distinguées."_cp);
    out.emplace_back();
    out.push_back(at(ADDRESS_COLUMN, "Le syndic"));
    // The first sender line signs the letter. The test is needed because front() on an empty
    // vector is undefined; without a sender, "Le syndic" stands alone.
    if (!run.sender.empty()) out.push_back(at(ADDRESS_COLUMN, run.sender.front()));
    return out;
}

}  // namespace mail
