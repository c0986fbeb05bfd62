// "Procès-verbal" and "Détails des votes": one routine for both files.
#include "printing/text_printout.hpp"

#include <string>

#include "data/store.hpp"
#include "desk/coownership_file.hpp"
#include "platform/cp437.hpp"
#include "platform/dos_files.hpp"
#include "printing/document_files.hpp"
#include "printing/document_text.hpp"
#include "printing/printer_output.hpp"
#include "printing/printing.hpp"
#include "ui/dialog.hpp"
#include "ui/file_boxes.hpp"
#include "ui/file_selector.hpp"
#include "ui/widgets.hpp"

namespace printing {

std::uint8_t printedLineCount = 0;

namespace {

constexpr int PAGE_BREAK_MARGIN = 5;

std::string fileToPrint(std::string_view extension) {
    return std::string("Chargez le fichier  *.") + std::string(extension) + std::string(" à imprimer"_cp);
}

void showTextPrintNote(const std::string& fileName) {
    const ui::DialogText lines[] = {
        {"L'impression du", 230}, {"procés-verbal"_cp, 250}, {"est en cours !", 270}, {fileName, 290}};
    ui::drawDialog({.width = 155, .height = 138, .title = "Patientez ", .saveBeneath = false, .texts = lines});
}

// The minutes or the vote details of the co-ownership in memory; with none,
// of the file chosen (named after its co-ownership's file).
PrintJob printoutJob(std::string_view extension) {
    PrintJob job = jobOf(extension == "SCR" ? DocumentKind::VoteDetails : DocumentKind::Minutes);
    if (data::store.lotCount == 0) {
        job.fileName = ui::currentFileName.str();
        job.coownership = job.fileName + "." + std::string(extension);
    }
    return job;
}

void printTextFile(std::string_view extension) {
    const std::string mask = "*." + std::string(extension);
    ui::openDialog(592, 380, fileToPrint(extension), ui::Beneath::Redrawn);
    {
        const ui::CurrentNameKept kept;   // what is chosen here names no file of the meeting
        if (const auto path = ui::chooseExistingFile(mask, "." + std::string(extension))) {
            showTextPrintNote(ui::currentFileName.str() + "." + std::string(extension));
            // Read first: a file that cannot be read prints nothing, not a job without its text.
            const std::string text = readTextFileBytes(*path);
            if (!dosfs::errorPending() && startPrintJob(printoutJob(extension))) {
                writeTextPrintout(text);
                finishPrintJob();
            }
        }
    }
    ui::checkIoResult();
    desk::drawDesktop();
}

}  // namespace

std::vector<std::string_view> wrapForPrinting(std::string_view line) {
    std::vector<std::string_view> pieces;
    while (line.size() > static_cast<std::size_t>(PAGE_WIDTH)) {
        // A blank just past the width ends a full line as well as one inside it.
        const std::size_t blank = line.substr(0, PAGE_WIDTH + 1).rfind(' ');
        if (blank == std::string_view::npos) {
            pieces.push_back(line.substr(0, PAGE_WIDTH));
            line.remove_prefix(PAGE_WIDTH);
        } else {
            pieces.push_back(line.substr(0, blank));
            line.remove_prefix(blank + 1);
        }
    }
    pieces.push_back(line);
    return pieces;
}

void writeTextPrintout(std::string_view file) {
    const std::string_view bytes = beforeFileEnd(file);
    std::size_t pos = 0;
    while (pos < bytes.size() && !jobStopped()) {
        for (std::string_view piece : wrapForPrinting(nextLine(bytes, pos))) {
            printTypedLine(piece);
            printedLineCount = static_cast<std::uint8_t>(fitLines(printedLineCount, PAGE_BREAK_MARGIN) + 1);
        }
    }
}

void printMinutes() {
    printedLineCount = 0;
    printTextFile("P_V");
}

void printVoteDetails() {
    printedLineCount = 0;
    printTextFile("SCR");
}

}  // namespace printing
