// The persistent store: defaults, saving and reloading, crashes and damaged files.
#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../support/CapturedLog.h"
#include "../support/ScratchFolder.h"
#include "engine/Engine.h"
#include "engine/core/FileUtils.h"
#include "engine/core/InputLimits.h"

namespace {
namespace fs = std::filesystem;
using engine::KeyValueStore;

// Dies at once, without destructors or any other clean-up.
void crash() {
    // SIGKILL cannot be caught or ignored, and inCrashingChild looks for exactly this signal in
    // the child's status.
    raise(SIGKILL);
}

// A fresh folder per test and the error lines written while the test runs.
class StoreTest : public ::testing::Test {
  protected:
    void writeFile(const std::string& text) const {
        // The temporary stream closes at the end of the statement, so the text is in the file
        // before a store opens it. Old content is replaced, and binary mode keeps the bytes as
        // given.
        std::ofstream(path_, std::ios::binary) << text;
    }
    // A missing file reads as an empty string, so a test that must tell missing from empty has to
    // ask fs::exists as well.
    std::string readFile(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Runs `body` in a child process, which must end by crash() while its store is alive.
    void inCrashingChild(const std::function<void()>& body) const {
        // The child gets a copy of the fixture, so path_ and the lambda's captures work there.
        // What it changes in memory, such as collected log lines, does not come back; the parent
        // sees only the files it leaves.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            body();
            _exit(3);  // the body returned: its store's destructor ran, which is no crash
        }
        int status = 0;
        // Waiting also makes sure the child is gone, and its hold on the folder with it, before
        // the parent opens a store. A failed ASSERT here leaves this helper, not the test that
        // called it.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }

    // The order of these members matters. folder_ refers into scratch_ and path_ is built from
    // folder_, so scratch_ must be made first; it is also destroyed after them.
    const test_support::ScratchFolder scratch_{"tt-store"};
    const fs::path& folder_ = scratch_.path;
    const std::string path_ = (folder_ / "store.txt").string();
    test_support::CapturedLog errors_{engine::LogPriority::Error};
};

TEST_F(StoreTest, AbsentKeysReadTheirDefaultsAndNothingIsWritten) {
    KeyValueStore store(path_);
    EXPECT_FALSE(store.getBool("round1", false));
    // The same absent key is asked for with the opposite default, so the first answer must not
    // have been remembered as a value.
    EXPECT_TRUE(store.getBool("round1", true));
    EXPECT_EQ(store.getInt("titpkey", 0), 0);
    EXPECT_EQ(store.getInt("titpkey", -7), -7);
    EXPECT_FALSE(store.hasPendingWrites());
    EXPECT_FALSE(fs::exists(path_));
    EXPECT_TRUE(errors_.lines().empty());
}

TEST_F(StoreTest, ValuesSetAreReadBackAndAcrossKinds) {
    KeyValueStore store(path_);
    store.setBool("bonce", true);
    store.setInt("titpkey", 3);
    store.setInt("negative", -42);
    EXPECT_TRUE(store.getBool("bonce", false));
    EXPECT_EQ(store.getInt("titpkey", 0), 3);
    EXPECT_EQ(store.getInt("negative", 0), -42);
    // A Boolean read as an integer is 0 or 1; an integer read as a Boolean is "not zero".
    EXPECT_EQ(store.getInt("bonce", 9), 1);
    EXPECT_TRUE(store.getBool("titpkey", false));
    store.setInt("titpkey", 0);
    // The default is true, so false can come only from the stored 0.
    EXPECT_FALSE(store.getBool("titpkey", true));
}

TEST_F(StoreTest, FlushedEntriesSurviveARestartAsReadableText) {
    {
        // The block ends this store before the next one opens. Otherwise the second would find the
        // folder in use, and the text would not be tested as left by a finished run.
        KeyValueStore store(path_);
        store.setBool("round1", true);
        store.setBool("roundpass1", false);
        store.setInt("titpkey", 2);
        EXPECT_TRUE(store.hasPendingWrites());
        store.flush();
        EXPECT_FALSE(store.hasPendingWrites());
    }
    EXPECT_EQ(readFile(path_),
              "# Twenty Tricks progress\nround1=bool:true\nroundpass1=bool:false\ntitpkey=int:2\n# "
              "end 3\n");
    KeyValueStore reloaded(path_);
    // Each default here differs from the stored value, so a value that was not loaded would show.
    EXPECT_TRUE(reloaded.getBool("round1", false));
    EXPECT_FALSE(reloaded.getBool("roundpass1", true));
    EXPECT_EQ(reloaded.getInt("titpkey", 0), 2);
    EXPECT_FALSE(fs::exists(path_ + ".tmp"));
}

TEST_F(StoreTest, RewritingTheStoredValueLeavesNothingPending) {
    KeyValueStore store(path_);
    store.setBool("round1", true);
    store.flush();
    // Setting an equal value of the same kind is not a change, so no further write is due.
    store.setBool("round1", true);
    EXPECT_FALSE(store.hasPendingWrites());
    store.setInt("round1", 1);  // same number, other kind: the file would change
    EXPECT_TRUE(store.hasPendingWrites());
}

TEST_F(StoreTest, ACrashLosesOnlyUnflushedWritesAndFlushPendingKeepsThem) {
    inCrashingChild([this] {
        KeyValueStore store(path_);
        store.setBool("round1", true);
        store.flush();
        store.setBool("roundpass1", true);  // the win, never flushed
        crash();
    });
    {
        KeyValueStore store(path_);
        EXPECT_TRUE(store.getBool("round1", false));
        // roundpass1 was set only in the child's memory, so its default comes back, while round1
        // was flushed before the crash.
        EXPECT_FALSE(store.getBool("roundpass1", false));
    }

    inCrashingChild([this] {
        KeyValueStore store(path_);
        store.setBool("roundpass1", true);
        store.flushPending();  // what the shell does when the game quits or is sent away
        crash();
    });
    KeyValueStore store(path_);
    EXPECT_TRUE(store.getBool("roundpass1", false));
}

TEST_F(StoreTest, TheEngineFlushesPendingWritesWhenItEnds) {
    {
        engine::Engine engine;
        engine.files().setWritablePath(folder_.string());
        // No flush is called here: leaving the block destroys the engine, and that must save the
        // value. The writable path is set first, since the store's file is expected in that
        // folder.
        engine.store().setBool("roundpass7", true);
        EXPECT_EQ(engine.store().path(), path_);
    }
    KeyValueStore store(path_);
    EXPECT_TRUE(store.getBool("roundpass7", false));
}

// Each damaged text must read as defaults, be moved aside untouched and be named in one line.
TEST_F(StoreTest, DamagedFilesMeanDefaultsAndAreMovedAside) {
    const std::string header = "# Twenty Tricks progress\n";
    // A file with the header must close with "# end N" and a newline, where N is the number of
    // entries. One entry with "# end 2" fails, and so does "# end 1" without its newline.
    // 99999999999 does not fit a 32-bit int. The last row has no header and a good first line, yet
    // its bad second line condemns the whole file.
    const std::vector<std::pair<const char*, std::string>> damaged = {
        {"empty", ""},
        {"not a store", "\x89PNG\r\n\x1a\n"},
        {"end line without header", "round1=bool:true\n# end 1\n"},
        {"no end line", header + "round1=bool:true\n"},
        {"end line counts wrong", header + "round1=bool:true\n# end 2\n"},
        {"end line not closed", header + "round1=bool:true\n# end 1"},
        {"value without type", header + "round1=true\n# end 1\n"},
        {"value not of its type", header + "round1=bool:maybe\n# end 1\n"},
        {"integer out of range", header + "titpkey=int:99999999999\n# end 1\n"},
        {"line without =", header + "round1\n# end 1\n"},
        {"empty key", header + "=bool:true\n# end 1\n"},
        {"key twice", header + "round1=bool:true\nround1=bool:false\n# end 2\n"},
        {"text after the end", header + "round1=bool:true\n# end 1\nround2=bool:true\n"},
        {"hand-written with a bad line", "bonce=bool:true\ntitpkey=3\n"},
    };
    for (const auto& [why, text] : damaged) {
        SCOPED_TRACE(why);
        errors_.clear();
        // Removing the copy set aside for the previous row frees number 1 again, so each row can
        // expect the same name.
        fs::remove(path_ + ".corrupt-1");
        writeFile(text);

        KeyValueStore store(path_);
        // round1 is true in several of the texts, so false shows that no entry of a damaged file
        // is kept, not even one that is well formed.
        EXPECT_FALSE(store.getBool("round1", false));
        EXPECT_EQ(store.getInt("titpkey", 0), 0);
        EXPECT_FALSE(fs::exists(path_));
        EXPECT_EQ(readFile(path_ + ".corrupt-1"), text);
        // Two values have been read by now, but the damage is reported once per store, not once
        // per read. The ASSERT also guards the index below.
        ASSERT_EQ(errors_.lines().size(), 1u);
        EXPECT_NE(errors_.lines()[0].find(path_), std::string::npos) << errors_.lines()[0];
    }
}

TEST_F(StoreTest, AHandWrittenFileWithoutHeaderIsReadAndThenSavedInFull) {
    writeFile("bonce=bool:true\ntitpkey=int:3\nround1=bool:false");  // no final newline either
    KeyValueStore store(path_);
    EXPECT_TRUE(store.getBool("bonce", false));
    EXPECT_EQ(store.getInt("titpkey", 0), 3);
    EXPECT_FALSE(store.getBool("round1", true));
    EXPECT_TRUE(errors_.lines().empty());
    // No value was set before this flush, so reading a file without header must itself leave
    // something to save. The entries came in as bonce, titpkey, round1 and are written in key
    // order as bonce, round1, titpkey, with the header and the count added.
    store.flush();
    EXPECT_EQ(
        readFile(path_),
        "# Twenty Tricks progress\nbonce=bool:true\nround1=bool:false\ntitpkey=int:3\n# end 3\n");
}

TEST_F(StoreTest, EveryCutOffCopyOfAGoodFileIsRecognised) {
    {
        KeyValueStore store(path_);
        store.setBool("round1", true);
        store.setInt("titpkey", 12);
        store.flush();
    }
    const std::string whole = readFile(path_);
    // The lengths run from the empty file to the file that lacks only its final newline. The whole
    // file is left out, because it is valid.
    for (size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE("cut at byte " + std::to_string(length));
        errors_.clear();
        fs::remove(path_ + ".corrupt-1");
        writeFile(whole.substr(0, length));
        KeyValueStore store(path_);
        // A cut can leave titpkey=int:1 from titpkey=int:12, which is a well-formed entry with the
        // wrong number. Getting the default -1 shows that nothing was taken from the partial file.
        EXPECT_EQ(store.getInt("titpkey", -1), -1);
        EXPECT_EQ(errors_.lines().size(), 1u);
        EXPECT_TRUE(fs::exists(path_ + ".corrupt-1"));
    }
}

TEST_F(StoreTest, DamagedFilesAreNumberedAsideWithoutOverwritingOlderOnes) {
    writeFile("first damage");
    { KeyValueStore(path_).getBool("round1", false); }
    // The first damaged file has been moved away, so this one is written anew at path_ and must
    // get the next free number.
    writeFile("second damage");
    { KeyValueStore(path_).getBool("round1", false); }
    EXPECT_EQ(readFile(path_ + ".corrupt-1"), "first damage");
    EXPECT_EQ(readFile(path_ + ".corrupt-2"), "second damage");
}

TEST_F(StoreTest, AnUnwritableFolderIsReportedOnceAndPlayGoesOnInMemory) {
    // path_ becomes a plain file and is then used as a folder. Nothing can be created below it
    // whatever rights the user has, so the failure does not depend on permissions.
    writeFile("a file where the save folder should be");
    KeyValueStore store(path_ + "/store.txt");
    store.setInt("titpkey", 3);
    store.flush();
    store.setInt("titpkey", 2);
    // A second value makes a second attempt to save, which must fail without another error line.
    store.flush();
    store.flushPending();
    EXPECT_EQ(store.getInt("titpkey", 0), 2);
    // The value never reached the disk, so it stays pending even after several flushes, while
    // reads return the newest one from memory.
    EXPECT_TRUE(store.hasPendingWrites());
    ASSERT_EQ(errors_.lines().size(), 1u);
    EXPECT_NE(errors_.lines()[0].find(path_), std::string::npos) << errors_.lines()[0];
}

TEST_F(StoreTest, TheFailureToSaveIsToldToThePlayerOnceARun) {
    writeFile("a file where the save folder should be");
    KeyValueStore store(path_ + "/store.txt");
    std::vector<engine::StoreProblem> told;
    store.setProblemHandler([&told](engine::StoreProblem problem) { told.push_back(problem); });
    store.setInt("titpkey", 3);
    store.flush();
    // Another change and another failed flush, yet the handler must not be called again.
    store.setInt("titpkey", 2);
    store.flush();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], engine::StoreProblem::CannotSave);
    EXPECT_FALSE(store.isInUseElsewhere()) << "a folder that cannot be locked is no other copy's";

