#include "desk/settings_file.hpp"

#include <string>

#include "data/settings.hpp"
#include "platform/cp437.hpp"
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
