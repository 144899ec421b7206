/*
 * Builds a list of candidate folders from an optional given folder and the program's own location,
 * then picks the first that holds the marker files. An empty result means failure, with the reason
 * in `error`.
 */
#include "app/asset_folder.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// A folder holds the game's files when its main-menu picture and the font are
// there: an empty or half-copied folder is passed over.
bool holdsTheGame(const std::string& folder) {
    // With an error code, a missing or unreadable path answers false instead of throwing.
    std::error_code ec;
    return fs::is_regular_file(fs::path(folder) / "Background.png", ec) &&
           fs::is_regular_file(fs::path(folder) / "fonts" / "arial.ttf", ec);
}

}  // namespace

std::vector<std::string> assetFolderCandidates(const std::string& given,
                                               const std::string& programFolder) {
    if (!given.empty()) return {given};
    const fs::path here(programFolder.empty() ? "." : programFolder);
    // The `..` is folded as text, without following links: /opt/v/bin gives /opt/v/share/velantra.
    return {(here / "assets").lexically_normal().string(),
            (here / ".." / "share" / "velantra").lexically_normal().string()};
}

std::string findAssetFolder(const std::string& given, const std::string& programFolder,
                            std::string& error) {
    const std::vector<std::string> candidates = assetFolderCandidates(given, programFolder);
    for (const std::string& c : candidates)
        if (holdsTheGame(c)) return c;
    error = "no game files (Background.png, fonts/arial.ttf) in ";
    for (std::size_t i = 0; i < candidates.size(); ++i)
        error += (i ? " nor in " : "") + candidates[i];
    if (given.empty()) error += "; give the folder with --assets DIR";
    return {};
}

std::string programFolder(const char* argv0) {
    std::error_code ec;
    // The link names the real executable even when the program was started through PATH or a
    // symbolic link.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty()) return self.parent_path().string();
    if (!argv0 || !*argv0) return ".";
    // PATH is not searched here, so a bare `velantra` gives the current folder.
    const fs::path given = fs::absolute(argv0, ec);
    return ec ? std::string(".") : given.parent_path().string();
}
