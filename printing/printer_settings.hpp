#pragma once
// Printer settings and their ".DFT" files: "TALMEDOR.DFT" (general) and the
// companion of each co-ownership file.  The general file may carry a fourth
// line, the rule set of the proxy and majority checks.
#include <cstdint>
#include <string_view>

#include "platform/short_text.hpp"

namespace printing {

inline constexpr std::uint8_t DEFAULT_LINES_PER_PAGE = 66;

struct PrinterSettings {
    ShortText<34> setupString;
    std::uint8_t linesPerPage = DEFAULT_LINES_PER_PAGE;
    std::uint8_t paperMode = 0;   // 0 sheet-fed, 1 continuous
};
extern PrinterSettings printerSettings;

// Original: the program's own rules.  Current: today's art. 22 (10 % limit).
enum class RuleSet : std::uint8_t { Original = 0, Current = 1 };
extern RuleSet ruleSet;

void readPrinterSettings(std::string_view path);    // a missing file changes nothing
void writePrinterSettings(std::string_view path);   // three lines; through a temporary file
void readGeneralSettings();                         // workDirectory + "TALMEDOR.DFT", with the rule set
void writeGeneralSettings();

// Menu handler (the setup dialog).
void runPrinterSetup();

}  // namespace printing
