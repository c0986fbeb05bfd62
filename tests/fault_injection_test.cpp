// Every file the program writes, written while the disk fails one operation
// at a time.  For each writer and each kind of operation (open, write, sync,
// rename, close, the backup's link, and the renames of a file system without
// links), the nth operation is failed for every n the write makes, through the
// screen that writes it.  After each failure:
//   - every file of the folder holds what it held before or what a good write
//     gives: never part of a file, never a temporary left beside it;
//   - the DOS error box is shown exactly when something was not written: a
//     write told as failed has left a file as it was (a minutes file is
//     never added to and told as not), and no box is shown only when the
//     write went through whole (the failure hit a step that has a way round
//     it, such as the link).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "attendance/attendance_file.hpp"
#include "data/fic_file.hpp"
#include "data/settings.hpp"
#include "data/store.hpp"
#include "desk/coownership_file.hpp"
#include "mail/mail.hpp"
#include "maintenance/maintenance.hpp"
#include "meeting/assent.hpp"
#include "meeting/attendance_list.hpp"
#include "platform/clock.hpp"
#include "platform/dos_files.hpp"
#include "platform/graphics.hpp"
#include "platform/printer_port.hpp"
#include "printing/printing.hpp"
#include "shell/handlers.hpp"
#include "tests/data_test_dirs.hpp"
#include "tests/support/run_script.hpp"
#include "tests/support/scripted_input.hpp"
#include "texts/closing_lists.hpp"
#include "texts/text_buffer.hpp"
#include "texts/text_dialogs.hpp"
#include "texts/texts.hpp"
#include "ui/file_selector.hpp"
#include "ui/slots.hpp"
#include "ui/widgets.hpp"
#include "voting/decision.hpp"
#include "voting/tally.hpp"
#include "voting/vote.hpp"
#include "voting/vote_round.hpp"
#include "voting_fixture.hpp"

namespace {

namespace fs = std::filesystem;
using dosfs::FileOperation;
using testsupport::readWholeFile;
using testsupport::writeWholeFile;

const fs::path DATA = fs::path(TALMEDOR_SOURCE_DIR) / "tests" / "data_data";
const std::string LOG_NAME = "text.log";
const std::string DOS_BOX_LINE = "320 230 11 Attention Erreur DOS\n";

// What the folder holds: each file's bytes by name (the text log left out).
using Folder = std::map<std::string, std::string>;

Folder folderOf(const fs::path& dir) {
    Folder f;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename() != LOG_NAME) f[e.path().filename().string()] = readWholeFile(e.path());
    return f;
}

void layFolder(const fs::path& dir, const Folder& f) {
    for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
    for (const auto& [name, bytes] : f) writeWholeFile(dir / name, bytes);
}

// The names whose bytes differ, for a failure message short enough to read.
std::string differences(const Folder& a, const Folder& b) {
    std::string out;
    for (const auto& [name, bytes] : a) {
        auto it = b.find(name);
        if (it == b.end()) out += name + " only before; ";
        else if (it->second != bytes) out += name + " differs; ";
    }
    for (const auto& [name, bytes] : b)
        if (a.find(name) == a.end()) out += name + " only after; ";
    return out;
}

std::optional<std::string> in(const Folder& f, const std::string& name) {
    auto it = f.find(name);
    if (it == f.end()) return std::nullopt;
    return it->second;
}

// One file the program writes, with the screen that writes it.
struct Writer {
    std::string name;
    std::vector<std::string> writes;                // the files a good write makes or changes
    Folder before;                                  // the folder before the write
    std::function<void()> prepare;                  // what the program holds before it (the store, the text...)
    std::function<void(scripted::Session&)> steps;  // the user's answers up to the write
    std::function<void()> run;                      // the screen
};

// The ways the disk fails a write: one kind failed at its nth operation, or
// the link failed for good (a file system without links) and a rename of the
// way round it failed.
struct Failing {
    const char* name;
    FileOperation op;
    bool withoutLinks = false;
};

