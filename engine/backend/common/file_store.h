#pragma once
// The store file of the desktop backends: one file in the user's data folder,
// $XDG_DATA_HOME/velantra (else ~/.local/share/velantra), mode 0600, replaced
// atomically (temporary file, fsync, rename, fsync of the folder) so that a kill
// at any moment leaves the old or the new content. Every write has a temporary
// file of its own, created exclusively, so two copies of the game flushing at
// once each leave a whole file: the last one to finish wins.
#include <string>

namespace engine {

class FileStore {
  public:
    // `fileName` lives in the data folder; an empty `folder` means the default.
    explicit FileStore(std::string fileName = "settings", std::string folder = "");

    static std::string defaultFolder();
    const std::string& path() const { return path_; }

    bool read(std::string& bytes, std::string& error) const;
    bool write(const std::string& bytes, std::string& error) const;

  private:
    std::string tempPattern() const;
    void removeAbandonedTemps() const;

    std::string folder_;
    std::string fileName_;
    std::string path_;
};

}  // namespace engine
