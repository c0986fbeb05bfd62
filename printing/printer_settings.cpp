// Printer settings and their ".DFT" files.
#include "printing/printer_settings.hpp"

#include <string>

#include "data/fic_file.hpp"
#include "platform/dos_files.hpp"
#include "ui/boxes.hpp"
#include "ui/file_selector.hpp"

namespace printing {

PrinterSettings printerSettings;
RuleSet ruleSet = RuleSet::Original;

namespace {

constexpr std::string_view GENERAL_SETTINGS_FILE = "TALMEDOR.DFT";
constexpr std::size_t SETUP_LINE_CHARS = 34;
constexpr std::size_t RULE_SET_LINE_CHARS = 20;

std::string generalSettingsPath() { return ui::workDirectory.str() + std::string(GENERAL_SETTINGS_FILE); }

// The fourth line is ours: a value we do not know leaves the rule set alone.
void readRuleSet(std::string_view line) {
    auto first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos) return;
    line.remove_prefix(first);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    if (line == "0") ruleSet = RuleSet::Original;
    else if (line == "1") ruleSet = RuleSet::Current;
}

// A number line that is damaged is reported by checkIoResult and changes
// nothing; a page length of 0 would never end a page, so it is ignored too.
void readSettings(std::string_view path, bool withRuleSet) {
    if (!data::fileExists(path)) return;
    dosfs::TextFile file;
    file.openRead(path);
    printerSettings.setupString = file.readLine(SETUP_LINE_CHARS);
    if (!file.endOfFile()) {
        auto lines = static_cast<std::uint8_t>(file.readNumber() & 0xFF);
        if (!dosfs::errorPending() && lines != 0) printerSettings.linesPerPage = lines;
    }
    if (!file.endOfFile()) {
        auto mode = static_cast<std::uint8_t>(file.readNumber() & 0xFF);
        if (!dosfs::errorPending()) printerSettings.paperMode = mode;
    }
    if (withRuleSet && !file.endOfFile()) readRuleSet(file.readLine(RULE_SET_LINE_CHARS));
    file.close();
    data::checkIoResult();
}

void writeSettings(std::string_view path, bool withRuleSet) {
    data::writeFileSafely(path, "", [withRuleSet](dosfs::TextFile& f) {
        f.writeLine(printerSettings.setupString);
        f.writeLine(std::to_string(printerSettings.linesPerPage));
        f.writeLine(std::to_string(printerSettings.paperMode));
        if (withRuleSet) f.writeLine(std::to_string(static_cast<int>(ruleSet)));
    });
    data::checkIoResult();
}

}  // namespace

void readPrinterSettings(std::string_view path) { readSettings(path, false); }
void writePrinterSettings(std::string_view path) { writeSettings(path, false); }
void readGeneralSettings() { readSettings(generalSettingsPath(), true); }
void writeGeneralSettings() { writeSettings(generalSettingsPath(), true); }

void runPrinterSetup() { ui::showNotYetAvailable(); }

}  // namespace printing