constexpr Failing FAILINGS[] = {
    {"open", FileOperation::Open},     {"write", FileOperation::Write},
    {"sync", FileOperation::Sync},     {"rename", FileOperation::Rename},
    {"close", FileOperation::Close},   {"link", FileOperation::Link},
    {"rename without links", FileOperation::Rename, true},
};

// The closing's list and a PDF carry the time they were made: each run
// starts the clock at the same time, so that two runs give the same bytes.
void stopTheClock() {
    sysclock::setVirtual(true);
    sysclock::setVirtualTime(2024, 6, 7, 18, 30);
}

class FaultInjection : public ::testing::Test {
protected:
    fs::path dir;

    void SetUp() override {
        dir = testdirs::ownDir("faults");
        ui::workDirectory = dir.string() + "/";
    }
    void TearDown() override { testdirs::removeIfPassed(dir); }

    std::string logPath() const { return (dir / LOG_NAME).string(); }

    struct Played {
        int boxes = 0;          // DOS error boxes shown
        long long seen = 0;     // operations of the watched kind made
    };

    // One write from the folder before it.
    Played play(const Writer& w, const std::function<void()>& arm, FileOperation watched = FileOperation::Open) {
        layFolder(dir, w.before);
        dosfs::clearInjectedFailures();
        dosfs::ioResult();
        stopTheClock();
        w.prepare();
        gfx::setTextLogPath(logPath().c_str());
        {
            scripted::Session s;
            s.answerEveryDosError();
            w.steps(s);
            arm();
            w.run();
        }
        gfx::setTextLogPath(nullptr);
        Played p;
        p.seen = dosfs::operationsSeen(watched);
        dosfs::clearInjectedFailures();
        EXPECT_EQ(dosfs::ioResult(), 0) << "an error left pending, never shown";
        const std::string log = readWholeFile(logPath());
        fs::remove(logPath());
        for (std::size_t at = log.find(DOS_BOX_LINE); at != std::string::npos; at = log.find(DOS_BOX_LINE, at + 1))
            ++p.boxes;
        return p;
    }

    void walk(const Writer& w) {
        SCOPED_TRACE(w.name);
        ASSERT_EQ(play(w, [] {}).boxes, 0) << "the write itself goes well";
        const Folder written = folderOf(dir);
        for (const std::string& name : w.writes) {
            ASSERT_TRUE(in(written, name).has_value()) << name;
            EXPECT_NE(in(written, name), in(w.before, name)) << name << " is written";
        }

        for (const Failing& f : FAILINGS) {
            auto arm = [&f](int nth) {
                dosfs::injectFailure(f.op, nth);
                if (f.withoutLinks) dosfs::injectFailure(FileOperation::Link, 1);
            };
            // How many of the kind the write makes.
            const Played counted = play(w, [&] { arm(0); }, f.op);
            EXPECT_EQ(counted.boxes, 0);
            EXPECT_EQ(differences(folderOf(dir), written), "");
            const long long steps = counted.seen;
            if (f.op == FileOperation::Open || f.op == FileOperation::Write) {
                EXPECT_GE(steps, 1) << f.name;
            }

            for (int n = 1; n <= steps; ++n) {
                SCOPED_TRACE(std::string(f.name) + " number " + std::to_string(n) + " of " + std::to_string(steps));
                const int boxes = play(w, [&] { arm(n); }, f.op).boxes;
                const Folder now = folderOf(dir);
                std::set<std::string> names;
                for (const Folder* x : {&w.before, &written, &now})
                    for (const auto& [name, bytes] : *x) names.insert(name);
                for (const std::string& name : names) {
                    const auto was = in(w.before, name), good = in(written, name), is = in(now, name);
                    EXPECT_TRUE(is == was || is == good)
                        << name << (is ? " holds " + std::to_string(is->size()) + " bytes of neither version"
                                       : " is gone");
                    EXPECT_EQ(name.find(".$$$"), std::string::npos) << name << " left behind";
                }
                // Told exactly when something was not written.
                if (boxes == 0) {
                    EXPECT_EQ(differences(now, written), "")
                        << "nothing was told, so everything must have been written";
                } else {
                    EXPECT_NE(differences(now, written), "") << "a failure was told, yet everything was written";
                }
                EXPECT_LE(boxes, 2);
            }
        }
    }
};

