/*
 * Turns file system failures into short phrases and loads whole files into memory. Both the path
 * check and the loader pass through the same two helpers, so a missing file or a folder is worded
 * alike in either. The text reader is a thin layer over the byte reader.
 */
#include "engine/backend/raster/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace raster {
namespace {

// ENOTDIR counts as missing too: in "a/b.png" it means that "a" is itself a file.
std::string openProblem(int error) {
    return error == ENOENT || error == ENOTDIR ? "no such file" : std::strerror(error);
}

std::string kindProblem(const struct stat& st) {
    if (S_ISREG(st.st_mode)) return "";
    return S_ISDIR(st.st_mode) ? "a folder, not a file" : "not an ordinary file";
}

}  // namespace

std::string fileProblem(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return openProblem(errno);
    if (std::string kind = kindProblem(st); !kind.empty()) return kind;
    if (::access(path.c_str(), R_OK) != 0) return std::strerror(errno);
    return "";
}

bool readWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& problem,
                   std::size_t maxBytes) {
    bytes.clear();
    // O_NONBLOCK: a fifo planted in place of a file must not hang the game before fstat sees it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        problem = openProblem(errno);
        return false;
    }
    // Asked of the open descriptor, not the path, so the kind and size belong to the very file
    // read below, even if the path is replaced meanwhile.
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        problem = std::strerror(errno);
        ::close(fd);
        return false;
    }
    problem = kindProblem(st);
    // A file of exactly maxBytes still passes.
    if (problem.empty() && static_cast<std::size_t>(st.st_size) > maxBytes) problem = "too large";
    if (!problem.empty()) {
        ::close(fd);
        return false;
    }
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    // One read may return fewer bytes than asked, so it goes on from `got`; bytes appended after
    // fstat are left out.
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            problem = std::string("read error: ") + std::strerror(errno);
            ::close(fd);
            bytes.clear();
            return false;
        }
        if (n == 0) break;  // shrunk while being read: what is there is decoded, or refused
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    ::close(fd);
    return true;
}

bool readWholeText(const std::string& path, std::string& text, std::string& problem,
                   std::size_t maxBytes) {
    std::vector<uint8_t> bytes;
    const bool read = readWholeFile(path, bytes, problem, maxBytes);
    // On failure `bytes` is empty, so the caller's old text is cleared as well.
    text.assign(bytes.begin(), bytes.end());
    return read;
}

}  // namespace raster
