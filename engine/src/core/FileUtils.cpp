/*
 * Turns file names into paths and reads what is there, and settles the folder the program may
 * write to. The reading calls and the existence check go through fullPathForFilename, so they
 * agree on which file a name means. Failures come back as an empty optional or false, except that
 * a writable folder that can't be created goes unreported.
 */
#include "engine/core/FileUtils.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace engine {
namespace fs = std::filesystem;

void FileUtils::setSearchPaths(std::vector<std::string> folders) {
    searchPaths_ = std::move(folders);
}

void FileUtils::addSearchPath(std::string folder) {
    searchPaths_.push_back(std::move(folder));
}

// The first folder holding a regular file of that name wins, so the order of the search paths is
// their priority. A name found nowhere comes back unchanged, and opening it then resolves against
// the working directory.
std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty() || fs::path(name).is_absolute())
        return name;
    std::error_code error;
    for (const std::string& folder : searchPaths_) {
        fs::path candidate = fs::path(folder) / name;
        if (fs::is_regular_file(candidate, error))
            return candidate.string();
    }
    return name;
}

bool FileUtils::isFileExist(const std::string& name) const {
    std::error_code error;
    return !name.empty() && fs::is_regular_file(fullPathForFilename(name), error);
}

std::optional<std::string> FileUtils::readText(const std::string& name) const {
    std::ifstream in(fullPathForFilename(name), std::ios::binary);
    if (!in)
        return std::nullopt;
    // Block by block: a stream buffer copied into a string stream goes a character at a time,
    // which costs the browser build most of a second at start for the music alone.
    std::string text;
    std::string block(64 * 1024, '\0');
    // The last, short block makes read() fail but still leaves a count. A file of 100,000 bytes
    // gives 65,536, then 34,464 with a failed read, then 0, which ends the loop. An empty file
    // gives an empty string, not nullopt.
    while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0)
        text.append(block.data(), static_cast<size_t>(in.gcount()));
    if (in.bad())
        return std::nullopt;
    return text;
}

std::optional<std::vector<std::uint8_t>> FileUtils::readBinary(const std::string& name) const {
    auto text = readText(name);
    if (!text)
        return std::nullopt;
    return std::vector<std::uint8_t>(text->begin(), text->end());
}

std::optional<std::uintmax_t> FileUtils::fileSize(const std::string& name) const {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(fullPathForFilename(name), error);
    if (error)
        return std::nullopt;
    return size;
}

// The default folder is worked out on first use and kept; the folder itself is created again on
// each call if it has gone.
std::string FileUtils::writablePath() const {
    if (writablePath_.empty())
        writablePath_ = defaultUserDataFolder("twenty-tricks");
    std::error_code error;
    fs::create_directories(writablePath_, error);
    return writablePath_;
}

// The closing slash lets callers append a file name directly. An empty folder brings back the
// default at the next writablePath().
void FileUtils::setWritablePath(std::string folder) {
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    writablePath_ = std::move(folder);
}

std::string defaultUserDataFolder(const std::string& appName) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    fs::path base;
    // A variable that is set but empty counts as unset. With only HOME=/home/u, the app name
    // "game" gives /home/u/.local/share/game/.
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
