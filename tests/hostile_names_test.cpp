// Links, special files, directories and files nobody may write, planted at
// every name the program writes or adds to (the files, their backups, the
// temporaries, the printer file), with the program run as root and as an
// ordinary user (a child process that drops to nobody).  Whatever is planted
// is never written through nor followed, a read never waits on it, the box
// is shown, every other file is the old one or the new one, and nothing
// outside the folder changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "attendance/attendance_file.hpp"
#include "data/fic_file.hpp"
#include "data/settings.hpp"
#include "data/store.hpp"
#include "desk/coownership_file.hpp"
#include "mail/mail.hpp"
#include "meeting/assent.hpp"
#include "meeting/attendance_list.hpp"
#include "meeting/vote_state.hpp"
#include "platform/clock.hpp"
#include "platform/dos_files.hpp"
#include "platform/file_lock.hpp"
#include "platform/graphics.hpp"
#include "platform/input.hpp"
#include "platform/printer_port.hpp"
#include "platform/whole_files.hpp"
#include "printing/printing.hpp"
#include "shell/handlers.hpp"
#include "tests/data_test_dirs.hpp"
#include "tests/support/other_program.hpp"
#include "tests/support/run_script.hpp"
#include "tests/support/scripted_input.hpp"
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
using testsupport::readWholeFile;
using testsupport::writeWholeFile;

// The one number serves as user id and as group id: run() hands it to setgid and setuid,
// giveToNobody() to chown and lchown.
constexpr uid_t NOBODY = 65534;
const std::string PRECIOUS = "precious\r\n";

// --- what is planted ----------------------------------------------------------------

enum class Plant { LinkOutside, LinkToNothing, LinkToFolderOutside, Directory, Fifo, Socket, ReadOnlyFile };

// what goes into the failure traces; plant selects the case in plantAt().
struct PlantKind {
    const char* what;
    Plant plant;
};
constexpr PlantKind PLANTS[] = {
    {"a link to a file outside", Plant::LinkOutside},
    {"a link to a name outside that does not exist", Plant::LinkToNothing},
    {"a link to a folder outside", Plant::LinkToFolderOutside},
    {"a directory", Plant::Directory},
    {"a FIFO", Plant::Fifo},
    {"a socket", Plant::Socket},
    {"a file nobody may write", Plant::ReadOnlyFile},
};

// The name must be free beforehand, because create_symlink throws when something is already there.
// The callers empty the folder or remove the old file first.
void plantAt(const fs::path& at, Plant p, const fs::path& outside) {
    switch (p) {
    // The target exists and layOutside() gives it mode 0666, so a write that followed the link
    // would succeed for either user and show up as changed bytes.
    case Plant::LinkOutside: fs::create_symlink(outside / "PRECIOUS.TXT", at); break;
    // The target is missing on purpose. An open that followed the link and created the file would
    // leave a second entry in the outside folder, which the count of one there catches.
    case Plant::LinkToNothing: fs::create_symlink(outside / "CREATED.TXT", at); break;
    case Plant::LinkToFolderOutside: fs::create_directory_symlink(outside, at); break;
    // Left empty, so describe() gives "directory of 0" and a file created inside it would change
    // that text.
    case Plant::Directory: fs::create_directory(at); break;
    // A plain blocking open of a FIFO waits for the other end, and no test opens that end. A
    // program that opened it that way would hang until the alarm in run() ends it.
    case Plant::Fifo: ::mkfifo(at.c_str(), 0666); break;
    // It is bind that creates the name on disk. Closing the descriptor afterwards leaves the
    // socket file in place with nobody listening behind it.
    case Plant::Socket: {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", at.c_str());
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::close(fd);
        break;
    }
    // Written first and made read-only afterwards. Root is not held back by mode bits, so where a
    // refusal is expected as root it has to come from the program looking at the mode, not from
    // the system's open.
    case Plant::ReadOnlyFile:
        writeWholeFile(at, "read only\r\n");
        fs::permissions(at, fs::perms(0444));
        break;
    }
}