// --- the writers ------------------------------------------------------------------

Folder withDupont(Folder f = {}) {
    f["DUPONT.FIC"] = readWholeFile(DATA / "dupont.fic");
    return f;
}

void loadDupont() {
    ui::currentFileName = "DUPONT";
    const std::string path = ui::programFilePath(".FIC");
    ASSERT_EQ(data::readFic(path, ""), data::ReadOutcome::Ok);
    data::store.currentBasePath = ui::programFilePath("");
    data::store.currentFileHostPath = dosfs::hostPath(dosfs::expandPath(path));   // the file in memory
}

void offeredName(scripted::Session& s) { s.enter(); }

TEST_F(FaultInjection, TheCoownershipFileAndItsPrinterSettings) {
    walk({"DUPONT.FIC with its .BAK and .DFT", {"DUPONT.FIC", "DUPONT.BAK", "DUPONT.DFT"},
          withDupont({{"DUPONT.BAK", "older version\r\n"}, {"DUPONT.DFT", "\r\n66\r\n0\r\n"}}),
          [] {
              loadDupont();
              data::store.lots[1].quoteParts[1] = 777;
              data::printerSettings.linesPerPage = 72;
              ui::currentFileName = "DUPONT";
          },
          offeredName, desk::saveCoownershipFile});
    // A first save: no file to keep, so no backup made.
    walk({"NOUVEAU.FIC", {"NOUVEAU.FIC", "NOUVEAU.DFT"}, withDupont(),
          [] {
              loadDupont();
              ui::currentFileName = "NOUVEAU";
          },
          offeredName, desk::saveCoownershipFile});
}

TEST_F(FaultInjection, TheSideFileWrittenAtEachRead) {
    walk({"DUPONT.TMP", {"DUPONT.TMP"}, withDupont({{"DUPONT.TMP", "side file of an older read\r\n"}}),
          [] { data::resetToNoCoownership(); },
          [](scripted::Session& s) { s.click(380, 208).type("DUPONT").enter(); }, desk::loadCoownershipFile});
}

// Whether the box whose default button is this one waits.
std::function<bool()> boxWaiting(int slot, std::string_view label) {
    return [slot, label] { return ui::defaultButton == slot && ui::widget(slot).label.view() == label; };
}

// Fichier / Tableur...: the sheet exported over an older one, the report of
// a sheet refused, and a sheet taken then saved with its side file.
TEST_F(FaultInjection, TheSpreadsheetExportTheImportsReportAndItsSave) {
    walk({"DUPONT-L.CSV", {"DUPONT-L.CSV"}, withDupont({{"DUPONT-L.CSV", "an older sheet\r\n"}}), [] { loadDupont(); },
          [](scripted::Session& s) { s.click(320, 265).enter().click(380, 296); }, maintenance::runSpreadsheet});
    const std::string bad = "LOT;QPC;NOM\r\n1;x;A\r\n";
    walk({"BAD.ERR", {"BAD.ERR"}, {{"BAD.CSV", bad}, {"BAD.ERR", "an older report\r\n"}},
          [] { data::resetToNoCoownership(); },
          [](scripted::Session& s) {
              s.click(320, 225).click(380, 208).type("BAD.CSV").enter();
              s.until(boxWaiting(ui::slots::NOTICE.first, "VU")).enter();
          },
          maintenance::runSpreadsheet});
    const std::string good = "LOT;QPC;NOM;ID\r\n1;10;A;ID-A\r\n2;20;B;ID-B\r\n";
    walk({"SANSNOM.FIC with its .DFT and .TMP", {"SANSNOM.FIC", "SANSNOM.DFT", "SANSNOM.TMP"}, {{"GOOD.CSV", good}},
          [] { data::resetToNoCoownership(); },
          [](scripted::Session& s) {
              s.click(320, 225).click(380, 208).type("GOOD.CSV").enter();
              s.until(boxWaiting(ui::slots::FILE_SUMMARY.first, "Retour au menu")).enter();
              s.click(371, 290);   // the save: OUI
              offeredName(s);
          },
          maintenance::runSpreadsheet});
}

