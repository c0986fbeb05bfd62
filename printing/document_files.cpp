/*
 * Reads a text file line by line into memory, and writes an export by way of
 * data::writeFileSafely().
 */
#include "printing/document_files.hpp"

#include "data/fic_file.hpp"
#include "platform/dos_files.hpp"

namespace printing {

std::string readTextFileBytes(const std::string& path) {
    dosfs::TextFile file;
    std::string bytes;
    if (!file.openRead(path)) return bytes;
    while (!file.endOfFile()) {
        // npos sets no length limit; the last line gains a CR LF too.
        bytes += file.readLine(std::string::npos);
        bytes += "\r\n";
    }
    file.close();
    return bytes;
}

bool writeDocumentFile(const std::string& path, std::string_view bytes) {
    return data::writeFileSafely(path, "", [bytes](dosfs::TextFile& f) { f.write(bytes); });
}

}  // namespace printing
