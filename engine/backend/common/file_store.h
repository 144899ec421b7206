#pragma once
// The store file of the desktop backends: one file in the user's data folder,
// $XDG_DATA_HOME/velantra (else ~/.local/share/velantra), mode 0600, replaced
// atomically (temporary file, fsync, rename, fsync of the folder) so that a kill
// at any moment leaves the old or the new content. Every write has a temporary
// file of its own, created exclusively, so two copies of the game flushing at
// once each leave a whole file: the last one to finish wins.
//
// Only a regular file of at most kMaxBytes is read: anything else put at its
// name (a folder, a named pipe, a link to a device, a huge file) is refused
// with one line, and the store then leaves it as it is. Where no data folder
// can be found (HOME and XDG_DATA_HOME unset or relative, and no home in the
// password database) the bytes are kept in memory for the run, never written
// into the current folder.
#include <string>

namespace engine {

class FileStore {
  public:
    // `fileName` lives in the data folder; an empty `folder` means the default.
    explicit FileStore(std::string fileName = "settings", std::string folder = "");

    // The settings of a long match history are a few kilobytes: 4 MiB is far above any.
    static constexpr long kMaxBytes = 4L << 20;

    // The data folder, or "" when there is none to be found.
    static std::string defaultFolder();
    const std::string& path() const { return path_; }
    // Why the bytes are kept in memory only, for the one line the backend shows; "" normally.
    const std::string& folderProblem() const { return folderProblem_; }

    bool read(std::string& bytes, std::string& error) const;
    bool write(const std::string& bytes, std::string& error) const;

  private:
    std::string tempPattern() const;
    void removeAbandonedTemps() const;

    std::string folder_;
    std::string fileName_;
    std::string path_;
    std::string folderProblem_;
    // The stored bytes when there is no folder.
    mutable std::string memory_;
    mutable bool memoryWritten_ = false;
};

}  // namespace engine