TEST_F(FaultInjection, TheGeneralSettings) {
    walk({"TALMEDOR.DFT", {"TALMEDOR.DFT"}, {{"TALMEDOR.DFT", "\r\n66\r\n0\r\n0\r\n"}},
          [] { data::ruleSet = data::RuleSet::CurrentLaw; },
          [](scripted::Session& s) { s.enter(); }, shell::chooseRuleSet});
}

// LES ROSES opened, with its attendance list read.
Folder withRoses(Folder f = {}) {
    f["ROSES.FIC"] = readWholeFile(votingtest::ROSES_FIC);
    return f;
}

void openRoses(const fs::path& dir) {
    ASSERT_TRUE(votingtest::openRoses(dir));
    data::store.currentBasePath = (dir / "ROSES").string();
    ui::currentFileName = "ROSES";
}

TEST_F(FaultInjection, TheAttendanceList) {
    const fs::path d = dir;
    walk({"ROSES.LIS with its .BLS", {"ROSES.LIS", "ROSES.BLS"},
          withRoses({{"ROSES.LIS", "an older list\r\n"}, {"ROSES.BLS", "older still\r\n"}}),
          [d] { openRoses(d); },
          [](scripted::Session& s) { s.enter().enter(); }, attendance::saveAttendanceFile});
    // Today's law: the holders of the proxies go with the list.
    walk({"ROSES.LIS and ROSES.MDT with their .BLS and .BMD", {"ROSES.LIS", "ROSES.BLS", "ROSES.MDT", "ROSES.BMD"},
          withRoses({{"ROSES.LIS", "an older list\r\n"}, {"ROSES.BLS", "older still\r\n"},
                     {"ROSES.MDT", "older holders\r\n"}, {"ROSES.BMD", "older still\r\n"}}),
          [d] {
              openRoses(d);
              data::ruleSet = data::RuleSet::CurrentLaw;
              meeting::recordHolder(2, 1);   // BERTIN's proxy held by ARNAUD
          },
          [](scripted::Session& s) { s.enter().enter(); }, attendance::saveAttendanceFile});
}

void someText() {
    texts::clearEditorText();
    texts::setLine(texts::editorText, 1, "PREMIERE RESOLUTION", false);
    texts::setLine(texts::editorText, 2, std::string(70, 'x'), false);
}

TEST_F(FaultInjection, EveryTextOfTheEditor) {
    const fs::path d = dir;
    struct Kind { const char* ext; const char* backup; };
    for (const Kind k : {Kind{"PRO", "BPR"}, Kind{"VOT", "BVO"}, Kind{"FIN", "BFI"}, Kind{"AID", "BAI"}}) {
        const std::string ext = k.ext;
        walk({k.ext, {"ROSES." + ext, std::string("ROSES.") + k.backup},
              withRoses({{"ROSES." + ext, "an older text\r\n"}, {std::string("ROSES.") + k.backup, "older still\r\n"}}),
              [d] {
                  openRoses(d);
                  someText();
              },
              offeredName, [ext] { texts::saveTextAs(ext); }});
    }
}

TEST_F(FaultInjection, TheMinutesAreAddedToWholeOrNotAtAll) {
    const fs::path d = dir;
    const std::string earlier = "\n\r**********\n\r\r\nORDRE DU JOUR\r\n";
    walk({"ROSES.P_V", {"ROSES.P_V"}, withRoses({{"ROSES.P_V", earlier}}),
          [d] {
              openRoses(d);
              someText();
          },
          [](scripted::Session&) {}, [] { texts::appendToMinutes(); }});
    walk({"ROSES.P_V started", {"ROSES.P_V"}, withRoses(),
          [d] {
              openRoses(d);
              someText();
          },
          [](scripted::Session&) {}, [] { texts::appendToMinutes(); }});
}

