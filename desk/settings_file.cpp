#include "desk/settings_file.hpp"

#include <cstdint>
#include <string>

#include "data/settings.hpp"
#include "platform/cp437.hpp"
#include "platform/dos_files.hpp"
#include "platform/start_folder.hpp"
#include "ui/boxes.hpp"
#include "ui/file_boxes.hpp"
#include "ui/file_selector.hpp"

namespace desk {

namespace {
std::string generalSettingsPath() { return ui::workDirectory.str() + std::string(data::GENERAL_SETTINGS_FILE); }
}  // namespace

void readGeneralSettings() {
    const bool replaced = data::readGeneralSettings(generalSettingsPath());
    ui::checkIoResult();
    if (replaced) showSettingsReplaced();
}

void startNewUser() {
    const std::string path = generalSettingsPath();
    // Anything at that name, even a file that cannot be read, is the user's own.
    std::uint32_t size = 0, time = 0;
    if (dosfs::exists(path) || dosfs::isDirectory(path) || dosfs::sizeAndTime(path, size, time)) return;
    dosfs::ioResult();   // the look found nothing: no error to show
    // The samples first, so that a copy that failed is told before anything else.
    const std::string samples = startfolder::dataFolder();
    const bool copied = samples.empty() || startfolder::copyMissingFiles(samples, ui::workDirectory.str());
    if (!copied) ui::checkIoResult();
    // Today's law, and a printer that is only the PDFs, each named in a box
    // when its job ends: a new user has seldom a printer of the program's
    // own kind, and gets his documents without being asked for sheets.
    data::ruleSet = data::RuleSet::CurrentLaw;
    data::printerSettings.pdfOnly = true;
    // Without its settings the folder is still new: the next start copies
    // what failed this time.
    if (copied) writeGeneralSettings();
}

void writeGeneralSettings() {
    data::writeGeneralSettings(generalSettingsPath());
    ui::checkIoResult();
}

void updateGeneralSettings() {
    data::updateGeneralSettings(generalSettingsPath());
    ui::checkIoResult();
}

void showSettingsReplaced() {
    ui::showNotice(222, 140, "Attention !",
                   {{"Paramètres d'impression"_cp, 220}, {"hors limites : remplacés"_cp, 240},
                    {"par les valeurs par défaut"_cp, 260}},
                   "VU", 50, 297);
}

}  // namespace desk
