// All-or-nothing appends.
#include "platform/whole_files.hpp"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos_files.hpp"

namespace dosfs {

bool appendDurably(std::string_view path, std::string_view bytes) {
    if (errorPending()) return false;
    const std::string host = hostPath(path);
    struct stat before;
    const bool existed = ::stat(host.c_str(), &before) == 0;
    TextFile file;
    bool ok = file.openAppend(path);
    if (ok) {
        file.write(bytes);
        ok = file.flushAndSync();
        file.close();
        ok = ok && !errorPending();
    }
    if (ok) return true;
    // Nothing of a failed append may stay behind.
    if (existed) {
        if (::truncate(host.c_str(), before.st_size) == 0) {
            const int fd = ::open(host.c_str(), O_WRONLY | O_CLOEXEC);
            if (fd >= 0) {
                ::fsync(fd);
                ::close(fd);
            }
        }
    } else {
        ::unlink(host.c_str());
    }
    if (!errorPending()) setError(DISK_WRITE_ERROR);
    return false;
}

}  // namespace dosfs
