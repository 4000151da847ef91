// Asset lookup and file access.
//
// Assets are addressed by relative paths ("ccb/Round1_960x640.ccbi", "wav/win.mp3"). They are
// looked up in the search paths, in order; the first folder that holds the file wins. The game
// adds its Resources/ folder at start-up. The writable directory is where per-user data lives.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/FileArrivals.h"

namespace engine {

class FileUtils {
  public:
    /// Replaces the asset search paths (folders, tried in order).
    void setSearchPaths(std::vector<std::string> folders);
    /// Adds one folder at the end of the search paths.
    void addSearchPath(std::string folder);
    const std::vector<std::string>& searchPaths() const { return searchPaths_; }

    /// The full path of an asset: the first search path that holds it, or the name itself when
    /// it is absolute or found nowhere (so a later open fails with that name in the message).
    std::string fullPathForFilename(const std::string& name) const;
    /// True when the asset exists in a search path (or as an absolute path).
    bool isFileExist(const std::string& name) const;

    /// The whole file as text, or nothing when it cannot be read. `name` is resolved first.
    std::optional<std::string> readText(const std::string& name) const;
    /// The whole file as bytes, or nothing when it cannot be read. `name` is resolved first.
    std::optional<std::vector<std::uint8_t>> readBinary(const std::string& name) const;
    /// The size of the file in bytes, or nothing when it cannot be found. Readers check it
    /// against their limits before reading a byte.
    std::optional<std::uintmax_t> fileSize(const std::string& name) const;

    /// The per-user writable directory, ending with '/'. Created on first use.
    std::string writablePath() const;
    /// Overrides the writable directory (tests, --save-dir).
    void setWritablePath(std::string folder);

    /// Installs what tells of files that come after the start (none: every file is here).
    void setArrivals(std::unique_ptr<FileArrivals> arrivals) { arrivals_ = std::move(arrivals); }
    /// The share, 0 to 1, of the files of the screen `screen` that are here (1 on a disk).
    float shareArrived(const std::string& screen) const {
        return arrivals_ ? arrivals_->shareArrived(screen) : 1.f;
    }
    /// Asks for the files of `screen` before the others still to come.
    void hurry(const std::string& screen) {
        if (arrivals_)
            arrivals_->hurry(screen);
    }
    /// True while the asset `name` is still on its way: its reader says nothing of it, as the
    /// screen that needs it waits for it.
    bool isOnItsWay(const std::string& name) const {
        return arrivals_ && arrivals_->isOnItsWay(name);
    }

  private:
    std::vector<std::string> searchPaths_;
    std::unique_ptr<FileArrivals> arrivals_;
    mutable std::string writablePath_;
};

/// Default per-user data folder: $XDG_DATA_HOME/<app>/ or ~/.local/share/<app>/.
std::string defaultUserDataFolder(const std::string& appName);

}  // namespace engine
