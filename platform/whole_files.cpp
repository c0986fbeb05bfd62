// Whole-file reads and all-or-nothing appends.
#include "platform/whole_files.hpp"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos_files.hpp"

namespace dosfs {

bool readWholeFile(std::string_view path, std::string& bytes, std::size_t maxBytes, bool& cut) {
    bytes.clear();
    cut = false;
    TextFile probe;   // opening through the file services gives their error codes
    if (!probe.openRead(path)) return false;
    probe.close();
    const std::string host = hostPath(path);
    const int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        setError(errorFromErrno(errno, false));
        return false;
    }
    char chunk[16 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            setError(errorFromErrno(errno, false));
            ::close(fd);
            bytes.clear();
            return false;
        }
        if (n == 0) break;
        const std::size_t room = maxBytes - bytes.size();
        if (static_cast<std::size_t>(n) > room) {
            bytes.append(chunk, room);
            cut = true;
            break;
        }
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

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
