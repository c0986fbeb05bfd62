#pragma once
// Today's law: the letter that notifies the minutes to a co-owner who was,
// for at least one decision recorded in "<name>.DEC", opponent (C) or
// défaillant (D).  It lists those decisions, quotes article 42, second
// paragraph, of the law of 10 July 1965 word for word (the two months to
// contest run only from such a notification), and, when one of them is
// works voted under article 25 or 26, that they wait for the end of those
// two months.  Lines of at most 80 columns, CP437, no printer command.
// Pure: no global, no file, no screen.
#include <string>
#include <string_view>
#include <vector>

#include "data/calendar.hpp"
#include "data/store.hpp"
#include "mail/letters.hpp"
#include "meeting/decisions_file.hpp"
#include "meeting/postal_forms_file.hpp"
#include "meeting/resolutions_file.hpp"
#include "platform/cp437.hpp"

namespace mail {

// The folder of the letters: "<name>-notifications".
inline constexpr std::string_view NOTIFICATIONS_FOLDER_KIND = "notifications";

// Article 42, second paragraph, as in force, between « and ».
inline constexpr std::string_view ARTICLE_42_SECOND_PARAGRAPH =
    "« Les actions en contestation des décisions des assemblées générales doivent, à peine de déchéance, être "
    "introduites par les copropriétaires opposants ou défaillants dans un délai de deux mois à compter de la "
    "notification du procès-verbal d'assemblée, sans ses annexes. Cette notification est réalisée par le syndic "
    "dans le délai d'un mois à compter de la tenue de l'assemblée générale. »"_cp;

// Why a decision is notified to him.
enum class NotifiedAs : std::uint8_t {
    Opponent,          // "vous avez voté contre"
    Absent,            // "vous étiez absent et non représenté"
    PostalOnAmended,   // "vote par correspondance sur une résolution amendée"
};

struct NotifiedDecision {
    meeting::Decision decision;   // its voters left out
    NotifiedAs as = NotifiedAs::Opponent;
};

struct NotificationRecipient {
    Recipient recipient;
    std::vector<NotifiedDecision> decisions;   // in the order of the file
};

// Every co-owner opponent or défaillant in at least one decision, in the
// order of the list.  A défaillant whose form received (forms, read for
// resolutions) says Pour on the line of the decision's vote had voted by
// post on a resolution amended in the meeting; any other was absent.
std::vector<NotificationRecipient> notificationRecipients(const data::CoownershipStore& store,
                                                          const meeting::DecisionsFile& decisions,
                                                          const meeting::ResolutionsFile& resolutions,
                                                          const meeting::PostalFormsFile& forms);

// Whether a decision is works voted under article 25 or 26 (its 25-1 and
// 26-1 second votes included) and adopted: its title holds "TRAVAUX", in
// capitals or not.
bool isWorksUnderArticle25Or26(const meeting::Decision& d);

// "adoptée à la majorité de l'article 24", "rejetée à l'unanimité", with "en
// second vote (article 25-1)" after a second vote.
std::string verdictText(const meeting::Decision& d);

// What every letter of a run shares.
struct NotificationRun {
    data::Date meetingDate;
    data::Date sendingDate;
    std::string place;                             // where the letters are sent from
    std::vector<std::string> sender;               // the sender's lines, none blank
    std::string coownershipName;
    std::vector<std::string> coownershipAddress;   // its street, then its postal code and city
};
NotificationRun notificationRunOf(const data::CoownershipStore& store, const data::Date& meetingDate,
                                  const data::Date& sendingDate, std::vector<std::string> sender);

// The letter, up to its signature; the minutes follow it on a page of their own.
std::vector<std::string> notificationLetter(const NotificationRun& run, const NotificationRecipient& r);

}  // namespace mail
