// Printer settings and their ".DFT" files.
#include "data/settings.hpp"

#include <string>

#include "data/fic_file.hpp"
#include "platform/dos_files.hpp"

namespace data {

PrinterSettings printerSettings;
RuleSet ruleSet = RuleSet::ProgramRules;

namespace {

constexpr std::size_t SETUP_LINE_CHARS = 34;
constexpr std::size_t RULE_SET_LINE_CHARS = 20;

// The fourth line is ours: a value we do not know leaves the rule set alone.
void readRuleSet(std::string_view line) {
    auto first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos) return;
    line.remove_prefix(first);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    if (line == "0") ruleSet = RuleSet::ProgramRules;
    else if (line == "1") ruleSet = RuleSet::CurrentLaw;
}

// A number line that is damaged changes nothing and stays pending for the
// caller's box; a page length of 0 would never end a page, so it is ignored too.
void readSettings(std::string_view path, bool withRuleSet) {
    if (!dosfs::exists(path)) return;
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
}

void writeSettings(std::string_view path, bool withRuleSet) {
    writeFileSafely(path, "", [withRuleSet](dosfs::TextFile& f) {
        f.writeLine(printerSettings.setupString);
        f.writeLine(std::to_string(printerSettings.linesPerPage));
        f.writeLine(std::to_string(printerSettings.paperMode));
        if (withRuleSet) f.writeLine(std::to_string(static_cast<int>(ruleSet)));
    });
}

}  // namespace

void readPrinterSettings(std::string_view path) { readSettings(path, false); }
void writePrinterSettings(std::string_view path) { writeSettings(path, false); }
void readGeneralSettings(std::string_view path) { readSettings(path, true); }
void writeGeneralSettings(std::string_view path) { writeSettings(path, true); }

}  // namespace data
