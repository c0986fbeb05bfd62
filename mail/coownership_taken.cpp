// The co-ownership the mail screens work on.
#include "mail/coownership_taken.hpp"

#include "data/store.hpp"
#include "desk/coownership_file.hpp"
#include "ui/file_selector.hpp"

namespace mail {

bool takeCoownership() {
    if (data::store.lotCount == 0) {
        desk::loadCoownershipFile();
        if (!ui::fileChosen || !desk::lastLoadSucceeded() || data::store.lotCount == 0) return false;
    }
    if (data::store.currentBasePath.empty()) {
        desk::showSaveCoownershipFirst();
        return false;
    }
    return true;
}

}  // namespace mail
