// The DOS error box, the "Patientez" notes and the file operations that
// report through them.
#include "ui/file_boxes.hpp"

#include <string>

#include "platform/cp437.hpp"
#include "platform/dos_files.hpp"
#include "ui/boxes.hpp"
#include "ui/dialog.hpp"
#include "ui/slots.hpp"
#include "ui/colours.hpp"
#include "platform/number_text.hpp"

namespace ui {

void checkIoResult() {
    // Reading the code also clears it, so it is read once and kept for both the test and the box.
    const int code = dosfs::ioResult();
    if (code != 0) showDosError(code);
}

void showDosError(int code) {
    if (code == dosfs::WRITE_PROTECTED) {
        showReadOnlyRefusal();
        return;
    }
    // The code is padded to three places: 5 gives "No   5".
    const std::string number = "No " + numtext::rightAligned(code, 3);
    showNotice(222, 120, "ERREUR !", {{"Attention Erreur DOS", 230}, {number, 250}}, "VU", 50, 282,
               slots::DOS_ERROR.first);
}

void showReadOnlyRefusal() {
    showNotice(260, 140, "Attention !",
               {{"Fichier en lecture seule :", 220}, {"aucune modification", 240}, {"ne sera enregistrée."_cp, 260}},
               "VU", 50, 297, slots::DOS_ERROR.first);
}

namespace {

// The name of a holder cut to what its line has room for.
std::string cut(std::string_view text, std::size_t room) { return std::string(text.substr(0, room)); }

}  // namespace

LockedFileAnswer askAboutLockedFile(const filelock::LockRecord& holder, bool stale, bool offerReadOnly) {
    // These codes travel through the buttons, defaultAnswer and escapeAnswer and come back from
    // runDialog; the returns below turn them into LockedFileAnswer.
    enum : int { CANCEL, READ_ONLY, TAKE_OVER };
    const std::string by = std::string("Fichier utilisé par "_cp) + cut(holder.user.view(), 16);
    const std::string on = "sur " + cut(holder.host.view(), 32);
    const std::string since = "depuis " + filelock::takenAt(holder);
    const int first = slots::LOCKED_FILE.first;
    // A lock that is not stale gets no button to take over: this branch answers ReadOnly or Cancel
    // and nothing else.
    if (!stale) {
        const DialogText lines[] = {{by, 215}, {on, 235}, {since, 255}};
        constexpr DialogButton BOTH[] = {{"Lecture seule", 255, 293, 110, READ_ONLY}, {"Annuler", 395, 293, 80, CANCEL}};
        constexpr DialogButton ONLY_CANCEL[] = {{"Annuler", 320, 293, 80, CANCEL}};
        // The two arrays differ in length, so both are turned into spans to give the conditional
        // one type. A span owns nothing; the arrays stay alive because runDialog runs within this
        // block.
        const std::span<const DialogButton> buttons = offerReadOnly ? std::span<const DialogButton>(BOTH)
                                                                    : std::span<const DialogButton>(ONLY_CANCEL);
        const int answer = runDialog({.width = 320, .height = 160, .title = "Attention !", .texts = lines,
                                      .buttons = buttons, .defaultAnswer = offerReadOnly ? READ_ONLY : CANCEL,
                                      .escapeAnswer = CANCEL, .firstSlot = first});
        return answer == READ_ONLY ? LockedFileAnswer::ReadOnly : LockedFileAnswer::Cancel;
    }
    // The extra line about the closed program makes this box 20 taller, and its text starts 10
    // higher than in the other branch.
    const DialogText lines[] = {
        {by, 205}, {on, 225}, {since, 245}, {"Ce programme semble fermé."_cp, 268, colour::EMPHASIS}};
    constexpr DialogButton ALL[] = {{"Reprendre", 220, 303, 90, TAKE_OVER},
                                    {"Lecture seule", 335, 303, 110, READ_ONLY},
                                    {"Annuler", 445, 303, 70, CANCEL}};
    constexpr DialogButton NO_READING[] = {{"Reprendre", 265, 303, 90, TAKE_OVER}, {"Annuler", 375, 303, 70, CANCEL}};
    const std::span<const DialogButton> buttons = offerReadOnly ? std::span<const DialogButton>(ALL)
                                                                : std::span<const DialogButton>(NO_READING);
    // Even on a stale lock the default is to read or to give up; taking over needs its own button.
    const int answer = runDialog({.width = 360, .height = 180, .title = "Attention !", .texts = lines,
                                  .buttons = buttons, .defaultAnswer = offerReadOnly ? READ_ONLY : CANCEL,
                                  .escapeAnswer = CANCEL, .firstSlot = first});
    if (answer == TAKE_OVER) return LockedFileAnswer::TakeOver;
    return answer == READ_ONLY ? LockedFileAnswer::ReadOnly : LockedFileAnswer::Cancel;
}

namespace {

void showPatienceNote(std::string_view action, std::string_view fileName) {
    const DialogText lines[] = {{action, 240}, {fileName, 260}};
    // No buttons and no saved background: the note asks nothing, and removing it is left to a
    // later redraw of the screen.
    drawDialog({.width = 175, .height = 108, .title = "Patientez ", .saveBeneath = false, .texts = lines});
}

}  // namespace

void showReadingNote(std::string_view fileName) { showPatienceNote("Lecture du fichier", fileName); }
void showWritingNote(std::string_view fileName) { showPatienceNote("Ecriture du fichier", fileName); }

void showNotThisCoownership() {
    showNotice(222, 140, "Attention !",
               {{"Le fichier que vous avez", 220},
                {"sélectionné ne correspond"_cp, 240},
                {"pas à cette copropriété !"_cp, 260}},
               "VU", 50, 297);
}

bool fileExists(std::string_view path) { return dosfs::exists(path); }

void deleteFileIfExists(std::string_view path) {
    // A missing file is skipped, so deleting something already gone raises no box.
    if (fileExists(path)) dosfs::removeFile(path);
    checkIoResult();
}

void renameFile(std::string_view from, std::string_view to) {
    dosfs::renameFile(from, to);
    checkIoResult();
}

FileSizeAndTime readFileSizeAndTime(std::string_view path) {
    // An error already pending is left for the next checkIoResult; going on could lose it, since
    // the failure branch below discards the code.
    if (dosfs::errorPending()) return {};
    std::uint32_t size = 0, time = 0;
    if (!dosfs::sizeAndTime(path, size, time)) {
        dosfs::ioResult();   // a file that cannot be opened simply has no size
        return {};
    }
    // Here sizeAndTime succeeded, so a code still pending is shown instead of dropped.
    checkIoResult();
    // The unsigned size is capped before the cast, which would turn large values negative:
    // 3,000,000,000 bytes come back as 2,147,483,647.
    return {size > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<std::int32_t>(size), time};
}

}  // namespace ui