TEST_F(FaultInjection, TheVoteDetail) {
    const fs::path d = dir;
    walk({"ROSES_05.SCR with its .BBK", {"ROSES_05.SCR", "ROSES_05.BBK"},
          withRoses({{"ROSES_05.SCR", "an older detail\r\n"}, {"ROSES_05.BBK", "older still\r\n"}}),
          [d] {
              openRoses(d);
              votingtest::chooseBuildings({});
              voting::voteSettings.agendaPoint = 5;
              voting::voteSettings.majorityRule = voting::MajorityRule::SimpleMajority;
              voting::tallyVote();
              for (int k = 1; k <= voting::voteTally.voterCount; ++k)
                  voting::voteTally.voters[static_cast<std::size_t>(k)].choice = voting::VoteChoice::For;
              meeting::deliberationVoteState = meeting::DeliberationVoteState::VoteImported;
          },
          [](scripted::Session&) {},
          [d] { voting::writeVoteDetailFile((d / "ROSES_05.SCR").string(), (d / "ROSES_05.BBK").string()); }});
}

// Today's law: the decision of point 5 put in place of its block of the
// decisions, the file replaced kept as the backup.
TEST_F(FaultInjection, TheDecisions) {
    const fs::path d = dir;
    walk({"ROSES.DEC with its .BDC", {"ROSES.DEC", "ROSES.BDC"},
          withRoses({{"ROSES.DEC", "D;5;24;R;-;OLD\r\nV;1;ARNAUD PIERRE;C\r\n"}, {"ROSES.BDC", "older still\r\n"}}),
          [d] {
              openRoses(d);
              data::ruleSet = data::RuleSet::CurrentLaw;
              votingtest::chooseBuildings({});
              voting::voteSettings.agendaPoint = 5;
              voting::voteSettings.majorityRule = voting::MajorityRule::SimpleMajority;
              voting::tallyVote();
              for (int k = 1; k <= voting::voteTally.voterCount; ++k)
                  voting::voteTally.voters[static_cast<std::size_t>(k)].choice = voting::VoteChoice::For;
              meeting::deliberationVoteState = meeting::DeliberationVoteState::VoteImported;
          },
          [](scripted::Session&) {}, [] { voting::recordDecision(); }});
}

TEST_F(FaultInjection, TheClosingLists) {
    const fs::path d = dir;
    walk({"ROSES.ACC and ROSES.NDA", {"ROSES.ACC", "ROSES.NDA"},
          withRoses({{"ROSES.ACC", "an older list\r\n"}, {"ROSES.NDA", std::string("\x03" "OLD", 4)}}),
          [d] {
              openRoses(d);
              meeting::assentFlag[2] = 0;
          },
          [](scripted::Session& s) {
              s.click(260, 296);                                // no template
              s.until([] { return input::flushing(); }).esc();   // out of the editor once it waits
              s.click(261, 285);                                // the text not saved
              s.click(379, 330);                                // and let go
          },
          texts::runClosing});
}

TEST_F(FaultInjection, TheMailMergeExports) {
    const fs::path d = dir;
    walk({"ROSES.PUB and ROSES.CSV", {"ROSES.PUB", "ROSES.CSV"},
          withRoses({{"ROSES.PUB", "an older export\r\n"}, {"ROSES.CSV", "older;\r\n"}}),
          [d] {
              openRoses(d);
              data::store.currentFileFullName = "ROSES.FIC";
          },
          [](scripted::Session& s) { s.enter(); },   // the file in memory
          printing::exportMailMerge});
}