// What a name holds, to see it unchanged: its kind, where a link points, a file's bytes and mode.
std::string describe(const fs::path& p) {
    // lstat looks at the name itself. With stat, a link would be described as its target, and a
    // link replaced by a plain copy of that target would look unchanged.
    struct stat st;
    if (::lstat(p.c_str(), &st) != 0) return "(none)";
    // The link's text is read without visiting the target, so a link to a missing name is
    // described like any other.
    if (S_ISLNK(st.st_mode)) return "link to " + fs::read_symlink(p).string();
    if (S_ISDIR(st.st_mode)) return "directory of " + std::to_string(std::distance(fs::directory_iterator(p), {}));
    if (S_ISFIFO(st.st_mode)) return "fifo";
    if (S_ISSOCK(st.st_mode)) return "socket";
    // The mode is printed in decimal: 0444 appears as 292 and 0644 as 420. The owner is left out,
    // so the chown in giveToNobody(), which comes after the first description, does not count as a
    // change.
    return "file " + std::to_string(st.st_mode & 0777) + " " + readWholeFile(p);
}

using Folder = std::map<std::string, std::string>;

// Each name's description, the program's log and lock left out.
Folder folderOf(const fs::path& dir) {
    // Keyed by name, so two snapshots compare equal whatever order the directory is listed in.
    Folder f;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name != "text.log" && !name.ends_with(".LCK")) f[name] = describe(e.path());
    }
    return f;
}

// Fixture with two folders: dir, where the program works and things are planted, and outside,
// where the planted links lead. The checks run in the parent, which stays root; the program's code
// under test runs in a child through run(), so a dropped user id, a changed folder or a fatal
// signal ends with that child.
class Hostile : public ::testing::Test {
protected:
    fs::path dir, outside;
    void SetUp() override {
        dosfs::ioResult();
        dosfs::clearInjectedFailures();
        filelock::release();
        dir = testdirs::ownDir("hostile");
        outside = testdirs::ownDir("hostile-outside");
    }
    void TearDown() override {
        filelock::release();
        dosfs::ioResult();
        for (const fs::path& d : {dir, outside}) {
            std::error_code ignored;
            // Owner rights are put back so that read-only leftovers do not hinder removal. Links
            // are skipped because fs::permissions follows them and would change the mode of the
            // target; the recursive iterator does not enter linked folders by default either.
            for (auto& e : fs::recursive_directory_iterator(d, ignored))
                if (!fs::is_symlink(e.symlink_status(ignored)))
                    fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
            testdirs::removeIfPassed(d);
        }
    }
    // Rebuilt for each case, so the outside folder starts with exactly one entry. The tests rely
    // on that when they expect a count of 1 afterwards.
    void layOutside() {
        for (const auto& e : fs::directory_iterator(outside)) fs::remove_all(e.path());
        writeWholeFile(outside / "PRECIOUS.TXT", PRECIOUS);
        // Set explicitly because the umask may have removed write bits at creation. Had the file
        // been unwritable for nobody, a followed link would fail by itself and prove nothing.
        fs::permissions(outside / "PRECIOUS.TXT", fs::perms(0666));
    }
    // Folders an ordinary user may work in, and files of his.
    void giveToNobody() {
        // Needs root, since an ordinary user cannot give files away. A failure is recorded without
        // stopping the case. The entries are changed with lchown, so a planted link changes hands
        // and its target is not reached through it.
        for (const fs::path& d : {dir, outside}) {
            if (::chown(d.c_str(), NOBODY, NOBODY) != 0) ADD_FAILURE() << "cannot give " << d << " to nobody";
            fs::permissions(d, fs::perms(0777));
            for (const auto& e : fs::directory_iterator(d))
                if (::lchown(e.path().c_str(), NOBODY, NOBODY) != 0) ADD_FAILURE() << "cannot give " << e.path() << " to nobody";
        }
    }
    // body run in a child, as nobody or as root; alarm: nothing may wait for ever.
    int run(bool asNobody, const std::function<int()>& body) {
        // Done in the parent before the child exists, because the child can no longer change
        // owners once it has dropped root.
        if (asNobody) giveToNobody();
        return testsupport::inChild([&] {
            ::alarm(10);
            // The group goes first: after setuid to an ordinary user the process may no longer
            // change its group. The 99 tells the caller that the drop failed and that body was not
            // run.
            if (asNobody && (::setgid(NOBODY) != 0 || ::setuid(NOBODY) != 0)) return 99;
            return body();
        });
    }
};

