/*
 * Reads whole files into memory under a byte limit, resolves asset names against an ordered list
 * of search folders, and picks the folder for user data. Names pass through fullPathForFilename
 * before readAsset opens them, and readText builds on readAsset. A failed read comes back as a
 * fault inside FileRead, which why() words as the end of a sentence. The search folders and the
 * writable folder are the state the methods share.
 */
#include "engine/core/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <limits>

namespace engine {
namespace fs = std::filesystem;

namespace {

// Closes the descriptor it holds on every way out.
class OpenFile {
  public:
    explicit OpenFile(int fd) : fd_(fd) {}
    ~OpenFile() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // A copy would close the same descriptor a second time.
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd() const { return fd_; }

  private:
    int fd_;
};

}  // namespace

std::string FileRead::why() const {
    switch (fault) {
        case Fault::None:
            return "";
        case Fault::Missing:
            return "cannot be read (no such file)";
        case Fault::NotRegular:
            return "is not a regular file";
        case Fault::TooLarge:
            return "is " + std::to_string(size) + " bytes, over the limit of " +
                   std::to_string(most);
        case Fault::Unreadable:
            break;
    }
    return "cannot be read";
}

FileRead readRegularFile(const std::string& path, std::uintmax_t most) {
    FileRead read;
    read.most = most;
    // Without O_NONBLOCK opening a FIFO waits for a writer that never comes.
    const OpenFile file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.fd() < 0) {
        // ENOTDIR means that a folder in the path is really a file, so the target cannot exist.
        read.fault = errno == ENOENT || errno == ENOTDIR ? FileRead::Fault::Missing
                                                         : FileRead::Fault::Unreadable;
        return read;
    }
    struct stat status {};
    // Asks the open descriptor, not the path, so the checks below hold for the very file that is
    // read.
    if (::fstat(file.fd(), &status) != 0) {
        read.fault = FileRead::Fault::Unreadable;
        return read;
    }
    if (!S_ISREG(status.st_mode)) {
        read.fault = FileRead::Fault::NotRegular;
        return read;
    }
    read.size = static_cast<std::uintmax_t>(status.st_size);
    if (read.size > most) {
        read.fault = FileRead::Fault::TooLarge;
        return read;
    }
    // Up to one byte past the limit: a file that grows while it is read is still held to it.
    read.bytes.resize(static_cast<size_t>(read.size) + 1);
    size_t filled = 0;
    while (filled < read.bytes.size()) {
        const ssize_t got =
            ::read(file.fd(), read.bytes.data() + filled, read.bytes.size() - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            read.fault = FileRead::Fault::Unreadable;
            read.bytes.clear();
            return read;
        }
        if (got == 0)
            break;
        filled += static_cast<size_t>(got);
        // The buffer filled before end of file, so the size from fstat was too low. With a
        // reported size of 0 and a limit of 100 the buffer grows 1, 3, 7 and so on up to 101; a
        // 101st byte ends the loop and proves the file too large.
        if (filled == read.bytes.size() && filled <= most)
            read.bytes.resize(
                static_cast<size_t>(std::min<std::uintmax_t>(most, read.bytes.size() * 2) + 1));
    }
    read.bytes.resize(filled);
    read.size = filled;
    if (filled > most) {
        read.fault = FileRead::Fault::TooLarge;
        read.bytes.clear();
    }
    return read;
}

void FileUtils::setSearchPaths(std::vector<std::string> folders) {
    searchPaths_ = std::move(folders);
}

void FileUtils::addSearchPath(std::string folder) {
    searchPaths_.push_back(std::move(folder));
}

// Normalizing comes first, so "a/../b" is looked up as "b" while "a/../../b" becomes "../b" and
// yields an empty path, which readRegularFile reports as Missing.
std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty() || fs::path(name).is_absolute())
        return name;
    // A name that climbs out of its folder ("../../etc/passwd") is no asset.
    const fs::path relative = fs::path(name).lexically_normal();
    if (relative.empty() || *relative.begin() == "..")
        return "";
    std::error_code error;
    // The first folder that holds the file wins, so order matters.
    for (const std::string& folder : searchPaths_) {
        fs::path candidate = fs::path(folder) / relative;
        if (fs::is_regular_file(candidate, error))
            return candidate.string();
    }
    // Nothing matched: the path in the first folder still gives the caller's open something to
    // fail on.
    return searchPaths_.empty() ? name : (fs::path(searchPaths_.front()) / relative).string();
}

bool FileUtils::isFileExist(const std::string& name) const {
    std::error_code error;
    return !name.empty() && fs::is_regular_file(fullPathForFilename(name), error);
}

FileRead FileUtils::readAsset(const std::string& name, std::uintmax_t most) const {
    return readRegularFile(fullPathForFilename(name), most);
}

std::optional<std::string> FileUtils::readText(const std::string& name) const {
    FileRead read = readAsset(name, std::numeric_limits<std::uintmax_t>::max() / 2);
    if (!read)
        return std::nullopt;
    return std::move(read.bytes);
}

// The default is worked out once and kept; a folder that cannot be created is not reported here.
std::string FileUtils::writablePath() const {
    if (writablePath_.empty())
        writablePath_ = defaultUserDataFolder("twenty-tricks");
    std::error_code error;
    fs::create_directories(writablePath_, error);
    return writablePath_;
}

// An empty folder stays empty rather than becoming "/", which makes writablePath() return to the
// default.
void FileUtils::setWritablePath(std::string folder) {
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    writablePath_ = std::move(folder);
}

// A variable set to nothing counts as unset. With only HOME=/home/me, "app" gives
// "/home/me/.local/share/app/".
std::string defaultUserDataFolder(const std::string& appName) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    fs::path base;
    if (xdg && *xdg) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = fs::path(home) / ".local" / "share";
    } else {
        base = fs::temp_directory_path();
    }
    return (base / appName).string() + "/";
}

}  // namespace engine
