/*
 * Reads and writes the general settings at one path, the working directory with the fixed file
 * name appended, and after either step passes any pending DOS error to its box.
 */
#include "files/settings_file.hpp"

#include <string>

#include "data/settings.hpp"
#include "ui/file_boxes.hpp"
#include "ui/file_selector.hpp"

namespace files {

namespace {
std::string generalSettingsPath() { return ui::workDirectory.str() + std::string(data::GENERAL_SETTINGS_FILE); }
}  // namespace

void readGeneralSettings() {
    data::readGeneralSettings(generalSettingsPath());
    ui::checkIoResult();
}

void writeGeneralSettings() {
    data::writeGeneralSettings(generalSettingsPath());
    ui::checkIoResult();
}

}  // namespace files
