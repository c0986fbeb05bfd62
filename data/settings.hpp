#pragma once
// Printer settings and their ".DFT" files: "TALMEDOR.DFT" (general) and the
// companion of each co-ownership file, and the rule set of the proxy and
// majority checks, which the general file may carry as a fourth line.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/short_text.hpp"

namespace data {

inline constexpr std::uint8_t DEFAULT_LINES_PER_PAGE = 66;
inline constexpr std::string_view GENERAL_SETTINGS_FILE = "TALMEDOR.DFT";

struct PrinterSettings {
    ShortText<34> setupString;
    std::uint8_t linesPerPage = DEFAULT_LINES_PER_PAGE;
    std::uint8_t paperMode = 0;   // 0 sheet-fed, 1 continuous
};
extern PrinterSettings printerSettings;

// ProgramRules: a holder of more than three mandates stays below 5 % of the
// syndicate's votes; article 24 counts the votes of those present or represented.
// CurrentLaw: more than three mandates while the holder's own votes and his
// mandants' stay within 10 %; article 24 counts the votes cast, with the
// second votes of articles 25-1 and 26-1.
enum class RuleSet : std::uint8_t { ProgramRules = 0, CurrentLaw = 1 };
extern RuleSet ruleSet;

// --- the file as bytes (pure) ---------------------------------------------------
// Line 1 the setup string (34 characters taken), line 2 the lines per page,
// line 3 the paper mode, each number reduced to its low byte; the general
// file may add line 4, the rule set (0 or 1; anything else is left alone).
// Each line is read only when the file goes on that far.
struct Settings {
    PrinterSettings printer;
    RuleSet ruleSet = RuleSet::ProgramRules;
};
enum class SettingsFile : std::uint8_t { Printer, General };   // three lines; four with the rule set

struct SettingsParse {
    Settings settings;
    // 0, or INVALID_NUMERIC_FORMAT (106) for a number line that holds no
    // number: what was read before it is kept, nothing after it is read.
    int errorCode = 0;
};
// base: the settings in force, which whatever the file does not hold keeps.
// A page length of 0 would never end a page: it is ignored.
SettingsParse parseSettings(std::string_view bytes, const Settings& base, SettingsFile kind);
std::string formatSettings(const Settings& settings, SettingsFile kind);

// Disk steps, without dialogs: a missing file changes nothing; a damaged
// number line keeps what was read before it and leaves the DOS error code
// pending for the caller's box, and so does a file that cannot be read
// (nothing of it is taken then).  Writes go through a temporary file.
void readPrinterSettings(std::string_view path);
void writePrinterSettings(std::string_view path);   // three lines
void readGeneralSettings(std::string_view path);    // with the rule set
void writeGeneralSettings(std::string_view path);

}  // namespace data
