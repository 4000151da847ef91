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
        /// No lock can be taken here (a folder that cannot be written, a platform without
        /// file locks): nothing stands in the way.
        Unavailable,
    };

    /// Tries once, without waiting, to lock the file `path` (made when missing).
    explicit FolderLock(const std::string& path);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    State state() const { return state_; }

  private:
    int fd_ = -1;
    State state_ = State::Unavailable;
};

}  // namespace engine
