// The script language of scripted runs: key names, good lines, and bad
// scripts refused with their line number before anything runs; the exit
// codes of the runner's own scripts (tests/host_data); how the files beside
// an acceptance script are read.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <sys/wait.h>

#include "platform/headless.hpp"
#include "platform/keys.hpp"
#include "tests/support/run_script.hpp"
#include "tests/support/script_case.hpp"

namespace {

using headless::Action;
using headless::Op;

std::string hex2(int v) {
    char b[8];
    std::snprintf(b, sizeof b, "%02X", v);
    return b;
}

// A compact description of an action, so a table can say what a line becomes.
std::string describe(const Action& a) {
    // KEEP marks a field the action leaves as it is, as press and release do with the position; it
    // shows as "=".
    auto field = [](int v) { return v == headless::KEEP ? std::string("=") : std::to_string(v); };
    switch (a.op) {
    case Op::Mouse: return "mouse " + field(a.x) + "," + field(a.y) + "," + field(a.buttons);
    case Op::Key: return "key " + hex2(a.key.ch) + "/" + hex2(a.key.scan) + (a.alt ? " alt" : "");
    case Op::Caps: return a.on ? "caps on" : "caps off";
    case Op::Shot: return "shot " + a.name;
    case Op::Wait: return "wait " + std::to_string(a.count);
    case Op::Date:
        return "date " + std::to_string(a.year) + "-" + std::to_string(a.month) + "-" + std::to_string(a.day) + " " +
               std::to_string(a.hour) + ":" + std::to_string(a.minute);
    case Op::PrinterStatus: return "printer " + hex2(a.status);
    }
    return "?";
}

std::string describeAll(const headless::Script& s) {
    std::string out;
    // "; " goes before every action but the first; a script with no actions gives "", which is
    // what comment and blank lines are expected to give.
    for (const Action& a : s.actions) out += (out.empty() ? "" : "; ") + describe(a);
    return out;
}

// Keys without a character, such as F1, have ch 0; characters on no key of the US keyboard, such
// as é, have scan 0.
struct KeyCase { const char* name; int ch, scan; };

// What the BIOS reports for each key a script can name.
const KeyCase KEY_CASES[] = {
    {"Enter", 0x0D, 0x1C}, {"Esc", 0x1B, 0x01}, {"Tab", 0x09, 0x0F}, {"Backspace", 0x08, 0x0E},
    {"Space", 0x20, 0x39}, {"F1", 0, 0x3B}, {"F5", 0, 0x3F}, {"F6", 0, 0x40}, {"F10", 0, 0x44},
    {"Home", 0, 0x47}, {"Up", 0, 0x48}, {"PgUp", 0, 0x49}, {"Left", 0, 0x4B}, {"Right", 0, 0x4D},
    {"End", 0, 0x4F}, {"Down", 0, 0x50}, {"PgDn", 0, 0x51}, {"Ins", 0, 0x52}, {"Del", 0, 0x53},
    {"Ctrl+Left", 0, 0x73}, {"Ctrl+Right", 0, 0x74}, {"Ctrl+End", 0, 0x75}, {"Ctrl+PgDn", 0, 0x76},
    {"Ctrl+Home", 0, 0x77}, {"Ctrl+PgUp", 0, 0x84}, {"Ctrl+a", 1, 0x1E}, {"Ctrl+Y", 25, 0x15},
    {"Ctrl+z", 26, 0x2C}, {"Shift+Tab", 0, 0x0F}, {"Shift+a", 'A', 0x1E}, {"Shift+1", '!', 0x02},
    {"Shift+/", '?', 0x35}, {"a", 'a', 0x1E}, {"A", 'A', 0x1E}, {"q", 'q', 0x10}, {"m", 'm', 0x32},
    {"0", '0', 0x0B}, {"5", '5', 0x06}, {",", ',', 0x33}, {".", '.', 0x34}, {"-", '-', 0x0C},
    {"+", '+', 0x0D}, {"*", '*', 0x09}, {"/", '/', 0x35}, {"é", 0x82, 0}, {"à", 0x85, 0},
    {"enter", 0x0D, 0x1C}, {"ESC", 0x1B, 0x01}, {"ctrl+left", 0, 0x73},
};

// The keys the window also sends, and Alt held with a key.
const KeyCase NEW_KEY_CASES[] = {
    {"Ctrl+Up", 0, 0x8D}, {"Ctrl+Down", 0, 0x91}, {"Ctrl+Tab", 0, 0x94}, {"Ctrl+Ins", 0, 0x92},
    {"Ctrl+Del", 0, 0x93}, {"F11", 0, 0x85}, {"F12", 0, 0x86}, {"Shift+F12", 0, 0x88}, {"Ctrl+F11", 0, 0x89},
    {"Ctrl+Space", ' ', 0x39}, {"Ctrl+Backspace", 127, 0x0E}, {"Ctrl+Enter", 10, 0x1C}, {"Shift+F1", 0, 0x54},
    {"Ctrl+F10", 0, 0x67},
};
// Expected with alt set and ch 0. The scan code can differ from that of the plain key: 1 is 0x02
// alone and 0x78 with Alt, while q keeps its 0x10.
const KeyCase ALT_KEY_CASES[] = {
    {"Alt+F1", 0, 0x68}, {"Alt+F10", 0, 0x71}, {"Alt+F12", 0, 0x8C}, {"Alt+Up", 0, 0x98}, {"Alt+Tab", 0, 0xA5},
    {"Alt+Esc", 0, 0x01}, {"Alt+x", 0, 0x2D}, {"Alt+Q", 0, 0x10}, {"Alt+1", 0, 0x78}, {"Alt+0", 0, 0x81},
    {"Alt+-", 0, 0x0C}, {"Alt+Space", 0, 0x39}, {"alt+f4", 0, 0x6B},
};

TEST(ScriptKeys, EveryNameGivesTheBiosCharacterAndScanCode) {
    for (const auto& [cases, withAlt] : {std::pair{std::span<const KeyCase>(KEY_CASES), false},
                                         std::pair{std::span<const KeyCase>(NEW_KEY_CASES), false},
                                         std::pair{std::span<const KeyCase>(ALT_KEY_CASES), true}}) {
        for (const KeyCase& c : cases) {
            // Starts from values no case expects, and alt from the opposite of the expected one,
            // so a keyByName that leaves an output unset fails.
            input::Key k{0xEE, 0xEE};
            bool alt = !withAlt;
            ASSERT_TRUE(headless::keyByName(c.name, k, alt)) << c.name;
            EXPECT_EQ(k.ch, c.ch) << c.name;
            EXPECT_EQ(k.scan, c.scan) << c.name;
            EXPECT_EQ(alt, withAlt) << c.name;
        }
    }
}

// One table for the runner and the window: every key of it is named, with
// each modifier it gives something for, and refused with the others.
TEST(ScriptKeys, EveryKeyOfTheTableIsNamedWithEachModifier) {
    // given is a pointer to member that picks the column of BIOS_KEYS to check for that prefix.
    struct Column { const char* prefix; input::Key keys::BiosKey::*given; };
    const Column columns[] = {{"", &keys::BiosKey::plain}, {"Shift+", &keys::BiosKey::shift},
                              {"Ctrl+", &keys::BiosKey::ctrl}, {"Alt+", &keys::BiosKey::alt}};
    for (const keys::BiosKey& key : keys::BIOS_KEYS) {
        for (const Column& c : columns) {
            const std::string name = c.prefix + std::string(key.name);
            const input::Key expected = key.*c.given;
            input::Key k{};
            bool alt = false;
            // A scan of 0 in the table means the key has no code with that modifier; the name must
            // then be refused, and there is nothing further to compare.
            EXPECT_EQ(headless::keyByName(name, k, alt), expected.scan != 0) << name;
            if (expected.scan == 0) continue;
            EXPECT_EQ(k.ch, expected.ch) << name;
            EXPECT_EQ(k.scan, expected.scan) << name;
        }
    }
}

TEST(ScriptKeys, UnknownNamesAreRefused) {
    // Near misses: F0 and F13 lie just outside F1 to F12, Ctrl+ and Alt+ lack a key, Ctrl+1 names
    // a key that gives nothing with Ctrl, and two modifiers at once are not accepted.
    for (const char* name : {"", "Enterr", "F13", "F0", "Ctrl+", "Alt+", "Ctrl+1", "Ctrl+-", "Shift+é", "Alt+é",
                             "Ctrl+Alt+Del", "Shift+Ctrl+a", "ab", "☃"}) {
        input::Key k{};
        bool alt = false;
        EXPECT_FALSE(headless::keyByName(name, k, alt)) << name;
    }
}

TEST(ScriptKeys, ScanCodesOfCharactersFollowTheUsKeyboard) {
    struct C { char c; int scan; };
    // Both characters of a key share its code: 1 and ! give 0x02. 0x82 and the zero character are
    // on no key and give 0.
    const C cases[] = {{'1', 0x02}, {'!', 0x02}, {'9', 0x0A}, {'0', 0x0B}, {'=', 0x0D}, {'q', 0x10}, {'P', 0x19},
                       {'[', 0x1A}, {'}', 0x1B}, {'a', 0x1E}, {'L', 0x26}, {';', 0x27}, {'"', 0x28},
                       {'`', 0x29}, {'\\', 0x2B}, {'z', 0x2C}, {'M', 0x32}, {'<', 0x33}, {'?', 0x35},
                       {' ', 0x39}, {'\r', 0x1C}, {'\x1b', 0x01}, {'\x82', 0}, {'\0', 0}};
    for (const C& c : cases) EXPECT_EQ(input::scanCodeOfChar(c.c), c.scan) << "char " << int(c.c);
}

struct LineCase { const char* line; const char* actions; };

// "type" takes everything after one blank: a second blank is typed as a space and # does not start
// a comment. é is two bytes in the script but one key, 82/00. click becomes three mouse actions.
// printer-status reads hex with or without 0x, and a carriage return at the end of a line is
// dropped.
const LineCase GOOD_LINES[] = {
    {"move 0 0", "mouse 0,0,="},
    {"move 639 479", "mouse 639,479,="},
    {"click 100 200", "mouse 100,200,0; mouse 100,200,1; mouse 100,200,0"},
    {"press", "mouse =,=,1"},
    {"release", "mouse =,=,0"},
    {"key Enter", "key 0D/1C"},
    {"key Ctrl+Left", "key 00/73"},
    {"key Ctrl+Up", "key 00/8D"},
    {"key Alt+F4", "key 00/6B alt"},
    {"key Alt+m", "key 00/32 alt"},
    {"alt q", "key 00/10 alt"},
    {"alt Z", "key 00/2C alt"},
    {"type Aé b", "key 41/1E; key 82/00; key 20/39; key 62/30"},
    {"type  x", "key 20/39; key 78/2D"},
    {"type #1", "key 23/04; key 31/02"},
    {"caps on", "caps on"},
    {"caps off", "caps off"},
    {"shot desk-1.a_b", "shot desk-1.a_b"},
    {"wait 0", "wait 0"},
    {"wait 250", "wait 250"},
    {"date 2024-02-29 23:59", "date 2024-2-29 23:59"},
    {"date 1980-01-01 00:00", "date 1980-1-1 0:0"},
    {"printer-status 18", "printer 18"},
    {"printer-status 0x90", "printer 90"},
    {"printer-status a", "printer 0A"},
    {"  key   Tab  ", "key 09/0F"},
    {"key Enter\r", "key 0D/1C"},
    {"# move 1 1", ""},
    {"   # indented comment", ""},
    {"", ""},
    {"   ", ""},
};

TEST(ScriptParser, EachGoodLineBecomesItsActions) {
    for (const LineCase& c : GOOD_LINES) {
        headless::Script s;
        headless::ParseError e;
        ASSERT_TRUE(headless::parseScript(c.line, s, e)) << c.line << ": " << e.message;
        EXPECT_EQ(describeAll(s), c.actions) << c.line;
    }
}

TEST(ScriptParser, ActionsKeepTheirLineNumbers) {
    headless::Script s;
    headless::ParseError e;
    ASSERT_TRUE(headless::parseScript("# start\n\nclick 1 2\r\ntype ab\nshot x\n", s, e));
    ASSERT_EQ(s.actions.size(), 6u);
    const int lines[] = {3, 3, 3, 4, 4, 5};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(s.actions[i].line, lines[i]) << "action " << i;
}

// Several sit one step outside a range: 640 and 480 are the first coordinates off the screen, 100
// in hex no longer fits a byte, 2023 has no 29 February. Command words are case-sensitive, so KEY
// is refused, while key names are not. alt takes a letter, so alt 1 is refused though keyByName
// knows Alt+1.
const char* const BAD_LINES[] = {
    "clik 1 2", "KEY Enter", "move", "move 1", "move 1 2 3", "move 640 0", "move 0 480", "move -1 5",
    "move a b", "move 1.5 2", "click 10", "click 1 2 3", "press 1", "release now", "key", "key Foo",
    "key Enter Esc", "key Ctrl+1", "alt", "alt 1", "alt qq", "alt é", "type", "type ", "type a\tb", "type ☃",
    "caps", "caps maybe", "caps ON", "shot", "shot ../x", "shot a/b", "shot .hidden", "shot a b", "wait",
    "wait -1", "wait x", "wait 1 2", "date 2024-02-30 10:00", "date 2023-02-29 10:00", "date 2024-13-01 10:00",
    "date 2024-01-01 24:00", "date 2024-01-01 10:60", "date 2024-01-01", "date 1979-12-31 10:00",
    "date 2024-1-1 10:00", "printer-status", "printer-status 100", "printer-status zz", "printer-status 1 2",
};

TEST(ScriptParser, ABadLineIsReportedWithItsNumber) {
    for (const char* bad : BAD_LINES) {
        // Three good lines come first, the blank one included, so the bad line is number 4; the
        // good line after it must not rescue the script.
        const std::string script = "# header\nmove 10 10\n\n" + std::string(bad) + "\nkey Enter\n";
        headless::Script s;
        headless::ParseError e;
        EXPECT_FALSE(headless::parseScript(script, s, e)) << bad;
        EXPECT_EQ(e.line, 4) << bad;
        EXPECT_FALSE(e.message.empty()) << bad;
    }
}

// --- the program's command line -----------------------------------------------------

int runProgram(const std::string& args, const std::filesystem::path& dir) {
    // cd makes the relative names in args and err.txt resolve in dir. The binary's path is a macro
    // joined with the literals around it, so it has to be a string literal itself. When cd fails,
    // && keeps the program from starting.
    const std::string cmd = "cd '" + dir.string() + "' && '" TALMEDOR_BINARY "' " + args + " 2>err.txt";
    const int status = std::system(cmd.c_str());
    // system() returns a wait status, not the exit code. -1 covers a shell that could not be run
    // or did not exit normally, and matches none of the expected codes.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ScriptRun, CommandLineMistakesEndWithCode2) {
    const auto dir = testsupport::freshDir("host-options");
    // The script has to make the program quit by itself: a run that merely reaches the end of its
    // script ends with code 3, not 0.
    testsupport::writeWholeFile(dir / "s.txt", "alt Q\nkey Enter\n");
    struct C { const char* args; int code; };
    const C cases[] = {
        {"--headless --script s.txt", 0},
        {"--headless --script=s.txt --no-ems", 0},
        {"--headless --script s.txt --bogus", 2},
        {"--script s.txt", 2},
        {"--headless --script", 2},
        {"--headless --script missing.txt", 2},
    };
    for (const C& c : cases) EXPECT_EQ(runProgram(c.args, dir), c.code) << c.args;
}

// --- the runner's own scripts, in tests/host_data -----------------------------------

const std::filesystem::path HOST_DATA = std::filesystem::path(TALMEDOR_SOURCE_DIR) / "tests" / "host_data";

// The line of a script file that holds a text, counted from 1.
int lineOf(const std::filesystem::path& script, const std::string& text) {
    const auto lines = testsupport::logLines(testsupport::readWholeFile(script));
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == text) return static_cast<int>(i) + 1;
    return 0;
}

