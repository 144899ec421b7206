#pragma once
// A folder named on a tool's command line to write its files into, checked before any work:
// a mistyped name costs one line and status 2, not a run that fails at its first file.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace out_folder {

// What keeps files from being written into `folder`, or "" when nothing does.
inline std::string Problem(const std::string& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0)
        return errno == ENOENT ? "there is no folder '" + folder + "'"
                               : "cannot use the folder '" + folder + "': " + std::strerror(errno);
    if (!S_ISDIR(st.st_mode)) return "'" + folder + "' is not a folder";
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return "cannot write into the folder '" + folder + "': " + std::strerror(errno);
    return "";
}

// The same for the folder a file is to be written in; a folder at the file's own name is
// refused too.
inline std::string FileProblem(const std::string& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return "'" + file + "' is a folder, not a file";
    const std::size_t slash = file.rfind('/');
    return Problem(slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash));
}

}  // namespace out_folder
