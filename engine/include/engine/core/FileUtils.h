// Asset lookup and file access.
//
// Assets are addressed by relative paths ("ccb/Round1_960x640.ccbi", "wav/win.mp3"). They are
// looked up in the search paths, in order; the first folder that holds the file wins. The game
// adds its Resources/ folder at start-up. The writable directory is where per-user data lives.
//
// Every file from outside is read through readRegularFile(): a FIFO, a device or a folder in
// place of a file would block the game or never end, so only regular files are read, opened
// without blocking and checked on the open file before a byte is read.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FileArrivals.h"

namespace engine {

/// What reading one file came to: its bytes, or why they were not read.
struct FileRead {
    enum class Fault { None, Missing, NotRegular, TooLarge, Unreadable };
    Fault fault = Fault::None;
    std::uintmax_t size = 0;  // the file's size, for a regular file
    std::uintmax_t most = 0;  // the limit it was read under
    std::string bytes;

    explicit operator bool() const { return fault == Fault::None; }
    /// Why the file was not read, as the end of a sentence about it ("is not a regular file").
    std::string why() const;
};

/// The bytes of a file read as text, for the decoders that take bytes.
inline std::span<const std::uint8_t> asBytes(std::string_view bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

/// Reads the file at `path` as it is (no asset lookup) when it is a regular file of at most
/// `most` bytes.
FileRead readRegularFile(const std::string& path, std::uintmax_t most);

class FileUtils {
  public:
    /// Replaces the asset search paths (folders, tried in order).
    void setSearchPaths(std::vector<std::string> folders);
    /// Adds one folder at the end of the search paths.
    void addSearchPath(std::string folder);
    const std::vector<std::string>& searchPaths() const { return searchPaths_; }

    /// The full path of an asset: the first search path that holds it; else where the first
    /// search path would hold it (so a later open fails with that name in the message). Never
    /// a path outside them: empty for a name that climbs out ("../x"). An absolute name is
    /// itself.
    std::string fullPathForFilename(const std::string& name) const;
    /// True when the asset is a regular file in a search path (or at an absolute path).
    bool isFileExist(const std::string& name) const;

    /// The asset `name` (resolved first) when it is a regular file of at most `most` bytes.
    FileRead readAsset(const std::string& name, std::uintmax_t most) const;
    /// The whole asset as text, or nothing when it is no regular file or cannot be read.
    std::optional<std::string> readText(const std::string& name) const;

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