std::string user(bool asNobody) { return asNobody ? "as nobody" : "as root"; }

// The file services themselves: a safe write with its backup, an addition,
// a read, with the thing planted at the file's name, at its backup's and at
// its temporary's.
TEST_F(Hostile, TheFileServicesNeverWriteThroughNorWaitOnWhatIsPlanted) {
    const std::string OLD = "old\r\n", OLDER = "older\r\n", NEW = "new\r\n";
    enum Op { SAVE, APPEND, READ };
    enum At { FINAL, BACKUP, TEMPORARY };
    // Each user and kind of plant gives three operations at X.FIC and two each at X.BAK and
    // X.FIC.$$$, 7 cases. With 7 kinds and 2 users that makes 98, each in a freshly laid folder
    // and its own child.
    for (const bool asNobody : {false, true}) {
        for (const PlantKind& k : PLANTS) {
            for (const At at : {FINAL, BACKUP, TEMPORARY}) {
                for (const Op op : {SAVE, APPEND, READ}) {
                    // A read is given the path of X.FIC alone, so a plant at the other two names
                    // would add nothing.
                    if (at != FINAL && op == READ) continue;
                    const char* where = at == FINAL ? "X.FIC" : at == BACKUP ? "X.BAK" : "X.FIC.$$$";
                    SCOPED_TRACE(std::string(k.what) + " at " + where + ", " +
                                 (op == SAVE ? "save" : op == APPEND ? "append" : "read") + ", " + user(asNobody));
                    for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
                    layOutside();
                    // The two plain files are laid except where the plant goes. With the plant at
                    // the temporary's name both exist, so a refused save can be seen to have left
                    // both alone.
                    if (at != FINAL) writeWholeFile(dir / "X.FIC", OLD);
                    if (at != BACKUP) writeWholeFile(dir / "X.BAK", OLDER);
                    plantAt(dir / where, k.plant, outside);
                    // Taken after planting and before the child runs, so equality later means that
                    // no file was changed, added or removed by the operation.
                    const Folder before = folderOf(dir);
                    const std::string planted = describe(dir / where);
                    const std::string target = dir.string() + "/X.FIC";
                    // The child can hand back just an exit status, so the success flag and the
                    // error code are packed into one number and unpacked by the parent below.
                    const int code = run(asNobody, [&] {
                        bool ok = false;
                        std::string bytes;
                        if (op == SAVE) ok = data::writeFileSafely(target, dir.string() + "/X.BAK", std::string_view(NEW));
                        if (op == APPEND) ok = dosfs::appendDurably(target, NEW);
                        if (op == READ) ok = dosfs::readWholeFile(target, bytes);
                        // Success adds 100 and the code is capped at 99, so the two cannot mix and
                        // the largest value, 199, fits an exit status. For example success with
                        // code 0 gives 100, success with code 5 gives 105, and failure with code 5
                        // gives 5.
                        return (ok ? 100 : 0) + std::min(dosfs::ioResult(), 99);
                    });
                    // A negative number stands for the signal that ended the child, SIGALRM when
                    // it waited past ten seconds. ASSERT leaves the whole test function, so the
                    // remaining combinations are not tried after such an end.
                    ASSERT_GE(code, 0) << "ended by signal " << -code << " (a wait that never ended?)";
                    const bool ok = code >= 100;
                    const int dosCode = code % 100;
                    EXPECT_EQ(describe(dir / where), planted) << "what was planted stays as it was";
                    EXPECT_EQ(readWholeFile(outside / "PRECIOUS.TXT"), PRECIOUS);
                    EXPECT_EQ(std::distance(fs::directory_iterator(outside), {}), 1) << "nothing made outside";
                    const bool readOnlyPlant = k.plant == Plant::ReadOnlyFile;
                    // Whatever sits at the file's own name refuses all three operations, for root
                    // as well. Even a read through a link to a readable file is refused. The one
                    // exception is reading a read-only plain file.
                    if (at == FINAL && !(readOnlyPlant && op == READ)) {
                        EXPECT_FALSE(ok);
                        EXPECT_EQ(dosCode, dosfs::ACCESS_DENIED);
                        EXPECT_EQ(folderOf(dir), before);
                    } else if (at == FINAL) {
                        EXPECT_TRUE(ok) << "a read-only file is read";
                    } else if (at == BACKUP && op == SAVE) {
                        // Saved; the previous version could not be kept, and that is told.
                        EXPECT_TRUE(ok);
                        EXPECT_EQ(dosCode, dosfs::ACCESS_DENIED);
                        EXPECT_EQ(readWholeFile(dir / "X.FIC"), NEW);
                    } else if (at == TEMPORARY && !readOnlyPlant) {
                        // This covers the append as well as the save: both are expected to stop at
                        // an odd thing under the temporary's name, before X.FIC or X.BAK is
                        // touched.
                        EXPECT_FALSE(ok);
                        EXPECT_EQ(dosCode, dosfs::ACCESS_DENIED);
                        EXPECT_EQ(folderOf(dir), before);
                    } else {
                        // A plain file at the temporary's name may be another program's: the
                        // write goes through one of its own; or the backup is not in the way.
                        EXPECT_TRUE(ok);
                        EXPECT_EQ(dosCode, 0);
                        // OLD was laid because the plant is not at X.FIC here, so an append must
                        // give "old\r\nnew\r\n" and a save "new\r\n" alone.
                        EXPECT_EQ(readWholeFile(dir / "X.FIC"), op == SAVE ? NEW : OLD + NEW);
                    }
                    for (const auto& e : fs::directory_iterator(dir)) {
                        const std::string name = e.path().filename().string();
                        // A plant at X.FIC.$$$ is meant to remain, so that one name is excused.
                        // Another name with this ending would be a temporary the operation did not
                        // clear away.
                        EXPECT_TRUE(name == where || !name.ends_with(".$$$")) << name << " left behind";
                    }
                }
            }
        }
    }
}

