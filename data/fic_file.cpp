// The co-ownership file on disk: the global store and side lines read from
// it and written to it through the codec.
#include "data/fic_file.hpp"

#include "data/store.hpp"
#include "platform/dos_files.hpp"
#include "platform/file_lock.hpp"

namespace data {

namespace {

// What the last read found beside the store, kept for the next save.
FicSideLines sideLines;

}  // namespace

// The side file only serves the mail-merge: a side file that cannot be
// written must not cost the user the file just read, but the mail-merge
// would lack its columns, so the code stays pending for the screen to tell.
void writeSideFile(const std::string& sidePath) {
    if (sidePath.empty()) return;
    // A co-ownership read while another program holds it: that program's
    // side file serves, and nothing of the family is written.
    if (filelock::refusesWrite(dosfs::hostPath(sidePath))) return;
    const std::string bytes = formatSideFile(sideLines);
    // The same file read again leaves its side file as it was: nothing to
    // write, which spares a stick or a share a write at every load.
    if (fileHolds(sidePath, bytes)) return;
    dosfs::SafeWriter writer;
    if (writer.begin(sidePath, false)) {
        writer.file().write(bytes);
        writer.commit("");
    }
}

ReadOutcome readFic(const std::string& ficPath, const std::string& sidePath) {
    std::string bytes;
    FicParseResult result{ReadOutcome::IoError, 0};
    if (dosfs::readWholeFile(ficPath, bytes)) result = parseFic(bytes, store, sideLines);
    if (result.outcome != ReadOutcome::Ok) {
        // Part of a file is not a file: nothing of it stays to be saved or opened.
        if (result.errorCode != 0) dosfs::setError(result.errorCode);
        resetToNoCoownership();
        forgetSideLines();
        return result.outcome;
    }
    writeSideFile(sidePath);
    return ReadOutcome::Ok;
}

bool writeFic(const std::string& ficPath, const std::string& backupPath) {
    return writeFileSafely(ficPath, backupPath, formatFic(store, sideLines));
}

bool fileHolds(std::string_view path, std::string_view bytes) {
    if (!dosfs::exists(path)) return false;
    std::string there;
    bool cut = false;
    if (!dosfs::readWholeFile(path, there, bytes.size(), cut)) {
        dosfs::ioResult();   // unreadable: the caller writes it anew
        return false;
    }
    return !cut && there == bytes;
}

bool writeFileSafely(std::string_view path, std::string_view backupPath, std::string_view bytes) {
    dosfs::SafeWriter writer;
    if (!writer.begin(path)) return false;
    writer.file().write(bytes);
    return writer.commit(backupPath);
}

SideLines sideLinesFor(std::string_view coownerName) {
    const ShortText<38> wanted(coownerName);
    for (int i = 1; i <= sideLines.count; ++i) {
        const FicSideEntry& entry = sideLines.entries[static_cast<std::size_t>(i)];
        if (entry.name == wanted) return SideLines{entry.identifier.str(), entry.secondLine.str()};
    }
    return {};
}

void forgetSideLines() {
    sideLines.count = 0;
    sideLines.headerLine = FIC_HEADER_TEXT;
}

const FicSideLines& currentSideLines() { return sideLines; }

void replaceCoownership(const CoownershipStore& made, const FicSideLines& side) {
    store = made;
    store.meetingOpened = false;
    resetFileIdentityToUnnamed();
    sideLines = side;
    sideLines.headerLine = FIC_HEADER_TEXT;
}

}  // namespace data
