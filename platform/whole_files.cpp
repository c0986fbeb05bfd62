// All-or-nothing appends.
#include "platform/whole_files.hpp"

#include <sys/stat.h>

#include "platform/dos_files.hpp"

namespace dosfs {

bool appendDurably(std::string_view path, std::string_view bytes) {
    if (errorPending()) return false;
    // The whole new file through the safe writer, so the file is at every
    // moment the old one or the old one with the whole addition.
    // Whatever is at the name must be read whole first: a file that cannot
    // be read is never replaced by the addition alone.
    std::string old;
    struct stat st;
    if (::lstat(hostPath(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode) && !readWholeFile(path, old)) return false;
    SafeWriter writer;
    if (!writer.begin(path)) return false;
    writer.file().write(old);
    writer.file().write(bytes);
    return writer.commit("");
}

}  // namespace dosfs
