/*
 * Takes an exclusive `flock` on a file without waiting, and keeps the descriptor open for as long
 * as the lock is held.
 */
#include "store/FolderLock.h"

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#define TT_HAS_FILE_LOCKS 1
#endif

namespace engine {

#if defined(TT_HAS_FILE_LOCKS)

FolderLock::FolderLock(const std::string& path) {
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0)
        return;
    int result = 0;
    do {
        result = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        state_ = State::Held;
        return;
    }
    // `errno` is read before `close`, which could overwrite it.
    state_ = errno == EWOULDBLOCK ? State::HeldElsewhere : State::Unavailable;
    ::close(fd_);
    fd_ = -1;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0)
        ::close(fd_);  // closing lets the lock go
}

#else

// The header's initial values stand: no descriptor, and a state of `Unavailable`.
FolderLock::FolderLock(const std::string&) {}
FolderLock::~FolderLock() = default;

#endif

}  // namespace engine
