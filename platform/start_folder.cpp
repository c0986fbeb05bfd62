/*
 * Finds the folders the program works with and fills a new one from another. The user's folder is
 * derived from the home folder, and the samples' folder from where the running executable lies.
 * Copying goes file by file through the dosfs layer, whose pending error code is taken after each
 * step so that only the first failure is handed on to the caller.
 */
#include "platform/start_folder.hpp"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos_files.hpp"

namespace startfolder {

namespace {

// stat follows symbolic links, so a link to a folder counts as one.
bool isFolder(const std::string& path) {
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// HOME wins, then the user's entry in the password database, and the root folder when neither
// names one.
std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') return home;
    const passwd* pw = getpwuid(getuid());
    return pw != nullptr && pw->pw_dir != nullptr && *pw->pw_dir != '\0' ? pw->pw_dir : "/";
}

// The folder of the running program, without its last separator.
std::string programFolder() {
    // readlink adds no terminating zero, so the text is built from the count it returns.
    std::array<char, 4096> path{};
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (n <= 0) return {};
    const std::string exe(path.data(), static_cast<std::size_t>(n));
    const std::size_t slash = exe.rfind('/');
    return slash == std::string::npos ? std::string() : exe.substr(0, slash);
}

// Anything at the name, even what cannot be read, is the user's.
bool nameTaken(const std::string& name) {
    std::uint32_t size = 0, time = 0;
    const bool taken = dosfs::exists(name) || dosfs::isDirectory(name) || dosfs::sizeAndTime(name, size, time);
    dosfs::ioResult();   // a look that found nothing is no error
    return taken;
}

// True means that the name now exists, whether by this copy or because another program made it
// first (EEXIST).
bool copyAsNew(const std::string& from, const std::string& name) {
    std::string bytes;
    if (!dosfs::readWholeFile(from, bytes)) return false;
    dosfs::SafeWriter writer;
    if (!writer.begin(name)) return false;
    writer.file().write(bytes);
    if (writer.commitAsNew()) return true;
    if (writer.lastErrno() == EEXIST) {
        dosfs::ioResult();   // made meanwhile: the user's own, kept
        return true;
    }
    return false;
}

}  // namespace

std::string documentsFolder() {
    std::string home = homeFolder();
    // "/home/ana/" and "/home/ana" both give "/home/ana/TALMEDOR"; a home of "/" gives
    // "/TALMEDOR", not a double slash.
    if (home.size() > 1 && home.back() == '/') home.pop_back();
    return (home == "/" ? "" : home) + "/TALMEDOR";
}

bool makeFolder(std::string_view dir, std::string& error) {
    const std::string path(dir);
    if (isFolder(path)) return true;
    // The second look accepts a folder that another program made between the first look and mkdir.
    if (mkdir(path.c_str(), 0755) == 0 || isFolder(path)) return true;
    error = std::strerror(errno);
    return false;
}

bool enter(std::string_view dir, std::string& error) {
    const std::string path(dir);
    if (chdir(path.c_str()) == 0) return true;
    error = std::strerror(errno);
    return false;
}

std::string dataFolder() {
    const std::string folder = programFolder();
    if (folder.empty()) return {};
    // The installed layout is tried first: a program in /opt/t/bin finds
    // /opt/t/bin/../share/talmedor, which is /opt/t/share/talmedor.
    for (const char* relative : {"/../share/talmedor", "/share/talmedor"})
        if (isFolder(folder + relative)) return folder + relative;
    return {};
}

bool copyMissingFiles(std::string_view fromDir, std::string_view toDir) {
    // An empty folder name stays empty, so its files are still sought in the working folder;
    // adding a slash would point to the root.
    auto withSeparator = [](std::string_view d) {
        std::string dir(d);
        if (!dir.empty() && dir.back() != '/') dir += '/';
        return dir;
    };
    const std::string from = withSeparator(fromDir), to = withSeparator(toDir);
    const std::vector<dosfs::DirEntry> files = dosfs::listFiles(from, "*.*");
    int firstError = dosfs::ioResult();
    for (const dosfs::DirEntry& f : files) {
        if (nameTaken(to + f.name)) continue;
        // Only the first failure is kept: codes 5 and then 3 are reported as 5. The call below
        // takes any code still pending, so the next file starts without it.
        if (!copyAsNew(from + f.name, to + f.name) && firstError == 0) firstError = dosfs::ioResult();
        dosfs::ioResult();
    }
    // Puts the code back as pending, since the calls above have already taken it.
    if (firstError != 0) dosfs::setError(firstError);
    return firstError == 0;
}

}  // namespace startfolder