    // A handler installed after the failure hears of it at once, and only once.
    KeyValueStore early(path_ + "/other.txt");
    early.setBool("round1", true);
    // This store fails before it has a handler, so it must remember the problem until one is
    // installed. It is a new store, so the report already made by the first one does not count for
    // it.
    early.flush();
    // Drops what the first store reported, so the list compared below holds only what early
    // reports.
    told.clear();
    early.setProblemHandler([&told](engine::StoreProblem problem) { told.push_back(problem); });
    early.flush();
    EXPECT_EQ(told, std::vector{engine::StoreProblem::CannotSave});
}

TEST_F(StoreTest, AStoreThatWouldGrowPastTheLimitKeepsTheOldFile) {
    // A whole store just under the limit, one entry short of passing it.
    std::string text = "# Twenty Tricks progress\n";
    int entries = 0;
    while (text.size() + 64 < engine::limits::kMostStoreBytes)
        text += "key" + std::to_string(entries++) + "=int:1234567890\n";
    text += "# end " + std::to_string(entries) + "\n";
    ASSERT_LE(text.size(), engine::limits::kMostStoreBytes);
    writeFile(text);
    {
        KeyValueStore store(path_);
        std::vector<engine::StoreProblem> told;
        store.setProblemHandler([&told](engine::StoreProblem problem) { told.push_back(problem); });
        EXPECT_EQ(store.getInt("key0", 0), 1234567890);
        // The key has 64 characters and its whole line takes 75 bytes. That is more than the 64
        // bytes the loop can leave, so this one entry is enough to pass the limit.
        store.setBool("roundpass20-with-a-long-name-that-passes-the-limit-of-the-reader", true);
        store.flush();
        // A second change that is also too large checks that the refusal repeats but the report
        // does not.
        store.setBool("roundpass19-with-a-long-name-that-passes-the-limit-of-the-reader", true);
        store.flush();
        EXPECT_EQ(readFile(path_), text) << "the old file is kept as it was";
        EXPECT_EQ(told, std::vector{engine::StoreProblem::CannotSave});
        ASSERT_EQ(errors_.lines().size(), 1u);
        EXPECT_NE(errors_.lines()[0].find("over the limit"), std::string::npos);
    }
    // Cleared after the block, so nothing logged while the first store was ending is counted
    // against the next one.
    errors_.clear();
    KeyValueStore next(path_);
    EXPECT_EQ(next.getInt("key0", 0), 1234567890) << "the next start reads it";
    EXPECT_TRUE(errors_.lines().empty());
}

