#include "store/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine {
namespace {

std::string failure(const char* step, const std::string& file) {
    return std::string(step) + " " + file + ": " + std::strerror(errno);
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // A write may take only part of the bytes: if 4 of 10 are written, the loop goes round
        // again with the remaining 6.
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// The rename is only durable once the folder's own entry list has reached the disk.
std::string syncFolderOf(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare file name has no parent path, and its folder is the current one.
    const std::string folder = parent.empty() ? std::string(".") : parent.string();
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return failure("cannot open folder", folder);
    std::string error;
    if (::fsync(fd) != 0)
        error = failure("cannot sync folder", folder);
    ::close(fd);
    return error;
}

std::string replace(const std::string& path, std::string_view contents) {
    const std::string temporary = path + ".tmp";
    // Made new, never opened through what stands there: a link planted at the temporary name
    // would have the write go to the file it names. What an earlier write left (a crash, or
    // such a link) goes first; unlinking a link leaves the file it names alone.
    if (::unlink(temporary.c_str()) != 0 && errno != ENOENT)
        return failure("cannot remove the old", temporary);
    const int fd =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return failure("cannot create", temporary);

    std::string error;
    if (!writeAll(fd, contents)) {
        error = failure("cannot write", temporary);
    } else if (::fsync(fd) != 0) {
        error = failure("cannot sync", temporary);
    }
    if (::close(fd) != 0 && error.empty())
        error = failure("cannot close", temporary);
    if (error.empty() && ::rename(temporary.c_str(), path.c_str()) != 0) {
        error = failure("cannot rename over", path);
    }
    if (!error.empty()) {
        ::unlink(temporary.c_str());
        return error;
    }
    return syncFolderOf(path);
}

}  // namespace

void replaceFileAtomically(const std::string& path, std::string_view contents, FileReplaced done) {
    done(replace(path, contents));
}

}  // namespace engine
