#pragma once
// Printer settings and their ".DFT" files: "TALMEDOR.DFT" (general) and the
// companion of each co-ownership file, and the rule set of the proxy and
// majority checks, which the general file may carry as a fourth line, and
// the sender of the acknowledgments as lines 5 to 7.  A printer that is only
// a PDF (today's law) is one more line, "PDF", present only when chosen.
#include <array>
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
    // "PDF seulement": nothing is sent to a printer, each job is its PDF.
    // Chosen and in force under today's law only.
    bool pdfOnly = false;
};
extern PrinterSettings printerSettings;

// The ranges the printer settings keep to: a page length the printer can be
// told (never 0), a known paper mode, set-up pieces that are bytes.
inline constexpr int SETUP_STRING_MAX = 34;
inline constexpr int LINES_PER_PAGE_MIN = 20, LINES_PER_PAGE_MAX = 127;
constexpr bool linesPerPageInRange(long lines) { return lines >= LINES_PER_PAGE_MIN && lines <= LINES_PER_PAGE_MAX; }
constexpr bool paperModeInRange(long mode) { return mode == 0 || mode == 1; }
// No comma-separated piece is a number above 255 (a piece that is no number
// at all is sent as the byte 0, as ever).
bool setupStringInRange(std::string_view setupString);

// The sender of the acknowledgments of receipt (name and address), printed
// on every form; kept in the general file, empty until given.
inline constexpr int SENDER_LINES = 3;
inline constexpr int SENDER_LINE_MAX = 30;
using SenderLines = std::array<ShortText<SENDER_LINE_MAX>, SENDER_LINES>;
extern SenderLines senderLines;

// ProgramRules: a holder of more than three mandates stays below 5 % of the
// syndicate's votes; article 24 counts the votes of those present or represented.
// CurrentLaw: more than three mandates while the holder's own votes and his
// mandants' stay within 10 %; article 24 counts the votes cast, with the
// second votes of articles 25-1 and 26-1.
enum class RuleSet : std::uint8_t { ProgramRules = 0, CurrentLaw = 1 };
extern RuleSet ruleSet;

// --- the file as bytes (pure) ---------------------------------------------------
// Line 1 the setup string (34 characters taken), line 2 the lines per page,
// line 3 the paper mode; the general file may add line 4, the rule set (0 or
// 1; anything else is left alone), and lines 5 to 7, the sender lines (30
// characters taken).  Each line is read only when the file goes on that far.
// A value outside its range is replaced by its default.  The PDF-only
// printer is the line after those (line 4 of a printer file, line 8 of the
// general one) when it says "PDF": a file that gives the paper mode without
// such a line gives a printer that prints.
struct Settings {
    PrinterSettings printer;
    RuleSet ruleSet = RuleSet::ProgramRules;
    SenderLines senderLines{};
};
// Three lines; the general file four, or seven once a sender line is given;
// one more for a PDF-only printer.
enum class SettingsFile : std::uint8_t { Printer, General };

struct SettingsParse {
    Settings settings;
    // 0, or INVALID_NUMERIC_FORMAT (106) for a number line that holds no
    // number: what was read before it is kept, nothing after it is read.
    int errorCode = 0;
    bool replacedOutOfRange = false;   // a value was outside its range
};
// base: the settings in force, which whatever the file does not hold keeps.
SettingsParse parseSettings(std::string_view bytes, const Settings& base, SettingsFile kind);
std::string formatSettings(const Settings& settings, SettingsFile kind);

// Disk steps, without dialogs: a missing file changes nothing; a damaged
// number line keeps what was read before it and leaves the DOS error code
// pending for the caller's box, and so does a file that cannot be read
// (nothing of it is taken then).  The reads answer whether a value outside
// its range was replaced, for the caller's notice.  Writes go through a
// temporary file.
bool readPrinterSettings(std::string_view path);
void writePrinterSettings(std::string_view path);   // three lines
bool readGeneralSettings(std::string_view path);    // with the rule set and the sender
void writeGeneralSettings(std::string_view path);
// The rule set and the sender lines in force written into the general file,
// whose printer lines stay as they are there (the defaults when it is
// missing), whatever the co-ownership in memory has set.
void updateGeneralSettings(std::string_view path);

}  // namespace data
