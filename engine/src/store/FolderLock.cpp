/*
 * Takes an exclusive flock on a file in the constructor and keeps the descriptor open until the
 * destructor. The outcome is left in the state, with a reason when it failed.
 */
#include "store/FolderLock.h"

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#define TT_HAS_FILE_LOCKS 1
#endif

namespace engine {

#if defined(TT_HAS_FILE_LOCKS)

FolderLock::FolderLock(const std::string& path) {
    // O_NONBLOCK keeps the open from hanging on a pipe at that path.
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | kFlags, 0644);
    // A lock file another user left read-only still locks: flock needs no write access.
    if (fd_ < 0 && (errno == EACCES || errno == EROFS || errno == EISDIR))
        fd_ = ::open(path.c_str(), O_RDONLY | kFlags);
    if (fd_ < 0) {
        state_ = State::Failed;
        why_ = std::string("cannot open ") + path + ": " + std::strerror(errno);
        return;
    }
    int result = 0;
    // A signal can interrupt the call, which is then simply repeated.
    do {
        result = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        state_ = State::Held;
        return;
    }
    // The lock belongs to the open descriptor, so a second FolderLock in the same process lands
    // here too.
    if (errno == EWOULDBLOCK) {
        state_ = State::HeldElsewhere;
    } else {
        state_ = State::Failed;
        why_ = std::string("cannot lock ") + path + ": " + std::strerror(errno);
    }
    ::close(fd_);
    fd_ = -1;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0)
        ::close(fd_);  // closing lets the lock go
}

#else

// The state keeps its initial Unavailable.
FolderLock::FolderLock(const std::string&) {}
FolderLock::~FolderLock() = default;

#endif

}  // namespace engine