// Keyed by the script's name without extension. They run after the checks that come from the files
// beside the script; a script without an entry here gets those alone.
const std::map<std::string, std::function<void(const testsupport::PlayedScript&)>> MORE_CHECKS = {
    {"bad-script",
     [](const testsupport::PlayedScript& p) {
         const int bad = lineOf(p.which.script, "wait forever");
         ASSERT_GT(bad, 0);
         EXPECT_NE(p.run.stdErr.find("line " + std::to_string(bad)), std::string::npos) << p.run.stdErr;
         EXPECT_TRUE(p.run.textLog.empty()) << "nothing was drawn";
         EXPECT_FALSE(std::filesystem::exists(p.run.screensDir / "last.png"));
     }},
    {"ended",
     [](const testsupport::PlayedScript& p) {
         EXPECT_NE(p.run.stdErr.find("ended"), std::string::npos) << p.run.stdErr;
         EXPECT_TRUE(std::filesystem::exists(p.run.screensDir / "last.png")) << "the last picture";
     }},
};

class HostScripts : public ::testing::TestWithParam<testsupport::ScriptCase> {};

TEST_P(HostScripts, EndWithTheirExitCode) {
    const testsupport::PlayedScript p = testsupport::playScript(GetParam());
    testsupport::expectWhatTheFilesSay(p);
    // An ASSERT in a helper returns from the helper alone, so a fatal failure has to be asked for
    // here before further checks use the result.
    if (HasFatalFailure()) return;
    if (const auto more = MORE_CHECKS.find(GetParam().stem()); more != MORE_CHECKS.end()) more->second(p);
}

