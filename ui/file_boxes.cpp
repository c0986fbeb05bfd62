// The DOS error box, the "Patientez" notes and the file operations that
// report through them.
#include "ui/file_boxes.hpp"

#include <string>

#include "platform/cp437.hpp"
#include "platform/dos_files.hpp"
#include "ui/boxes.hpp"
#include "ui/dialog.hpp"
#include "ui/slots.hpp"
#include "platform/number_text.hpp"

namespace ui {

void checkIoResult() {
    const int code = dosfs::ioResult();
    if (code != 0) showDosError(code);
}

void showDosError(int code) {
    const std::string number = "No " + numtext::rightAligned(code, 3);
    showNotice(222, 120, "ERREUR !", {{"Attention Erreur DOS", 230}, {number, 250}}, "VU", 50, 282,
               slots::DOS_ERROR.first);
}

namespace {

void showPatienceNote(std::string_view action, std::string_view fileName) {
    const DialogText lines[] = {{action, 240}, {fileName, 260}};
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
    if (fileExists(path)) dosfs::removeFile(path);
    checkIoResult();
}

void renameFile(std::string_view from, std::string_view to) {
    dosfs::renameFile(from, to);
    checkIoResult();
}

FileSizeAndTime readFileSizeAndTime(std::string_view path) {
    if (dosfs::errorPending()) return {};
    std::uint32_t size = 0, time = 0;
    if (!dosfs::sizeAndTime(path, size, time)) {
        dosfs::ioResult();   // a file that cannot be opened simply has no size
        return {};
    }
    checkIoResult();
    return {size > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<std::int32_t>(size), time};
}

}  // namespace ui
