#include "platform/start_folder.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace startfolder {

namespace {

bool isFolder(const std::string& path) {
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// One level only: a documents folder is made in a home that exists.
bool makeFolder(const std::string& path) { return mkdir(path.c_str(), 0755) == 0 || isFolder(path); }

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    return home != nullptr && *home != '\0' ? home : "/";
}

// user-dirs.dirs holds shell assignments: XDG_DOCUMENTS_DIR="$HOME/Documents".
std::string documentsFromUserDirs(const std::string& home) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string file = (config != nullptr && *config != '\0' ? std::string(config) : home + "/.config") +
                             "/user-dirs.dirs";
    std::ifstream in(file);
    std::string line;
    const std::string key = "XDG_DOCUMENTS_DIR=";
    while (std::getline(in, line)) {
        if (line.compare(0, key.size(), key) != 0) continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        if (value.compare(0, 5, "$HOME") == 0) value = home + value.substr(5);
        return value;
    }
    return {};
}

}  // namespace

std::string documentsFolder() {
    const std::string home = homeFolder();
    const std::string fromConfig = documentsFromUserDirs(home);
    // A folder named by the configuration (a relative one means nothing here).
    if (!fromConfig.empty() && fromConfig.front() == '/' && (isFolder(fromConfig) || makeFolder(fromConfig)))
        return fromConfig;
    const std::string documents = home + "/Documents";
    if (isFolder(documents) || makeFolder(documents)) return documents;
    return home;
}

bool enter(std::string_view dir, std::string& error) {
    const std::string path(dir);
    if (chdir(path.c_str()) == 0) return true;
    error = std::strerror(errno);
    return false;
}

}  // namespace startfolder
