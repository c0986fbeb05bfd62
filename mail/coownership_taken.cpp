// The co-ownership the mail screens work on.
#include "mail/coownership_taken.hpp"

#include "data/store.hpp"
#include "desk/coownership_file.hpp"
#include "platform/cp437.hpp"
#include "ui/boxes.hpp"
#include "ui/file_selector.hpp"
#include "ui/slots.hpp"

namespace mail {

// The load step's outcome is read back from shared state rather than from a return value. The lot
// count is tested again after it, so a load that leaves the store without lots is refused too.
bool takeCoownership() {
    if (data::store.lotCount == 0) {
        desk::loadCoownershipFile();
        if (!ui::fileChosen || !desk::lastLoadSucceeded() || data::store.lotCount == 0) return false;
    }
    // Tested for a co-ownership already in memory as well as one just loaded. After a true result
    // the base path is not empty, which lettersFolder needs to build a name.
    if (data::store.currentBasePath.empty()) {
        desk::showSaveCoownershipFirst();
        return false;
    }
    return true;
}

void showMailBox(std::string_view title, std::string_view first, std::string_view second, std::string_view third) {
    constexpr int SLOT = ui::slots::MAIL_BOXES.first;
    // Two lines fit a box 130 high; a third makes it 150, starts the text ten pixels higher and
    // puts the button ten lower.
    if (third.empty())
        ui::showNotice(300, 130, title, {{first, 230}, {second, 250}}, "VU", 50, 287, SLOT);
    else
        ui::showNotice(300, 150, title, {{first, 220}, {second, 240}, {third, 260}}, "VU", 50, 297, SLOT);
}

bool resolutionsGiven(const meeting::ResolutionsFile& file) {
    if (file.resolutionCount > 0) return true;
    showMailBox("Attention !", "Aucune résolution n'est"_cp, "enregistrée : voyez"_cp, "Courrier / Résolutions"_cp);
    return false;
}

bool meetingDateGiven(const meeting::ResolutionsFile& file) {
    if (file.hasMeeting) return true;
    showMailBox("Attention !", "La date de l'assemblée"_cp, "n'est pas fixée : voyez"_cp, "Courrier / Résolutions"_cp);
    return false;
}

}  // namespace mail
