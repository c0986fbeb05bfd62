// Placeholder definitions, replaced as each piece is written.
#include "printing/printer_settings.hpp"

namespace printing {
PrinterSettings printerSettings;
RuleSet ruleSet = RuleSet::Original;
void readPrinterSettings(std::string_view /*path*/) {}
void writePrinterSettings(std::string_view /*path*/) {}
void readGeneralSettings() {}
void writeGeneralSettings() {}
void runPrinterSetup() {}
}
