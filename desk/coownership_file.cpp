// The load and save screens of the co-ownership file.
#include "desk/coownership_file.hpp"

#include <cstdint>
#include <string>

#include "data/fic_file.hpp"
#include "data/settings.hpp"
#include "data/store.hpp"
#include "desk/settings_file.hpp"
#include "meeting/attendance_list.hpp"
#include "platform/cp437.hpp"
#include "platform/dos_files.hpp"
#include "platform/file_lock.hpp"
#include "ui/boxes.hpp"
#include "ui/desktop.hpp"
#include "ui/dialog.hpp"
#include "ui/file_boxes.hpp"
#include "ui/file_selector.hpp"
#include "ui/screen.hpp"
#include "ui/widgets.hpp"

namespace desk {

namespace {

using data::ReadOutcome;
using data::store;

bool lastLoadOk = false;

// The same file whatever the spelling: fill blanks, case, "." and "..".
std::string fileKey(const std::string& path) { return dosfs::hostPath(dosfs::expandPath(path)); }

void showFileTooLarge(ReadOutcome outcome) {
    std::string_view what = "Fichier trop grand !";
    std::string_view limit = "1500 lots";
    if (outcome == ReadOutcome::TooManyCoowners) limit = "700 copropriétaires"_cp;
    else if (outcome == ReadOutcome::TooManyAddresses) limit = "700 adresses";
    else if (outcome == ReadOutcome::TooManyCorrespondents) limit = "700 correspondants";
    else if (outcome == ReadOutcome::TotalsTooLarge) {
        // The largest figure the file's totals, votes and shares are kept in.
        what = "Totaux trop grands !";
        limit = "2147483647 tantièmes"_cp;
    }
    ui::showNotice(222, 140, "Attention !", {{what, 220}, {"Limite atteinte :", 240}, {limit, 260}}, "VU", 50, 297);
}

// Saving over a file that is not the one in memory: "Non" is the default, and Esc answers it too.
bool askReplaceExistingFile(std::string_view fileName) {
    enum { NO = 0, YES = 1 };
    const std::string first = std::string("Le fichier ") + std::string(fileName);
    const ui::DialogText lines[] = {{first, 220}, {"existe déja sur le disque."_cp, 240}, {"Faut il le remplacer ?", 260}};
    constexpr ui::DialogButton BUTTONS[] = {{"Non", 255, 296, 50, NO}, {"Oui", 380, 296, 50, YES}};
    return ui::runDialog({.width = 238, .height = 152, .title = "Attention !", .texts = lines, .buttons = BUTTONS,
                          .defaultAnswer = NO, .escapeAnswer = NO}) == YES;
}

void finishFileDialog() {
    ui::checkIoResult();
    drawDesktop();
}

// One program per co-ownership: the lock of the file chosen, or, when
// another program holds it, reading it without writing (a load) or giving
// up.  lock is what was taken (empty when the program holds it already or
// the folder takes no lock).
enum class Use : std::uint8_t { Write, ReadOnly, Cancelled };

Use claimCoownership(const std::string& ficPath, filelock::Lock& lock, bool offerReadOnly) {
    filelock::LockRecord holder;
    filelock::Claim claim = filelock::claim(ficPath, lock, holder);
    for (;;) {
        if (claim == filelock::Claim::Taken || claim == filelock::Claim::Unlockable) return Use::Write;
        const ui::LockedFileAnswer answer =
            ui::askAboutLockedFile(holder, claim == filelock::Claim::Stale, offerReadOnly);
        if (answer == ui::LockedFileAnswer::Cancel) return Use::Cancelled;
        if (answer == ui::LockedFileAnswer::ReadOnly) {
            lock = filelock::readOnly(ficPath);
            return Use::ReadOnly;
        }
        const filelock::LockRecord judged = holder;
        claim = filelock::takeOver(ficPath, judged, lock, holder);
    }
}

// The lock claimed becomes the program's; the one it held goes, unless it
// is the same co-ownership's.
void keepLock(const std::string& ficPath, filelock::Lock& lock) {
    if (lock.any() || !filelock::holds(ficPath)) {
        filelock::Lock previous = filelock::exchange(std::move(lock));
        filelock::drop(previous);
    }
}

void noteFileIdentity(const std::string& ficPath, const std::string& fileName) {
    const ui::FileSizeAndTime sizeAndTime = ui::readFileSizeAndTime(ficPath);
    store.currentFileSize = sizeAndTime.size;
    store.currentFileTime = sizeAndTime.dosTime;
    store.currentFileDisplayPath = dosfs::expandPath(ficPath);
    store.currentFileFullName = fileName;
    store.currentFileHostPath = fileKey(ficPath);
}

}  // namespace

bool lastLoadSucceeded() { return lastLoadOk; }

void loadCoownershipFile() {
    lastLoadOk = false;
    ui::openDialog(592, 380, "Chargez le fichier *.fic", ui::Beneath::Redrawn);
    const ShortText<79> previousDirectory = ui::workDirectory;
    const ShortText<9> previousName = ui::currentFileName;
    // Names tried on the way to leaving the selector must not stay the current ones.
    if (!ui::chooseExistingFile("*.FIC", ".FIC")) {
        ui::workDirectory = previousDirectory;
        ui::currentFileName = previousName;
        finishFileDialog();
        return;
    }

    const std::string base = ui::programFilePath("");
    const std::string ficPath = base + ".FIC";
    filelock::Lock lock;
    if (claimCoownership(ficPath, lock, true) == Use::Cancelled) {
        ui::workDirectory = previousDirectory;
        ui::currentFileName = previousName;
        finishFileDialog();
        return;
    }
    keepLock(ficPath, lock);

    meeting::clearAttendance();
    std::string fileName = ui::currentFileName.str() + ".FIC";
    ui::showReadingNote(fileName);
    ReadOutcome outcome = data::readFic(ficPath, base + ".TMP");
    if (outcome != ReadOutcome::Ok) filelock::release();   // no co-ownership in memory
    if (outcome == ReadOutcome::Ok) {
        ui::checkIoResult();   // a side file that could not be written; the file is read
        noteFileIdentity(ficPath, fileName);
        store.currentBasePath = base;
        const bool replaced = data::readPrinterSettings(base + ".DFT");
        ui::checkIoResult();
        if (replaced) showSettingsReplaced();
        lastLoadOk = true;
    } else if (outcome != ReadOutcome::IoError) {
        showFileTooLarge(outcome);
    }
    finishFileDialog();
}

void saveCoownershipFile() {
    ui::openDialog(592, 380, "Sauvegarde du fichier *.fic", ui::Beneath::Redrawn);
    const ShortText<79> previousDirectory = ui::workDirectory;
    const ShortText<9> previousName = ui::currentFileName;
    auto keepPreviousName = [&] {
        ui::workDirectory = previousDirectory;
        ui::currentFileName = previousName;
    };
    ui::runFileSelector("*.fic", ui::currentFileName.str() + ".FIC");
    if (!ui::fileChosen || ui::currentFileName.empty()) {
        keepPreviousName();
        finishFileDialog();
        return;
    }

    const std::string base = ui::programFilePath("");
    const std::string ficPath = base + ".FIC";
    const std::string fileName = ui::currentFileName.str() + ".FIC";
    if (ui::fileExists(ficPath) && fileKey(ficPath) != store.currentFileHostPath && !askReplaceExistingFile(fileName)) {
        keepPreviousName();
        finishFileDialog();
        return;
    }

    // The file to be written is ours, or is made so before it is written.
    if (filelock::heldReadOnly(ficPath)) {
        ui::showReadOnlyRefusal();
        keepPreviousName();
        finishFileDialog();
        return;
    }
    filelock::Lock lock;
    if (!filelock::holds(ficPath) && claimCoownership(ficPath, lock, false) == Use::Cancelled) {
        keepPreviousName();
        finishFileDialog();
        return;
    }
    filelock::Lock previous;
    const bool switching = !filelock::holds(ficPath);
    if (switching) previous = filelock::exchange(std::move(lock));

    ui::showWritingNote(fileName);
    if (!data::writeFic(ficPath, base + ".BAK")) {
        if (switching) {
            filelock::Lock taken = filelock::exchange(std::move(previous));
            filelock::drop(taken);
        }
        keepPreviousName();   // the store is still the file it was
        finishFileDialog();
        return;
    }
    filelock::drop(previous);   // the file in memory is now the one written
    ui::checkIoResult();   // a backup that could not be kept is told now; the file is saved
    noteFileIdentity(ficPath, fileName);
    store.currentBasePath = base;   // its meeting's minutes go beside it
    data::writePrinterSettings(base + ".DFT");
    ui::checkIoResult();
    finishFileDialog();
}

void drawDesktop() {
    ui::drawDesktop({store.coownershipName.view(), store.coownershipAddress.view(), store.coownershipPostalCode.view(),
                     store.coownershipCity.view()});
}

void reenterGraphics() {
    ui::reenterGraphics();
    drawDesktop();
}

}  // namespace desk
