// One running copy of the game per save folder: an advisory lock on a file beside the store,
// held while the store lives and let go by the system when the process ends in any way.
#pragma once

#include <string>

namespace engine {

class FolderLock {
  public:
    enum class State {
        /// This copy holds the lock.
        Held,
        /// Another running copy holds it.
        HeldElsewhere,
        /// The lock cannot be taken (a folder that cannot be written, a link in the lock's
        /// place, a file system without locks): another copy may be running unseen, so this
        /// one must not write. `why` says what failed.
        Failed,
        /// The platform has no file locks: nothing stands in the way.
        Unavailable,
    };

    /// Tries once, without waiting, to lock the file `path` (made when missing; never through
    /// a link, and read-only when it cannot be opened for writing).
    explicit FolderLock(const std::string& path);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    State state() const { return state_; }
    /// What failed, when the state is Failed.
    const std::string& why() const { return why_; }

  private:
    int fd_ = -1;
    State state_ = State::Unavailable;
    std::string why_;
};

}  // namespace engine