TEST_F(Hostile, ThePrinterFileIsAPlainFileAtItsOwnName) {
    for (const bool asNobody : {false, true}) {
        for (const PlantKind& k : PLANTS) {
            SCOPED_TRACE(std::string(k.what) + " at LPT1.PRN, " + user(asNobody));
            for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
            layOutside();
            plantAt(dir / "LPT1.PRN", k.plant, outside);
            const std::string planted = describe(dir / "LPT1.PRN");
            // The child's answers: 0 for a refusal at the opening with EACCES, 1 when the write
            // went through, 2 for a failure of another kind, 98 when the folder could not be
            // entered. Only 0 passes, and a child ended by a signal gives a negative number, which
            // fails too.
            const int code = run(asNobody, [&] {
                // The plant lies in dir, and the printer file is looked for in the current folder.
                // Changing it in the child leaves the parent's folder as it was.
                if (::chdir(dir.c_str()) != 0) return 98;
                ::unsetenv("TALMEDOR_PRINTER");
                ::setenv("TALMEDOR_PDF", "0", 1);
                printerport::beginJob();
                const bool written = printerport::write("\x1b@job\r\n");
                const printerport::Failure f = printerport::lastFailure();
                printerport::endJob();
                if (written) return 1;
                return f.step == printerport::Step::Open && f.error == EACCES ? 0 : 2;
            });
            EXPECT_EQ(code, 0) << "refused at its opening";
            EXPECT_EQ(describe(dir / "LPT1.PRN"), planted);
            EXPECT_EQ(readWholeFile(outside / "PRECIOUS.TXT"), PRECIOUS);
            EXPECT_EQ(std::distance(fs::directory_iterator(outside), {}), 1);
        }
    }
}

// --- every writer, through its screen ---------------------------------------------------

const std::string DOS_BOX_LINE = "320 230 11 Attention Erreur DOS\n";
// play() looks for this line or the one above in the text log. The newline is part of the search,
// so the logged line must end right there.
const std::string PROBLEM_LINE = "320 225 11 Probleme d'imprimante !\n";

// One program function that writes files, with what it needs to run. play() calls prepare in the
// parent, with the files and any plant already in place, then in the child queues steps and calls
// run. Things are planted at names one at a time, while the other files of before stay plain.
struct Writer {
    const char* what;
    std::vector<std::string> names;                  // where things are planted
    Folder before;                                   // file name -> bytes
    std::function<void(const fs::path&)> prepare;    // what the program holds
    std::function<void(scripted::Session&)> steps;
    std::function<void(const fs::path&)> run;
};