TEST_F(FaultInjection, TheAttendanceSheetExport) {
    const fs::path d = dir;
    walk({"ROSES.L_P", {"ROSES.L_P"}, withRoses({{"ROSES.L_P", "an older sheet\r\n"}}),
          [d] {
              openRoses(d);
              data::store.currentFileFullName = "ROSES.FIC";
          },
          [](scripted::Session& s) { s.enter().click(240, 385); },   // the file in memory, "ASCII"
          printing::printAttendanceSheet});
}

TEST_F(FaultInjection, ThePrinterSettingsOfTheSetupScreen) {
    const fs::path d = dir;
    // With a co-ownership in memory beside its file, without one as the general settings.
    walk({"ROSES.DFT", {"ROSES.DFT"}, withRoses({{"ROSES.DFT", "\r\n66\r\n0\r\n"}}),
          [d] {
              openRoses(d);
              data::printerSettings.linesPerPage = 70;
          },
          [](scripted::Session& s) { s.enter(); }, printing::runPrinterSetup});
    walk({"TALMEDOR.DFT", {"TALMEDOR.DFT"}, {{"TALMEDOR.DFT", "\r\n66\r\n0\r\n0\r\n"}},
          [] {
              data::resetToNoCoownership();
              data::printerSettings.linesPerPage = 70;
          },
          [](scripted::Session& s) { s.enter(); }, printing::runPrinterSetup});
}

// The mail's files, beside LES ROSES: the resolutions (the place changed,
// then "Retour au menu" and "Oui") and a postal form (ARNAUD's, Pour on the
// first line, validated).  A failed save leaves the screen open: it is left
// without saving.
const std::string MAIL_RESOLUTIONS = "AG;15/03/2027;18:30;SALLE DES FETES\r\nR;1;24;1;*;COMPTES\r\nR;2;25;1;*;SYNDIC\r\n";

TEST_F(FaultInjection, TheResolutions) {
    const fs::path d = dir;
    walk({"ROSES.RES with its .BRS", {"ROSES.RES", "ROSES.BRS"},
          withRoses({{"ROSES.RES", MAIL_RESOLUTIONS}, {"ROSES.BRS", "older still\r\n"}}), [d] { openRoses(d); },
          [](scripted::Session& s) {
              s.click(300, 126).esc().type("ICI").enter();
              s.click(520, 436).click(382, 285);
              s.click(520, 436).click(261, 285);
          },
          mail::runResolutions});
}

TEST_F(FaultInjection, ThePostalForms) {
    const fs::path d = dir;
    walk({"ROSES.VPC with its .BVP", {"ROSES.VPC", "ROSES.BVP"},
          withRoses({{"ROSES.RES", MAIL_RESOLUTIONS},
                     {"ROSES.VPC", "F;2;BERTIN MARIE;10/03/2027;CC-\r\n"},
                     {"ROSES.BVP", "older still\r\n"}}),
          [d] { openRoses(d); },
          [](scripted::Session& s) {
              s.click(150, 156).click(240, 120).type("11/03/2027").enter();
              s.click(456, 182).click(520, 418);
              s.click(390, 418).click(535, 411);
          },
          mail::runPostalForms});
}

// The printer port to a file, and the PDF of each job: earlier jobs are never
// touched, a job that did not reach the file whole is reported, and a PDF (of
// what went out) is whole or absent, with nothing left beside it.
class PrinterFaults : public ::testing::Test {
protected:
    fs::path dir, oldCwd;
    void SetUp() override {
        oldCwd = fs::current_path();
        dir = testsupport::freshDir("printer-faults");
        fs::current_path(dir);   // the PDFs go to the working directory
        unsetenv("TALMEDOR_PRINTER");
        unsetenv("TALMEDOR_PDF");
        stopTheClock();
    }
    void TearDown() override {
        printerport::endJob();   // in the test's directory, where its PDF goes
        unsetenv("TALMEDOR_PRINTER");
        fs::current_path(oldCwd);
    }
};

