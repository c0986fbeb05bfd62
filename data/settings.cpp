// Printer settings and their ".DFT" files.
#include "data/settings.hpp"

#include "data/fic_file.hpp"
#include "platform/dos_files.hpp"
#include "platform/line_reader.hpp"
#include "platform/number_text.hpp"

namespace data {

PrinterSettings printerSettings;
RuleSet ruleSet = RuleSet::ProgramRules;

namespace {

constexpr std::size_t SETUP_LINE_CHARS = 34;
constexpr std::size_t RULE_SET_LINE_CHARS = 20;

// The fourth line is ours: a value we do not know leaves the rule set alone.
void readRuleSet(std::string_view line, RuleSet& rules) {
    auto first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos) return;
    line.remove_prefix(first);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    if (line == "0") rules = RuleSet::ProgramRules;
    else if (line == "1") rules = RuleSet::CurrentLaw;
}

// The low byte of the number line, or the line's DOS code.
int readByte(textlines::LineReader& in, std::uint8_t& value) {
    std::int32_t number = 0;
    const int code = in.readNumber(number);
    value = static_cast<std::uint8_t>(number & 0xFF);
    return code;
}

void readSettings(std::string_view path, SettingsFile kind) {
    if (!dosfs::exists(path)) return;
    std::string bytes;
    if (!dosfs::readWholeFile(path, bytes)) return;
    const SettingsParse read = parseSettings(bytes, Settings{printerSettings, ruleSet}, kind);
    printerSettings = read.settings.printer;
    ruleSet = read.settings.ruleSet;
    if (read.errorCode != 0) dosfs::setError(read.errorCode);
}

void writeSettings(std::string_view path, SettingsFile kind) {
    writeFileSafely(path, "", formatSettings(Settings{printerSettings, ruleSet}, kind));
}

}  // namespace

SettingsParse parseSettings(std::string_view bytes, const Settings& base, SettingsFile kind) {
    SettingsParse out{base, 0};
    PrinterSettings& p = out.settings.printer;
    textlines::LineReader in(bytes);
    p.setupString = in.readLine(SETUP_LINE_CHARS);
    std::uint8_t value = 0;
    if (!in.atEnd()) {
        if ((out.errorCode = readByte(in, value)) != 0) return out;
        if (value != 0) p.linesPerPage = value;
    }
    if (!in.atEnd()) {
        if ((out.errorCode = readByte(in, value)) != 0) return out;
        p.paperMode = value;
    }
    if (kind == SettingsFile::General && !in.atEnd()) readRuleSet(in.readLine(RULE_SET_LINE_CHARS), out.settings.ruleSet);
    return out;
}

std::string formatSettings(const Settings& settings, SettingsFile kind) {
    std::string out;
    auto line = [&out](std::string_view text) {
        out.append(text);
        out.append("\r\n");
    };
    line(settings.printer.setupString);
    line(numtext::decimal(settings.printer.linesPerPage));
    line(numtext::decimal(settings.printer.paperMode));
    if (kind == SettingsFile::General) line(numtext::decimal(static_cast<int>(settings.ruleSet)));
    return out;
}

void readPrinterSettings(std::string_view path) { readSettings(path, SettingsFile::Printer); }
void writePrinterSettings(std::string_view path) { writeSettings(path, SettingsFile::Printer); }
void readGeneralSettings(std::string_view path) { readSettings(path, SettingsFile::General); }
void writeGeneralSettings(std::string_view path) { writeSettings(path, SettingsFile::General); }

}  // namespace data
