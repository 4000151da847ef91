// The persistent key-value store: the player's progress (opened and passed rounds, light bulbs,
// the first-run flag) as Boolean and integer entries.
//
// Writes stay in memory until flush(). A flush replaces the file atomically (new file, fsync,
// rename over the old one, fsync of the folder), so a crash or power cut at any moment leaves
// either the old or the new store on disk, never a mix. The file is plain text, one entry a line
// with its type, between a header and an end line that counts the entries, so a file cut off
// anywhere is recognised:
//
//     # Twenty Tricks progress
//     bonce=bool:true
//     titpkey=int:3
//     # end 2
//
// A file without the header is one written by hand (the starting progress of a play script):
// its entry lines alone are read. A missing file means defaults; a damaged one means defaults
// too, and is renamed aside (store.txt.corrupt-N) and reported in one error line. A folder that
// cannot be written is reported once; the game goes on in memory.
//
// One running copy of the game owns a save folder: the store locks "store.txt.lock" beside its
// file when it is first used (where the platform has file locks). A second copy on the same
// folder reads the progress but writes nothing, so it cannot overwrite the first one's wins;
// nor does a copy that cannot take the lock for any other reason. The store never writes a
// file its own reader would refuse (one past limits::kMostStoreBytes): it keeps the old one.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class FileUtils;
class FolderLock;

/// What an observer of the store is told.
enum class StoreEventKind { SetBool, SetInt, Flush };

/// One set or flush, as the observer sees it.
struct StoreEvent {
    StoreEventKind kind;
    /// The key set; empty for a flush.
    std::string_view key;
    /// The value set (0 or 1 for Booleans); for a flush, 1 when the file was written, else 0.
    int value;
};

/// What the player should be told, once a run, about where the progress goes.
enum class StoreProblem {
    /// Another running copy of the game holds the save folder: this one saves nothing.
    InUseByAnotherCopy,
    /// The save folder cannot be written (read-only, full, no lock to be had) or the progress
    /// has grown past what the store reads back: progress is kept in memory only.
    CannotSave,
};

class KeyValueStore {
  public:
    using Observer = std::function<void(const StoreEvent&)>;
    using ProblemHandler = std::function<void(StoreProblem)>;

    /// A store kept in "store.txt" of the writable directory of `files`, which is looked up
    /// when the store is first used (so a save folder chosen at start-up counts).
    explicit KeyValueStore(const FileUtils& files);
    /// A store kept in the file `path`, read when the store is first used.
    explicit KeyValueStore(std::string path);
    /// Flushes pending writes, as a last resort when the application ends without saying so.
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    /// The Boolean under `key`, or `fallback` when there is none (an integer reads as != 0).
    bool getBool(std::string_view key, bool fallback);
    /// The integer under `key`, or `fallback` when there is none (a Boolean reads as 0 or 1).
    int getInt(std::string_view key, int fallback);
    /// Stores a Boolean in memory; it reaches the file with the next flush.
    void setBool(std::string_view key, bool value);
    /// Stores an integer in memory; it reaches the file with the next flush.
    void setInt(std::string_view key, int value);

    /// Writes every entry to the file now (the game saves at fixed moments of play).
    void flush();
    /// Flushes only when there are unflushed writes; the shells call it when the application
    /// ends or goes to the background, so a win set just before is not lost.
    void flushPending();
    /// True when a write has not reached the file yet.
    bool hasPendingWrites() const { return pending_; }

    /// The file the store lives in (resolved on first use).
    const std::string& path();
    /// Installs the observer told of every set and flush; returns the previous one.
    Observer setObserver(Observer observer);
    /// Installs the handler told of each problem once a run (one met before it was installed
    /// is told at once).
    void setProblemHandler(ProblemHandler handler);
    /// True when another running copy of the game holds the save folder.
    bool isInUseElsewhere();

  private:
    enum class Kind { Boolean, Integer };
    struct Entry {
        Kind kind;
        int value;
    };
    using Entries = std::map<std::string, Entry, std::less<>>;

    void ensureLoaded();
    void load();
    static std::optional<Entries> parse(std::string_view text);
    static bool parseEntry(std::string_view line, Entries* entries);
    void set(std::string_view key, Kind kind, int value);
    /// What a flush does once its file is kept or has failed.
    void finishFlush(const std::string& error);
    const Entry* find(std::string_view key);
    std::string serialise() const;
    void moveAside(const char* reason);
    void notify(StoreEventKind kind, std::string_view key, int value) const;
    void raise(StoreProblem problem);

    const FileUtils* files_ = nullptr;
    std::string path_;
    bool loaded_ = false;
    bool pending_ = false;
    bool writeFailureReported_ = false;
    Entries entries_;
    Observer observer_;
    std::unique_ptr<FolderLock> lock_;
    bool inUseElsewhere_ = false;
    bool savesNothing_ = false;  // held elsewhere, or the lock could not be taken
    bool tooLargeReported_ = false;
    ProblemHandler problemHandler_;
    /// Per problem: met this run, and told to the handler.
    bool met_[2] = {};
    bool told_[2] = {};
    /// Expires with the store, so a flush that ends after it is a no-op.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