TEST_F(StoreTest, ALinkAtTheTemporaryNameIsNeverWrittenThrough) {
    const fs::path victim = folder_ / "victim.txt";
    std::ofstream(victim) << "not the store's";
    // A store that opened the temporary name and followed the link would write its text into
    // victim.txt.
    fs::create_symlink(victim, path_ + ".tmp");
    KeyValueStore store(path_);
    store.setBool("round1", true);
    store.flush();
    EXPECT_EQ(readFile(victim.string()), "not the store's");
    EXPECT_NE(readFile(path_).find("round1=bool:true"), std::string::npos);
    // symlink_status looks at the name itself without following it, so even a link whose target is
    // gone would count as left behind.
    EXPECT_FALSE(fs::exists(fs::symlink_status(path_ + ".tmp")));
    EXPECT_TRUE(errors_.lines().empty());
}

// Without the lock another copy may be saving unseen: this one writes nothing, and says so.
TEST_F(StoreTest, ALockThatCannotBeTakenMeansThisCopySavesNothing) {
    const std::string kept = "# Twenty Tricks progress\nround1=bool:true\n# end 1\n";
    // Each row plants a link under the lock's name. The first points to a file that does not
    // exist, the second to one that does, so neither creating nor opening a file through a link
    // may count as taking the lock.
    const std::vector<std::pair<const char*, std::function<void(const std::string&)>>> locks = {
        {"a link in the lock's place",
         [this](const std::string& lock) { fs::create_symlink(folder_ / "elsewhere", lock); }},
        {"a link to the lock of another folder",
         [this](const std::string& lock) {
             std::ofstream(folder_ / "other.lock") << "";
             fs::create_symlink(folder_ / "other.lock", lock);
         }},
    };
    for (const auto& [why, plant] : locks) {
        SCOPED_TRACE(why);
        errors_.clear();
        // The folder is emptied for each row because create_symlink fails if the name is taken,
        // and the previous row left its link there.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        writeFile(kept);
        // The link must be in place before the store is made, or the store could take a lock of
        // its own first.
        plant(path_ + ".lock");
        KeyValueStore store(path_);
        std::vector<engine::StoreProblem> told;
        store.setProblemHandler([&told](engine::StoreProblem problem) { told.push_back(problem); });
        EXPECT_TRUE(store.getBool("round1", false)) << "the progress is read";
        store.setBool("roundpass1", true);
        store.flush();
        // Both ways of saving are tried; the unchanged file and the pending write below show that
        // neither got through.
        store.flushPending();
        EXPECT_EQ(readFile(path_), kept);
        EXPECT_TRUE(store.hasPendingWrites());
        EXPECT_EQ(told, std::vector{engine::StoreProblem::CannotSave});
        ASSERT_EQ(errors_.lines().size(), 1u);
        EXPECT_NE(errors_.lines()[0].find("saves nothing"), std::string::npos)
            << errors_.lines()[0];
    }
}

