// Each round takes its facts from the one table of the round frame: entering round N starts the
// music group whose folder names N ("wav/round3_6_13_17/back.mp3" for rounds 3, 6, 13, 17).
#include <regex>
#include <set>
#include <string>

#include "../support/RoundOnStage.h"
#include "MusicManager.h"
#include "RoundSceneMgr.h"

// Opens each round in turn on the shared fixture, reads the path of the background music that is
// playing, and checks that the round's own number is one of those in the folder name.
class RoundTableTest : public test_support::RoundOnStage<>,
                       public testing::WithParamInterface<int> {};

TEST_P(RoundTableTest, TheRoundStartsTheMusicGroupThatNamesIt) {
    const int round = GetParam();
    ASSERT_NO_FATAL_FAILURE(openRound(round));
    EXPECT_EQ(round_->roundNumber(), round);
    const std::string track(engine.audio().backgroundMusicPath());
    std::smatch folder;
    // regex_match must fit the whole path, and a miss ends the test here, before the capture is
    // read.
    ASSERT_TRUE(std::regex_match(track, folder, std::regex(R"(wav/round([0-9_]+)/back\.mp3)")))
        << track;
    std::set<int> rounds;
    const std::string numbers = folder[1];
    const std::regex number("[0-9]+");
    for (std::sregex_iterator it(numbers.begin(), numbers.end(), number), end; it != end; ++it) {
        // Whole numbers are compared: "3_6_13_17" becomes {3, 6, 13, 17}, so round 1 is not found
        // inside 13. The set drops repeats, so a size of 4 means four different rounds.
        rounds.insert(std::stoi(it->str()));
    }
    EXPECT_EQ(rounds.size(), 4u) << track;
    EXPECT_TRUE(rounds.count(round)) << track;
    EXPECT_EQ(MusicManager::getInstance()->currentMusicPath(), track);
}

// Range leaves out its end value, hence the + 1 to reach the last round.
INSTANTIATE_TEST_SUITE_P(Rounds, RoundTableTest, testing::Range(1, RoundSceneMgr::kRoundCount + 1),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Round" + std::to_string(info.param);
                         });