// The folder is read when gtest builds its list of tests, so a new script in host_data becomes a
// test without a change here; caseTestName gives it its name.
INSTANTIATE_TEST_SUITE_P(Folder, HostScripts, ::testing::ValuesIn(testsupport::scriptCases(HOST_DATA)),
                         testsupport::caseTestName);

// An entry whose script was renamed or removed would never be looked up, and its check would
// silently stop running.
TEST(HostScripts, EveryFurtherCheckBelongsToAScriptOfTheFolder) {
    for (const auto& [name, check] : MORE_CHECKS)
        EXPECT_TRUE(std::filesystem::exists(HOST_DATA / (name + ".script"))) << name;
}

// --- how the files beside a script are read ---------------------------------------------

struct ExcerptCase {
    const char* what;
    const char* excerpt;
    bool holds;
};

const char* const LOG = "8 8 0 Info\n"
                        "320 230 11 Attention le reset\n"
                        "235 288 4 Non\n"
                        "320 230 11 Attention le reset\n"
                        "489 409 11 \n"
                        "322 189 0 Fin\n";

// Plain lines must occur whole and in the same order, with others allowed between. "! text" says
// that no line between its neighbours contains the text: "! Info" holds after 235 288 4 Non, as
// Info comes earlier. "!! text" looks at the whole log, so "!! Info" fails in the same place. Part
// of a text is enough for a match: "! Attention" finds Attention le reset.
const ExcerptCase EXCERPT_CASES[] = {
    {"an empty excerpt", "", true},
    {"comments and blank lines only", "# nothing\n\n", true},
    {"one line", "235 288 4 Non\n", true},
    {"lines in order with others between", "8 8 0 Info\n322 189 0 Fin\n", true},
    {"lines out of order", "322 189 0 Fin\n8 8 0 Info\n", false},
    {"a line twice when the log has it twice", "320 230 11 Attention le reset\n320 230 11 Attention le reset\n",
     true},
    {"a line three times when the log has it twice",
     "320 230 11 Attention le reset\n320 230 11 Attention le reset\n320 230 11 Attention le reset\n", false},
    {"the colour is part of the line", "235 288 7 Non\n", false},
    {"the position is part of the line", "236 288 4 Non\n", false},
    {"a part of a line is not the line", "235 288 4 No\n", false},
    {"a blank kept at the end of an empty text", "489 409 11 \n", true},
    {"the same without its blank", "489 409 11\n", false},
    {"a text absent everywhere", "! Oui\n", true},
    {"a text present somewhere", "! Attention\n", false},
    {"absent between its neighbours", "235 288 4 Non\n! Info\n322 189 0 Fin\n", true},
    {"present between its neighbours", "8 8 0 Info\n! Non\n322 189 0 Fin\n", false},
    {"absent after the last line", "235 288 4 Non\n! Info\n", true},
    {"present after the last line", "8 8 0 Info\n! Fin\n", false},
    {"before the first line", "! Fin\n235 288 4 Non\n", true},
    {"absent from the whole log", "235 288 4 Non\n!! Oui\n322 189 0 Fin\n", true},
    {"present before the lines around it", "235 288 4 Non\n!! Info\n322 189 0 Fin\n", false},
    {"present after the lines around it", "8 8 0 Info\n!! Fin\n235 288 4 Non\n", false},
};