// A lock file that cannot be opened for writing (here a folder) still locks.
TEST_F(StoreTest, ALockFileThatCannotBeWrittenStillLocks) {
    fs::create_directory(path_ + ".lock");
    KeyValueStore first(path_);
    EXPECT_FALSE(first.isInUseElsewhere());
    // first is still alive and holds the folder. Both stores live in one process, so the lock must
    // tell apart two holders in the same process; a lock owned by the process as a whole, as POSIX
    // fcntl record locks are, would let the second in.
    KeyValueStore second(path_);
    EXPECT_TRUE(second.isInUseElsewhere());
    first.setBool("round1", true);
    first.flush();
    EXPECT_NE(readFile(path_).find("round1=bool:true"), std::string::npos);
}

TEST_F(StoreTest, ASecondCopyOnTheSameFolderReadsButSavesNothing) {
    KeyValueStore first(path_);
    first.setBool("round1", true);
    first.flush();
    {
        KeyValueStore second(path_);
        std::vector<engine::StoreProblem> told;
        second.setProblemHandler(
            [&told](engine::StoreProblem problem) { told.push_back(problem); });
        EXPECT_TRUE(second.getBool("round1", false)) << "the progress is read";
        // The problem is told before this store has tried to save anything, and it is a different
        // one from a failed save.
        EXPECT_EQ(told, std::vector{engine::StoreProblem::InUseByAnotherCopy});
        EXPECT_TRUE(second.isInUseElsewhere());
        // One existing key is changed and one new key added, so both an altered value and an extra
        // line would show in the file afterwards.
        second.setBool("round1", false);
        second.setBool("roundpass2", true);
        second.flush();
        EXPECT_EQ(told.size(), 1u) << "the player hears it once";
    }  // its last flush, on the way out, writes nothing either
    const std::string kept = readFile(path_);
    EXPECT_NE(kept.find("round1=bool:true"), std::string::npos) << kept;
    EXPECT_EQ(kept.find("roundpass2"), std::string::npos) << kept;
    // The holder must still be able to save after the other store has come and gone, so closing
    // the second may not release the lock of the first.
    first.setBool("roundpass1", true);
    first.flush();
    EXPECT_NE(readFile(path_).find("roundpass1=bool:true"), std::string::npos);
    EXPECT_FALSE(first.isInUseElsewhere());
}

