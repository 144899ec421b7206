#include "engine/backend/common/file_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

std::string errnoText(const std::string& what, const std::string& path) {
    return what + " '" + path + "': " + std::strerror(errno);
}

// Creates every missing folder of `path` with mode 0700.
bool makeFolders(const std::string& path, std::string& error) {
    for (std::size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos != path.size() && path[pos] != '/') continue;
        const std::string part = path.substr(0, pos);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            error = errnoText("cannot create folder", part);
            return false;
        }
    }
    return true;
}

bool writeAll(int fd, const std::string& bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

FileStore::FileStore(std::string fileName, std::string folder)
    : folder_(folder.empty() ? defaultFolder() : std::move(folder)),
      fileName_(std::move(fileName)),
      path_(folder_ + "/" + fileName_) {}

std::string FileStore::defaultFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') return std::string(xdg) + "/velantra";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/velantra";
}

bool FileStore::read(std::string& bytes, std::string& error) const {
    bytes.clear();
    error.clear();
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) error = errnoText("cannot open settings", path_);
        return false;
    }
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = errnoText("cannot read settings", path_);
            ::close(fd);
            bytes.clear();
            return false;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

// Each write has a temporary file of its own, "<name>.tmp.<pid>.XXXXXX": two copies of the game
// flushing at once never write into the same file, and mkostemp creates it with O_EXCL, which
// refuses any name that already exists, a planted link included, so nothing is ever followed.
std::string FileStore::tempPattern() const {
    return path_ + ".tmp." + std::to_string(::getpid()) + ".XXXXXX";
}

// A writer killed between creating its temporary file and the rename leaves the file behind;
// the next write removes those whose process no longer runs.
void FileStore::removeAbandonedTemps() const {
    const std::string prefix = fileName_ + ".tmp.";
    DIR* dir = ::opendir(folder_.c_str());
    if (!dir) return;
    const pid_t self = ::getpid();
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        char* end = nullptr;
        const long pid = std::strtol(name.c_str() + prefix.size(), &end, 10);
        if (pid <= 0 || !end || *end != '.' || pid == self) continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        ::unlinkat(::dirfd(dir), name.c_str(), 0);
    }
    ::closedir(dir);
}

bool FileStore::write(const std::string& bytes, std::string& error) const {
    error.clear();
    if (!makeFolders(folder_, error)) return false;
    std::string temp = tempPattern();
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);  // O_CREAT | O_EXCL, mode 0600
    if (fd < 0) {
        error = errnoText("cannot create a temporary file in", folder_);
        return false;
    }
    if (!writeAll(fd, bytes) || fsync(fd) != 0) {
        error = errnoText("cannot write", temp);
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    ::close(fd);
    if (std::rename(temp.c_str(), path_.c_str()) != 0) {
        error = errnoText("cannot replace", path_);
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable.
    const int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        ::close(dir);
    }
    removeAbandonedTemps();
    return true;
}

}  // namespace engine
