#include "engine/backend/common/file_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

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

// A folder named relative to wherever the program happens to be started is no home for the
// settings: the XDG rules ignore a relative XDG_DATA_HOME, and a relative HOME is as unusable.
bool absolute(const char* path) {
    return path && path[0] == '/';
}

// The user's home as the password database knows it, for a session started without HOME.
std::string passwordHome() {
    const long hint = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(hint > 0 ? static_cast<std::size_t>(hint) : 16384);
    for (;;) {
        passwd entry{};
        passwd* found = nullptr;
        const int e = getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found);
        if (e == ERANGE && buffer.size() < (1u << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (e != 0 || !found || !absolute(found->pw_dir)) return "";
        return found->pw_dir;
    }
}

}  // namespace

FileStore::FileStore(std::string fileName, std::string folder)
    : folder_(folder.empty() ? defaultFolder() : std::move(folder)),
      fileName_(std::move(fileName)),
      path_(folder_.empty() ? "" : folder_ + "/" + fileName_) {
    if (folder_.empty())
        folderProblem_ =
            "no home folder to keep them in (HOME and XDG_DATA_HOME are unset or not absolute "
            "paths, and the password database has none for this user); they are kept for this "
            "run only";
}

std::string FileStore::defaultFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (absolute(xdg)) return std::string(xdg) + "/velantra";
    const char* home = std::getenv("HOME");
    const std::string base = absolute(home) ? std::string(home) : passwordHome();
    return base.empty() ? "" : base + "/.local/share/velantra";
}

namespace {

// What stands at the settings' name when it is not a file.
const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

std::string tooLarge(const std::string& path) {
    return "'" + path + "' is larger than a settings file can be (" +
           std::to_string(FileStore::kMaxBytes) + " bytes)";
}

}  // namespace

// Only a regular file of a sane size is read. The open does not wait (a named pipe put in its
// place would block it until some writer came, and the game with it), and the checks are made
// on the descriptor opened, so the file cannot be swapped between a check and the read. A link
// to /dev/zero never ends: no more than the limit is ever read.
bool FileStore::read(std::string& bytes, std::string& error) const {
    bytes.clear();
    error.clear();
    if (folder_.empty()) {
        bytes = memory_;
        return memoryWritten_;
    }
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno != ENOENT) error = errnoText("cannot open settings", path_);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = errnoText("cannot read settings", path_);
        ::close(fd);
        return false;
    }
    if (!S_ISREG(st.st_mode) || st.st_size > kMaxBytes) {
        error = S_ISREG(st.st_mode)
                    ? tooLarge(path_)
                    : "'" + path_ + "' is " + kindOf(st.st_mode) + ", not a settings file";
        ::close(fd);
        return false;
    }
    // A regular file: reads may wait for the disk as usual.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = errnoText("cannot read settings", path_);
            break;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
        // It grew while being read.
        if (bytes.size() > static_cast<std::size_t>(kMaxBytes)) {
            error = tooLarge(path_);
            break;
        }
    }
    ::close(fd);
    if (error.empty()) return true;
    bytes.clear();
    return false;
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
    if (folder_.empty()) {
        memory_ = bytes;
        memoryWritten_ = true;
        return true;
    }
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