TEST_F(StoreTest, TheFolderIsFreeAgainOnceTheCopyHoldingItHasEnded) {
    // A copy that dies without a word (killed) lets the folder go as well.
    inCrashingChild([this] {
        KeyValueStore store(path_);
        store.getBool("round1", false);
        crash();
    });
    {
        // This store follows a killed process, the next one follows a store that closed normally.
        // The block ends it before next opens, or next would find the folder in use.
        KeyValueStore ended(path_);
        EXPECT_FALSE(ended.isInUseElsewhere());
    }
    KeyValueStore next(path_);
    EXPECT_FALSE(next.isInUseElsewhere());
}

TEST_F(StoreTest, TheObserverHearsEverySetAndFlush) {
    KeyValueStore store(path_);
    std::vector<std::string> heard;
    store.setObserver([&heard](const engine::StoreEvent& event) {
        const char* kind = event.kind == engine::StoreEventKind::SetBool  ? "bool"
                           : event.kind == engine::StoreEventKind::SetInt ? "int"
                                                                          : "flush";
        // A flush has an empty key, so its text has two spaces in a row: "flush", a space,
        // nothing, a space and the value 1.
        heard.push_back(std::string(kind) + " " + std::string(event.key) + " " +
                        std::to_string(event.value));
    });
    store.setBool("round3", true);
    // The same value again is heard again, although it changes nothing that needs saving.
    store.setBool("round3", true);
    store.setInt("titpkey", 1);
    store.flush();
    store.flushPending();  // nothing pending: no flush to hear
    EXPECT_EQ(heard, (std::vector<std::string>{"bool round3 1", "bool round3 1", "int titpkey 1",
                                               "flush  1"}));
}