// Adds the fixture's ROSES.FIC to the given files, replacing an entry of that name if there is
// one.
Folder withRoses(Folder f = {}) {
    f["ROSES.FIC"] = readWholeFile(votingtest::ROSES_FIC);
    return f;
}

// Sets by hand what the writers take from an opened co-ownership: the base path, the file's name
// and host path, and the name shown. The ASSERT returns from this helper alone, so a failed
// opening is recorded and the caller carries on.
void openRoses(const fs::path& dir) {
    ASSERT_TRUE(votingtest::openRoses(dir));
    data::store.currentBasePath = (dir / "ROSES").string();
    data::store.currentFileFullName = "ROSES.FIC";
    data::store.currentFileHostPath = dosfs::hostPath(dosfs::expandPath((dir / "ROSES.FIC").string()));
    ui::currentFileName = "ROSES";
    texts::clearEditorText();
    // Gives the editor one line, so that the writers of texts have something to save.
    texts::setLine(texts::editorText, 1, "PREMIERE RESOLUTION", false);
}

// The mail's screens also name the lines of a file they could not read
// (what is planted at its name holds none): that box answered, the steps
// wait for the screen, known by its default button.
void answerMailBoxes(scripted::Session& s, int returnSlot) {
    s.answerWithEnter({{ui::slots::DOS_ERROR.first, "VU"}, {ui::slots::MAIL_FILE_BOX.first, "VU"}});
    // The slot is captured by value because the condition is consulted while the screen runs,
    // after this function has returned.
    s.until([returnSlot] {
        return ui::defaultButton == returnSlot && ui::widget(returnSlot).label.view() == "Retour au menu";
    });
}

