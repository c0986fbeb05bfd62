// Printer settings and their ".DFT" files.
#include "data/settings.hpp"

#include "data/fic_file.hpp"
#include "platform/dos_files.hpp"
#include "platform/file_lock.hpp"
#include "platform/line_reader.hpp"
#include "platform/number_text.hpp"

namespace data {

// Keeps the printer settings, rule set and sender lines in three globals and moves them to and
// from small text files. parseSettings and formatSettings work on values alone and must agree on
// the order of lines: setup string, lines per page, paper mode, then for the general kind the rule
// set and sender lines, and last an optional PDF line. readSettings hands the globals in as the
// base, so a short file leaves the numbers it lacks as they were. updateGeneralSettings starts
// from the file instead, so that the printer part in memory does not get into it.
PrinterSettings printerSettings;
RuleSet ruleSet = RuleSet::ProgramRules;
SenderLines senderLines{};

namespace {

constexpr std::size_t SETUP_LINE_CHARS = SETUP_STRING_MAX;
constexpr std::size_t RULE_SET_LINE_CHARS = 20;
constexpr std::size_t SENDER_LINE_CHARS = SENDER_LINE_MAX;
constexpr std::string_view PDF_ONLY_LINE = "PDF";

// The fourth line is ours: a value we do not know leaves the rule set alone.
void readRuleSet(std::string_view line, RuleSet& rules) {
    auto first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos) return;
    line.remove_prefix(first);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    // Only these exact texts count once blanks are off: " 1 " gives CurrentLaw, while "01" or "2"
    // changes nothing.
    if (line == "0") rules = RuleSet::ProgramRules;
    else if (line == "1") rules = RuleSet::CurrentLaw;
}

bool isPdfOnlyLine(std::string_view line) {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    return line == PDF_ONLY_LINE;
}

// True means only that a value out of range was replaced by its default; a missing or unreadable
// file gives false, as a good read does.
bool readSettings(std::string_view path, SettingsFile kind) {
    if (!dosfs::exists(path)) return false;
    std::string bytes;
    if (!dosfs::readWholeFile(path, bytes)) return false;
    const SettingsParse read = parseSettings(bytes, Settings{printerSettings, ruleSet, senderLines}, kind);
    // Taken even when a number line was bad: what stood before it counts, and what comes after it
    // keeps the value of the base.
    printerSettings = read.settings.printer;
    ruleSet = read.settings.ruleSet;
    if (kind == SettingsFile::General) senderLines = read.settings.senderLines;
    if (read.errorCode != 0) dosfs::setError(read.errorCode);
    return read.replacedOutOfRange;
}

void writeSettings(std::string_view path, SettingsFile kind) {
    const std::string bytes = formatSettings(Settings{printerSettings, ruleSet, senderLines}, kind);
    // A save that changes no setting leaves the file as it is: a synced write
    // less at every save of the co-ownership.  A write that would be refused
    // still goes on, to be told.
    if (!filelock::refusesWrite(dosfs::hostPath(path)) && fileHolds(path, bytes)) return;
    writeFileSafely(path, "", bytes);
}

bool anySenderLine(const SenderLines& lines) {
    for (const auto& l : lines)
        if (!l.empty()) return true;
    return false;
}

}  // namespace

// Checks each piece between commas, and only pieces made wholly of digits can fail: "27,300" is
// refused for the 300, "27,A" passes, and so does an empty string.
bool setupStringInRange(std::string_view setupString) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = setupString.find(',', start);
        const std::string digits = numtext::stripLeadingBlanks(
            setupString.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        const bool allDigits = !digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos;
        // Digits that parseDigits gives no value for count as 256, and so are refused too.
        if (allDigits && numtext::parseDigits(digits).value_or(256) > 255) return false;
        if (comma == std::string_view::npos) return true;
        start = comma + 1;
    }
}

SettingsParse parseSettings(std::string_view bytes, const Settings& base, SettingsFile kind) {
    SettingsParse out{base, 0};
    PrinterSettings& p = out.settings.printer;
    const PrinterSettings defaults;
    textlines::LineReader in(bytes);
    p.setupString = in.readLine(SETUP_LINE_CHARS);
    if (!setupStringInRange(p.setupString.view())) {
        p.setupString = defaults.setupString;
        out.replacedOutOfRange = true;
    }
    std::int32_t number = 0;
    if (!in.atEnd()) {
        // Stores the code and tests it at once; on a bad number the caller gets what was read so
        // far, with the code.
        if ((out.errorCode = in.readNumber(number)) != 0) return out;
        out.replacedOutOfRange |= !linesPerPageInRange(number);
        // The range is tested on the full 32-bit number, before the cast: 300 cut to eight bits
        // would pass on as 44.
        p.linesPerPage = linesPerPageInRange(number) ? static_cast<std::uint8_t>(number) : defaults.linesPerPage;
    }
    if (in.atEnd()) return out;
    if ((out.errorCode = in.readNumber(number)) != 0) return out;
    out.replacedOutOfRange |= !paperModeInRange(number);
    p.paperMode = paperModeInRange(number) ? static_cast<std::uint8_t>(number) : defaults.paperMode;
    // Given with the paper: a printer, unless the line after the file's own says PDF.
    p.pdfOnly = false;
    if (kind == SettingsFile::General) {
        if (!in.atEnd()) readRuleSet(in.readLine(RULE_SET_LINE_CHARS), out.settings.ruleSet);
        // A sender line past the end of the file keeps the text of the base.
        for (auto& sender : out.settings.senderLines)
            if (!in.atEnd()) sender = in.readLine(SENDER_LINE_CHARS);
    }
    if (!in.atEnd()) p.pdfOnly = isPdfOnlyLine(in.readLine(RULE_SET_LINE_CHARS));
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
    if (kind == SettingsFile::General) {
        line(numtext::decimal(static_cast<int>(settings.ruleSet)));
        // The sender lines are written, even all empty, when a PDF line follows: parseSettings
        // goes by position and would otherwise take "PDF" as the first sender. With neither, the
        // file ends after the rule set.
        if (anySenderLine(settings.senderLines) || settings.printer.pdfOnly)
            for (const auto& sender : settings.senderLines) line(sender);
    }
    if (settings.printer.pdfOnly) line(PDF_ONLY_LINE);
    return out;
}

bool readPrinterSettings(std::string_view path) { return readSettings(path, SettingsFile::Printer); }
void writePrinterSettings(std::string_view path) { writeSettings(path, SettingsFile::Printer); }
bool readGeneralSettings(std::string_view path) { return readSettings(path, SettingsFile::General); }
void writeGeneralSettings(std::string_view path) { writeSettings(path, SettingsFile::General); }

// Rewrites the general file with the rule set and sender lines in memory and the printer settings
// the file already has. With no file there, the printer part is that of a fresh Settings.
void updateGeneralSettings(std::string_view path) {
    Settings general;
    std::string bytes;
    if (dosfs::exists(path)) {
        // A file that cannot be read is not written over: the error stays pending.
        if (!dosfs::readWholeFile(path, bytes)) return;
        // Parsed over default settings rather than the globals, so a printer value out of range in
        // the file is written back as its default.
        general = parseSettings(bytes, general, SettingsFile::General).settings;
    }
    general.ruleSet = ruleSet;
    general.senderLines = senderLines;
    writeFileSafely(path, "", formatSettings(general, SettingsFile::General));
}

}  // namespace data