TEST(ScriptExcerpts, LinesInOrderAndTextsAbsentBetweenThem) {
    for (const ExcerptCase& c : EXCERPT_CASES)
        EXPECT_EQ(static_cast<bool>(testsupport::logFollowsExcerpt(LOG, c.excerpt)), c.holds) << c.what;
}

TEST(ScriptExcerpts, TheDirectivesOfAScript) {
    const auto dir = testsupport::freshDir("host-directives");
    // Directives start with #:, so to the script parser they are comments; they may be indented,
    // as the one for C.LIS is.
    testsupport::writeWholeFile(dir / "a.script",
                                "# a comment\n"
                                "#: given A.FIC\n"
                                "#: given B.FIC from other.FIC\n"
                                "  #: given C.LIS from each of one.LIS two.LIS\n"
                                "#: given directory D.LIS\n"
                                "#: given G.FIC from other.FIC dated 1995-03-14 10:30\n"
                                "#: options --no-ems\n"
                                "#: exit 3\n"
                                "#: then A.FIC unchanged\n"
                                "#: then E.FIC equals e.FIC\n"
                                "#: then F.FIC absent\n"
                                "#: then directory D.LIS\n"
                                "#: unchecked two 1 2 30 40\n"
                                "shot one\nkey Enter\nshot two\n");
    const testsupport::ScriptSetup setup = testsupport::readScriptSetup(dir / "a.script");
    EXPECT_TRUE(setup.errors.empty());
    ASSERT_EQ(setup.given.size(), 5u);
    EXPECT_EQ(setup.given[0].name, "A.FIC");
    EXPECT_EQ(setup.given[0].sources, std::vector<std::string>{"A.FIC"});
    EXPECT_EQ(setup.given[1].sources, std::vector<std::string>{"other.FIC"});
    EXPECT_EQ(setup.given[2].sources, (std::vector<std::string>{"one.LIS", "two.LIS"}));
    EXPECT_TRUE(setup.given[3].directory);
    EXPECT_EQ(setup.given[4].sources, std::vector<std::string>{"other.FIC"});
    EXPECT_EQ(setup.given[4].dated, "1995-03-14 10:30");
    EXPECT_TRUE(setup.given[0].dated.empty()) << "the fixed date";
    // Options keep a leading blank, so they can be joined to a command line as they are.
    EXPECT_EQ(setup.options, " --no-ems");
    EXPECT_EQ(setup.exitCode, 3);
    ASSERT_EQ(setup.then.size(), 4u);
    EXPECT_EQ(setup.then[1].source, "e.FIC");
    EXPECT_EQ(setup.shots, (std::vector<std::string>{"one", "two"}));
    ASSERT_EQ(setup.unchecked.size(), 1u);
    EXPECT_EQ(setup.unchecked[0].first, "two");
    EXPECT_EQ(setup.unchecked[0].second.x1, 1);
    // The four numbers are x1 y1 x2 y2, so the last one, 40, is y2.
    EXPECT_EQ(setup.unchecked[0].second.y2, 40);

    // "from each of" with two files makes two cases, named after the script and the source without
    // its extension: a@one, a@two. The count is taken while a.script is still the one script in
    // the directory; b.script is written further down.
    const auto cases = testsupport::scriptCases(dir);
    ASSERT_EQ(cases.size(), 2u) << "once per file given";
    EXPECT_EQ(cases[0].name(), "a@one");
    EXPECT_EQ(cases[1].name(), "a@two");

    // Includes a second "from each of" in one script, a shot name used twice, a rectangle short of
    // a number, and dates that miss the time, use another format or have something after it.
    for (const char* bad : {"#: given\n", "#: giv A\n", "#: then A.FIC\n", "#: exit x\n", "#: then A equals\n",
                            "#: given A from each of x y\n#: given B from each of z w\n", "shot a\nshot a\n",
                            "#: unchecked a 1 2 3\n", "#: unchecked a 1 2 3 x\n", "#: given A dated 1995-03-14\n",
                            "#: given A dated 14/03/1995 10:30\n", "#: given A dated 1995-03-14 10:30x\n"}) {
        testsupport::writeWholeFile(dir / "b.script", bad);
        EXPECT_FALSE(testsupport::readScriptSetup(dir / "b.script").errors.empty()) << bad;
    }
}