// A child flushes changing states as fast as it can while the parent kills it at random
// moments. Whatever the moment, the file must hold one whole state written earlier.
TEST_F(StoreTest, KillingTheProcessMidFlushNeverLeavesAMixedOrBrokenFile) {
    // The fixed seed repeats the pauses, but the point in a flush where the kill lands still
    // depends on how the system schedules the two processes.
    std::mt19937 random(20260101);
    std::uniform_int_distribution<int> pauseMicroseconds(0, 12000);
    int lastCounter = 0;
    constexpr int kRounds = 60;
    for (int round = 0; round < kRounds; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child never leaves this branch: its loop has no exit, so the parent's signal is what
        // ends it and it cannot run on into the checks below.
        if (child == 0) {
            KeyValueStore store(path_);
            // Counting goes on from the last state saved by an earlier child, so the number in the
            // file may not fall from one round to the next.
            int counter = store.getInt("counter", 0);
            for (;;) {
                ++counter;
                store.setInt("counter", counter);
                store.setInt("mirror", -counter);
                store.setBool("odd", counter % 2 == 1);
                // All the values follow from counter. With counter 7 the state is mirror -7, odd
                // true and round8 set, because 7 % 20 + 1 is 8. New keys also make the file grow
                // during the first states, so its length changes as well as its values.
                store.setBool("round" + std::to_string(counter % 20 + 1), true);
                store.flush();
            }
        }
        // The pause is 0 to 12 milliseconds. A very short one can kill the child before its first
        // flush, which is a valid case too.
        usleep(static_cast<useconds_t>(pauseMicroseconds(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        // Opened only after waitpid, when the child's hold on the folder is gone, and destroyed at
        // the end of the round so that the next child can take it.
        KeyValueStore store(path_);
        const int counter = store.getInt("counter", 0);
        SCOPED_TRACE("round " + std::to_string(round) + ", counter " + std::to_string(counter));
        // A file mixed from two flushes could pair counter 8 with mirror -7. If nothing has been
        // saved yet, the defaults 0, 0 and false agree with one another as well.
        EXPECT_EQ(store.getInt("mirror", 0), -counter);
        EXPECT_EQ(store.getBool("odd", false), counter % 2 == 1);
        // Equal is allowed, because a child killed before its first flush leaves the earlier state
        // in place.
        EXPECT_GE(counter, lastCounter);
        ASSERT_TRUE(errors_.lines().empty()) << errors_.lines().front();
        ASSERT_FALSE(fs::exists(path_ + ".corrupt-1"));
        lastCounter = counter;
    }
    // If no child had ever finished a flush, each check above would have passed on the defaults;
    // this makes sure that real states were tested.
    EXPECT_GT(lastCounter, 0);
}

}  // namespace