// The test parameter is an index into this list, so a new entry becomes a new test by itself. The
// list is built anew at each call, which also reads the fixture's ROSES.FIC again.
std::vector<Writer> writers() {
    const std::string minutes = "\n\r**********\n\r\r\nORDRE DU JOUR\r\n";
    const std::string resolutions = "AG;15/03/2027;18:30;SALLE DES FETES\r\nR;1;24;1;*;COMPTES\r\nR;2;25;1;*;SYNDIC\r\n";
    auto nothing = [](scripted::Session&) {};
    auto enter = [](scripted::Session& s) { s.enter(); };
    return {
        {"the co-ownership file", {"ROSES.FIC", "ROSES.BAK", "ROSES.DFT"},
         withRoses({{"ROSES.BAK", "older\r\n"}, {"ROSES.DFT", "\r\n66\r\n0\r\n"}}),
         [](const fs::path& d) {
             openRoses(d);
             // Changed in memory after the opening, so the store no longer simply mirrors the file
             // and the save has something new to write.
             data::store.lots[1].quoteParts[1] = 777;
         },
         enter, [](const fs::path&) { desk::saveCoownershipFile(); }},
        {"the side file of a read", {"ROSES.TMP"}, withRoses({{"ROSES.TMP", "older side file\r\n"}}),
         [](const fs::path&) { data::resetToNoCoownership(); },
         [](scripted::Session& s) { s.click(380, 208).type("ROSES").enter(); },
         [](const fs::path&) { desk::loadCoownershipFile(); }},
        {"the attendance list", {"ROSES.LIS", "ROSES.BLS"},
         withRoses({{"ROSES.LIS", "an older list\r\n"}, {"ROSES.BLS", "older still\r\n"}}), openRoses,
         [](scripted::Session& s) { s.enter().enter(); }, [](const fs::path&) { attendance::saveAttendanceFile(); }},
        {"a text", {"ROSES.PRO", "ROSES.BPR"},
         withRoses({{"ROSES.PRO", "an older text\r\n"}, {"ROSES.BPR", "older still\r\n"}}), openRoses, enter,
         [](const fs::path&) { texts::saveTextAs("PRO"); }},
        {"the minutes", {"ROSES.P_V"}, withRoses({{"ROSES.P_V", minutes}}), openRoses, nothing,
         [](const fs::path&) { texts::appendToMinutes(); }},
        {"the vote detail", {"ROSES.SCR", "ROSES.BBK"},
         withRoses({{"ROSES.SCR", "an older detail\r\n"}, {"ROSES.BBK", "older still\r\n"}}),
         [](const fs::path& d) {
             openRoses(d);
             votingtest::chooseBuildings({});
             // The point and the majority rule have to be set before tallyVote() runs, and the
             // vote state is set after it, so that the writer finds a finished vote.
             voting::voteSettings.agendaPoint = 5;
             voting::voteSettings.majorityRule = voting::MajorityRule::SimpleMajority;
             voting::tallyVote();
             meeting::deliberationVoteState = meeting::DeliberationVoteState::VoteImported;
         },
         nothing,
         [](const fs::path& d) {
             voting::writeVoteDetailFile((d / "ROSES.SCR").string(), (d / "ROSES.BBK").string());
         }},
        {"the decisions", {"ROSES.DEC", "ROSES.BDC"},
         withRoses({{"ROSES.DEC", "D;5;24;R;-;OLD\r\nV;1;ARNAUD PIERRE;C\r\n"}, {"ROSES.BDC", "older still\r\n"}}),
         [](const fs::path& d) {
             openRoses(d);
             // SetUp chooses ProgramRules; this writer runs under the other rule set, and TearDown
             // puts ProgramRules back.
             data::ruleSet = data::RuleSet::CurrentLaw;
             votingtest::chooseBuildings({});
             voting::voteSettings.agendaPoint = 5;
             voting::voteSettings.majorityRule = voting::MajorityRule::SimpleMajority;
             voting::tallyVote();
             meeting::deliberationVoteState = meeting::DeliberationVoteState::VoteImported;
         },
         [](scripted::Session& s) {
             s.answerWithEnter({{ui::slots::DOS_ERROR.first, "VU"}, {ui::slots::MAIL_FILE_BOX.first, "VU"}});
         },
         [](const fs::path&) { voting::recordDecision(); }},
        {"the closing lists", {"ROSES.ACC", "ROSES.NDA"},
         withRoses({{"ROSES.ACC", "an older list\r\n"}, {"ROSES.NDA", std::string("\x03" "OLD", 4)}}),
         [](const fs::path& d) {
             openRoses(d);
             meeting::assentFlag[2] = 0;
         },
         [](scripted::Session& s) {
             s.click(260, 296);
             s.until([] { return input::flushing(); }).esc();
             s.click(261, 285);
             s.click(379, 330);
         },
         [](const fs::path&) { texts::runClosing(); }},
        {"the mail merge", {"ROSES.PUB", "ROSES.CSV"},
         withRoses({{"ROSES.PUB", "an older export\r\n"}, {"ROSES.CSV", "older;\r\n"}}), openRoses, enter,
         [](const fs::path&) { printing::exportMailMerge(); }},
        {"the attendance sheet's export", {"ROSES.L_P"}, withRoses({{"ROSES.L_P", "an older sheet\r\n"}}), openRoses,
         [](scripted::Session& s) { s.enter().click(240, 385); },
         [](const fs::path&) { printing::printAttendanceSheet(); }},
        {"the resolutions", {"ROSES.RES", "ROSES.BRS"},
         withRoses({{"ROSES.RES", resolutions}, {"ROSES.BRS", "older still\r\n"}}), openRoses,
         [](scripted::Session& s) {
             answerMailBoxes(s, ui::slots::RESOLUTIONS_SCREEN.first + 6);
             // The meeting's date, time, sending day and place, whatever was read.
             s.click(190, 100).esc().type("15/03/2027").enter().esc().type("18:30").enter().enter();
             s.esc().type("ICI").enter();
             // One script serves both outcomes. When the save succeeds the screen is left here and
             // the next line's clicks are not needed; when it is refused the screen is still up
             // and they close it.
             s.click(520, 436).click(382, 285);   // "Retour au menu", saved
             s.click(520, 436).click(261, 285);   // when refused: left without saving
         },
         [](const fs::path&) { mail::runResolutions(); }},
        {"the postal forms", {"ROSES.VPC", "ROSES.BVP"},
         withRoses({{"ROSES.RES", resolutions},
                    {"ROSES.VPC", "F;2;BERTIN MARIE;10/03/2027;CC-\r\n"},
                    {"ROSES.BVP", "older still\r\n"}}),
         openRoses,
         [](scripted::Session& s) {
             // ROSES.RES is laid for this screen to read but is not among the names planted at, so
             // the refusals come from the two files of the forms.
             answerMailBoxes(s, ui::slots::POSTAL_FORMS_LIST.first);
             s.click(150, 156).click(240, 120).type("11/03/2027").enter();   // ARNAUD's form, received on the 11th
             s.click(456, 182).click(520, 418);                              // Pour, "Valider"
             s.click(390, 418).click(535, 411);                              // when refused: "Annuler", then out
         },
         [](const fs::path&) { mail::runPostalForms(); }},
        {"the general settings", {"TALMEDOR.DFT"}, {{"TALMEDOR.DFT", "\r\n66\r\n0\r\n0\r\n"}},
         [](const fs::path&) {
             // No co-ownership is open here and no ROSES.FIC is laid: the folder starts with
             // TALMEDOR.DFT alone.
             data::resetToNoCoownership();
             data::ruleSet = data::RuleSet::CurrentLaw;
         },
         enter, [](const fs::path&) { shell::chooseRuleSet(); }},
        {"the printer file", {"LPT1.PRN"}, withRoses({{"ROSES.P_V", minutes + "PREMIER POINT\r\n"}, {"LPT1.PRN", "earlier\r\n"}}),
         [](const fs::path&) {
             data::resetToNoCoownership();
             ui::currentFileName = "ROSES";
         },
         [](scripted::Session& s) {
             s.click(380, 208).type("ROSES").enter();
             // Waits for the printer's problem box, recognised by its default button and label,
             // before choosing to stop. In the run without a plant the box does not come, and
             // printing ends with these steps unused.
             s.until([] {
                 return ui::defaultButton == ui::slots::PRINTER_PROBLEM.first &&
                        ui::widget(ui::defaultButton).label.view() == "Reprendre";
             });
             s.click(260, 290);   // "Terminer"
         },
         [](const fs::path&) { printing::printMinutes(); }},
    };
}