TEST(ScriptExcerpts, AnUncheckedRectangleIsLeftOutOfThePictureComparisonAndNothingElse) {
    const auto dir = testsupport::freshDir("host-unchecked");
    testsupport::IndexedImage reference;
    reference.width = 8;
    reference.height = 6;
    reference.pixels.assign(48, 1);
    reference.palette = {{0, 0, 0}, {255, 255, 255}, {255, 0, 0}};
    ASSERT_TRUE(testsupport::saveIndexedPng(dir / "ref.png", reference));
    // Both corners belong to the rectangle: it takes in columns 2 to 4 and rows 1 to 3.
    const testsupport::Rectangle date{2, 1, 4, 3};
    struct Case { const char* what; int x, y; bool matches; };
    const Case cases[] = {
        {"a pixel inside", 3, 2, true},    {"the top left corner", 2, 1, true}, {"the bottom right corner", 4, 3, true},
        {"left of it", 1, 2, false},       {"below it", 3, 4, false},           {"right of it", 5, 1, false},
    };
    for (const Case& c : cases) {
        // A fresh copy each time, so shot and reference differ in a single pixel; (3, 2) is index
        // 2 * 8 + 3 = 19.
        testsupport::IndexedImage shot = reference;
        shot.pixels[static_cast<std::size_t>(c.y * shot.width + c.x)] = 2;
        ASSERT_TRUE(testsupport::saveIndexedPng(dir / "shot.png", shot));
        EXPECT_EQ(static_cast<bool>(testsupport::shotMatchesReference(dir / "shot.png", dir / "ref.png", {date})),
                  c.matches)
            << c.what;
        // Without a rectangle the same pixel must make the comparison fail, even for the places
        // let through above; otherwise a comparison that passes everything would go unnoticed
        // there.
        EXPECT_FALSE(testsupport::shotMatchesReference(dir / "shot.png", dir / "ref.png", {})) << c.what;
    }
}

}  // namespace
