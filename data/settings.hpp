#pragma once
// Printer settings and their ".DFT" files: "TALMEDOR.DFT" (general) and the
// companion of each co-ownership file, and the rule set of the proxy and
// majority checks, which the general file may carry as a fourth line.
#include <cstdint>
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

// Disk steps, without dialogs: a missing file changes nothing; a damaged
// number line keeps what was read before it and leaves the DOS error code
// pending for the caller's box.  Writes go through a temporary file.
void readPrinterSettings(std::string_view path);
void writePrinterSettings(std::string_view path);   // three lines
void readGeneralSettings(std::string_view path);    // with the rule set
void writeGeneralSettings(std::string_view path);

}  // namespace data