// Runs each entry of writers() through its screen. The program keeps its state in globals and
// prepare changes them in the parent, so SetUp sets known values and TearDown restores or clears
// them for the tests that follow.
class EveryWriter : public Hostile, public ::testing::WithParamInterface<int> {
protected:
    ShortText<79> savedDirectory;
    ShortText<9> savedName;
    fs::path oldCwd;
    void SetUp() override {
        // First, because it creates dir, which the work directory below is made from.
        Hostile::SetUp();
        savedDirectory = ui::workDirectory;
        savedName = ui::currentFileName;
        ui::workDirectory = dir.string() + "/";
        oldCwd = fs::current_path();
        data::printerSettings = data::PrinterSettings{};
        data::ruleSet = data::RuleSet::ProgramRules;
        ::unsetenv("TALMEDOR_PRINTER");
        ::setenv("TALMEDOR_PDF", "0", 1);
        // The port reports ready, so a printer problem in these tests comes from opening the file
        // and not from the printer's state.
        printerport::setStatus(printerport::READY);
        // The clock stands at 7 June 2024, 18:30. Files from later runs are compared byte for byte
        // with those of a first good run, so a date or time written into them must not move.
        sysclock::setVirtual(true);
        sysclock::setVirtualTime(2024, 6, 7, 18, 30);
    }
    void TearDown() override {
        fs::current_path(oldCwd);
        ::unsetenv("TALMEDOR_PDF");
        printerport::clearStatus();
        sysclock::setVirtual(false);
        ui::workDirectory = savedDirectory;
        ui::currentFileName = savedName;
        data::ruleSet = data::RuleSet::ProgramRules;
        data::resetToNoCoownership();
        data::forgetSideLines();
        meeting::clearAttendance();
        texts::clearEditorText();
        votingtest::resetVote();
        // Last, since it may remove dir, which the current folder and the work directory must no
        // longer depend on.
        Hostile::TearDown();
    }
    // Starts both folders afresh, removing plants and results of the previous case. The new files
    // belong to the parent's user again, and run() gives them to nobody when needed.
    void lay(const Folder& files) {
        for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
        for (const auto& [name, bytes] : files) writeWholeFile(dir / name, bytes);
        layOutside();
    }
    // The screen, in a child (as nobody or root): 1 when a box was shown, 0 when none.
    int play(const Writer& w, bool asNobody) {
        // Drops a lock the parent may still hold from the previous case's prepare.
        filelock::release();
        // Prepared before the child is made, which starts with a copy of this state. What the
        // screen changes in memory is lost with the child, so the next case does not inherit it.
        w.prepare(dir);
        const std::string log = (dir / "text.log").string();
        return run(asNobody, [&] {
            if (::chdir(dir.c_str()) != 0) return 98;
            gfx::setTextLogPath(log.c_str());
            {
                // The session has a block of its own, so it is gone before the log is detached and
                // read. Its answers to DOS errors and its steps are in place before the screen
                // starts, as the screen takes its input from them.
                scripted::Session s;
                s.answerEveryDosError();
                w.steps(s);
                w.run(dir);
            }
            // Detached before reading, so that the log is no longer being written when its
            // contents are searched.
            gfx::setTextLogPath(nullptr);
            const std::string shown = readWholeFile(log);
            // The condition groups as (first found or second found) ? 1 : 0, so either box counts.
            return shown.find(DOS_BOX_LINE) != std::string::npos || shown.find(PROBLEM_LINE) != std::string::npos ? 1 : 0;
        });
    }
};

