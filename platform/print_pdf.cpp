// Writing a PDF to its place.
#include "platform/print_pdf.hpp"

#include "platform/dos_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace printpdf {

int writeFileSafely(const std::string& path, std::string_view bytes, bool replace) {
    const std::size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string temp = (slash == std::string::npos ? std::string() : dir) + "." + name + "-XXXXXX";
    using dosfs::FileOperation;
    using dosfs::injectedFailure;
    const int fd = injectedFailure(FileOperation::Open) ? -1 : ::mkstemp(temp.data());
    if (fd < 0) return errno;
    auto failWith = [&](int err, bool open) {
        if (open) ::close(fd);
        ::unlink(temp.c_str());
        return err;
    };
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = injectedFailure(FileOperation::Write) ? -1 : ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return failWith(n < 0 ? errno : EIO, true);
        done += static_cast<std::size_t>(n);
    }
    // A PDF is read by other programs at once: it gets the permissions of any new file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(fd, 0666 & ~mask) != 0) return failWith(errno, true);
    if (injectedFailure(FileOperation::Sync) || ::fsync(fd) != 0) return failWith(errno, true);
    if (::close(fd) != 0 || injectedFailure(FileOperation::Close)) return failWith(errno, false);
    auto renamed = [](const std::string& from, const std::string& to) {
        return !injectedFailure(FileOperation::Rename) && ::rename(from.c_str(), to.c_str()) == 0;
    };
    if (replace) {
        if (!renamed(temp, path)) return failWith(errno, false);
    } else {
        // A hard link never replaces an existing name, whoever created it meanwhile;
        // where the file system has no links, a look just before the rename has to do.
        if (!injectedFailure(FileOperation::Link) && ::link(temp.c_str(), path.c_str()) == 0) {
            ::unlink(temp.c_str());
        } else {
            const int err = errno;
            if (err == EEXIST || (err != EPERM && err != ENOTSUP && err != EMLINK))
                return failWith(err, false);
            struct stat st;
            if (::lstat(path.c_str(), &st) == 0) return failWith(EEXIST, false);
            if (!renamed(temp, path)) return failWith(errno, false);
        }
    }
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return 0;
}

}  // namespace printpdf