TEST_F(PrinterFaults, AFailingJobNeverTouchesTheJobsBeforeItAndIsAlwaysReported) {
    const std::string earlier = "\x1b@earlier job\r\n\x0c";
    const std::string pieces[] = {"\x1b@", "ligne une\r\n", "ligne deux\r\n\x0c"};
    std::string job;
    for (const std::string& p : pieces) job += p;

    struct Outcome {
        bool reported = false;
        Folder folder;
    };
    auto print = [&](const std::function<void()>& arm) {
        for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
        writeWholeFile(dir / "LPT1.PRN", earlier);
        stopTheClock();
        arm();
        Outcome o;
        printerport::beginJob();
        for (const std::string& p : pieces)
            if (!printerport::write(p)) {
                o.reported = true;
                break;   // the document stops at the printer problem
            }
        const printerport::JobResult r = printerport::endJob();
        o.reported = o.reported || r.end.step != printerport::Step::None || r.pdf.error != 0;
        o.folder = folderOf(dir);
        return o;
    };

    const Outcome good = print([] {});
    ASSERT_FALSE(good.reported);
    ASSERT_EQ(in(good.folder, "LPT1.PRN"), earlier + job);
    ASSERT_TRUE(in(good.folder, "LPT1-0001.pdf").has_value());
    ASSERT_EQ(good.folder.size(), 2u);

    for (const Failing& f : FAILINGS) {
        if (f.withoutLinks) continue;   // a PDF never replaces a file: no way round a link
        dosfs::injectFailure(f.op, 0);
        print([] {});
        const long long steps = dosfs::operationsSeen(f.op);
        dosfs::clearInjectedFailures();
        for (int n = 1; n <= steps; ++n) {
            SCOPED_TRACE(std::string(f.name) + " number " + std::to_string(n) + " of " + std::to_string(steps));
            const Outcome o = print([&] { dosfs::injectFailure(f.op, n); });
            dosfs::clearInjectedFailures();
            const std::string printed = in(o.folder, "LPT1.PRN").value_or("");
            EXPECT_EQ(printed.substr(0, earlier.size()), earlier) << "the jobs before it are kept";
            EXPECT_TRUE(printed.size() <= earlier.size() + job.size() &&
                        job.compare(0, printed.size() - earlier.size(), printed, earlier.size()) == 0)
                << "what went out is the start of the job";
            const auto pdf = in(o.folder, "LPT1-0001.pdf");
            if (pdf) {
                // Of what went out, which may be less than the job.
                EXPECT_TRUE(pdf->starts_with("%PDF-") && pdf->ends_with("%%EOF\n")) << "a PDF is whole";
            }
            for (const auto& [name, bytes] : o.folder)
                EXPECT_TRUE(name == "LPT1.PRN" || name == "LPT1-0001.pdf") << name << " left behind";
            // A sync or close that fails may have lost what the file seems to hold: reported too.
            EXPECT_TRUE(o.reported || o.folder == good.folder) << "something did not get out, and nothing said so";
        }
    }
}

// A document printed from its screen to the printer file while the disk
// fails: the problem box is answered "Reprendre" (the port opens the file
// again and the bytes go once more), the DOS box "VU".  The jobs before it
// are never touched, the document reaches the file whole once or, when the
// printer file took it but could not say so (its sync or close failed), a
// second time after "Reprendre"; a file to print that cannot be read prints
// nothing; a PDF is whole or none; and nothing but a good run goes untold.
class PrintingFaults : public FaultInjection {
protected:
    fs::path oldCwd;
    void SetUp() override {
        FaultInjection::SetUp();
        oldCwd = fs::current_path();
        fs::current_path(dir);
        unsetenv("TALMEDOR_PRINTER");
        unsetenv("TALMEDOR_PDF");
        stopTheClock();
        data::resetToNoCoownership();   // the minutes' PDF is then named after their file
    }
    void TearDown() override {
        printerport::endJob();   // in the test's directory, where its PDF goes
        fs::current_path(oldCwd);
        FaultInjection::TearDown();
    }
};