TEST_P(EveryWriter, RefusesWhatIsPlantedAtEachOfItsNamesAndTellsIt) {
    const Writer w = writers()[static_cast<std::size_t>(GetParam())];
    SCOPED_TRACE(w.what);
    // A first run with nothing planted shows that the script works and that no box appears by
    // itself. Its results become the accepted new version of each file, and as describe() leaves
    // out the owner they serve for the runs as nobody too.
    lay(w.before);
    ASSERT_EQ(play(w, false), 0) << "the write itself goes well";
    const Folder written = folderOf(dir);
    Folder before;
    // Laid again because the good run has changed the files. This snapshot is the accepted old
    // version.
    lay(w.before);
    before = folderOf(dir);
    for (const bool asNobody : {false, true}) {
        for (const std::string& name : w.names) {
            for (const PlantKind& k : PLANTS) {
                // These two kinds are covered by the test of the file services above. Five remain,
                // so the co-ownership file with its three names takes 3 x 5 x 2 = 30 runs here.
                if (k.plant == Plant::LinkToNothing || k.plant == Plant::LinkToFolderOutside) continue;
                SCOPED_TRACE(std::string(k.what) + " at " + name + ", " + user(asNobody));
                lay(w.before);
                // The older file laid at this name has to go first, or the plant could not be
                // created.
                fs::remove_all(dir / name);
                plantAt(dir / name, k.plant, outside);
                const std::string planted = describe(dir / name);
                const int boxes = play(w, asNobody);
                ASSERT_GE(boxes, 0) << "ended by signal " << -boxes;
                // Expected for a plant at a backup's name as well, where the file itself may still
                // be saved: the user is told that something was refused.
                EXPECT_EQ(boxes, 1) << "the box is shown";
                EXPECT_EQ(describe(dir / name), planted);
                EXPECT_EQ(readWholeFile(outside / "PRECIOUS.TXT"), PRECIOUS);
                EXPECT_EQ(std::distance(fs::directory_iterator(outside), {}), 1);
                const Folder now = folderOf(dir);
                for (const auto& [file, described] : now) {
                    // The plant itself was compared just above.
                    if (file == name) continue;
                    const auto was = before.find(file);
                    const auto good = written.find(file);
                    // Either version will do, a mixture or a cut-off file will not. With a link at
                    // ROSES.BAK, for instance, ROSES.FIC may hold the new bytes; with a refusal
                    // before the replacement it holds the old ones.
                    EXPECT_TRUE((was != before.end() && was->second == described) ||
                                (good != written.end() && good->second == described))
                        << file << " is neither the old nor the new one";
                    EXPECT_FALSE(file.ends_with(".$$$")) << file << " left behind";
                }
            }
        }
    }
}

// Range leaves out its upper end, so the indexes run from 0 to the size less one.
INSTANTIATE_TEST_SUITE_P(Screens, EveryWriter, ::testing::Range(0, static_cast<int>(writers().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                             std::string name = writers()[static_cast<std::size_t>(info.param)].what;
                             // GoogleTest takes only letters, digits and underscores in these
                             // names, and they must differ. "the attendance sheet's export"
                             // becomes "the_attendance_sheet_s_export", so two entries must not
                             // differ in punctuation alone.
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