TEST_F(PrintingFaults, TheMinutesPrintedToTheFileOfThePrinter) {
    const std::string earlier = "\x1b@an earlier job\r\n\x0c";
    Writer w{"LPT1.PRN", {"LPT1.PRN", "ROSES-proces-verbal-0001.pdf"},
             withRoses({{"ROSES.P_V", "\n\r**********\n\r\r\nORDRE DU JOUR\r\nPREMIER POINT\r\n"},
                        {"LPT1.PRN", earlier}}),
             [] {}, [](scripted::Session& s) { s.click(380, 208).type("ROSES").enter(); }, printing::printMinutes};
    const std::string problemLine = "320 225 11 Probleme d'imprimante !\n";
    auto play = [&](const std::function<void()>& arm, FileOperation watched) {
        layFolder(dir, w.before);
        dosfs::clearInjectedFailures();
        dosfs::ioResult();
        ui::workDirectory = dir.string() + "/";
        ui::currentFileName = "ROSES";
        stopTheClock();
        gfx::setTextLogPath(logPath().c_str());
        {
            scripted::Session s;
            s.answerWithEnter({{ui::slots::DOS_ERROR.first, "VU"}, {ui::slots::PRINTER_PROBLEM.first, "Reprendre"}});
            w.steps(s);
            arm();
            w.run();
        }
        gfx::setTextLogPath(nullptr);
        const long long seen = dosfs::operationsSeen(watched);
        dosfs::clearInjectedFailures();
        EXPECT_EQ(dosfs::ioResult(), 0);
        const std::string log = readWholeFile(logPath());
        fs::remove(logPath());
        const int boxes = static_cast<int>((log.find(DOS_BOX_LINE) != std::string::npos) +
                                           (log.find(problemLine) != std::string::npos));
        return std::pair{seen, boxes};
    };

    ASSERT_EQ(play([] {}, FileOperation::Open).second, 0);
    const Folder good = folderOf(dir);
    const std::string printed = in(good, "LPT1.PRN").value_or("");
    ASSERT_GT(printed.size(), earlier.size());
    ASSERT_EQ(printed.substr(0, earlier.size()), earlier);
    const std::string job = printed.substr(earlier.size());
    ASSERT_NE(job.find("PREMIER POINT"), std::string::npos);

    for (const Failing& f : FAILINGS) {
        if (f.withoutLinks) continue;
        const long long steps = play([&] { dosfs::injectFailure(f.op, 0); }, f.op).first;
        for (int n = 1; n <= steps; ++n) {
            SCOPED_TRACE(std::string(f.name) + " number " + std::to_string(n) + " of " + std::to_string(steps));
            const int boxes = play([&] { dosfs::injectFailure(f.op, n); }, f.op).second;
            const Folder now = folderOf(dir);
            const std::string out = in(now, "LPT1.PRN").value_or("");
            EXPECT_EQ(out.substr(0, earlier.size()), earlier) << "the jobs before it are kept";
            const std::string rest = out.substr(std::min(out.size(), earlier.size()));
            EXPECT_TRUE(rest.empty() || rest == job || rest == job + job)
                << rest.size() << " bytes of a job of " << job.size();
            int pdfs = 0;
            for (const auto& [name, bytes] : now) {
                // Named after the minutes' file, the co-ownership's: none is loaded.
                const bool pdf = name.starts_with("ROSES-proces-verbal-") && name.ends_with(".pdf");
                EXPECT_TRUE(pdf || in(w.before, name).has_value() || name == "LPT1.PRN") << name << " left behind";
                if (pdf) {
                    ++pdfs;
                    EXPECT_TRUE(bytes.starts_with("%PDF-") && bytes.ends_with("%%EOF\n")) << name << " is whole";
                }
            }
            EXPECT_LE(pdfs, 1) << "a job sent again is one document";
            // Told or not, resumed: a box may end in a whole job.
            if (boxes == 0) {
                EXPECT_EQ(differences(now, good), "") << "nothing was told, so everything must have gone out";
            }
        }
    }
}

}  // namespace
