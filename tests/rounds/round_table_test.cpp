// Each round takes its music from its row of the round table: entering round N starts the
// group its row names, one of the group tracks, and asking for that group again restarts
// nothing.
#include <regex>
#include <string>

#include "../support/RoundOnStage.h"
#include "MusicManager.h"
#include "RoundTable.h"

// Opens each round in turn on the shared fixture, reads the path of the background music that is
// playing, and checks that the round's own number is one of those in the folder name.
class RoundTableTest : public test_support::RoundOnStage<>,
                       public testing::WithParamInterface<int> {};

TEST_P(RoundTableTest, TheRoundStartsTheMusicGroupOfItsRow) {
    const int round = GetParam();
    ASSERT_NO_FATAL_FAILURE(openRound(round));
    EXPECT_EQ(round_->roundNumber(), round);
    const std::string track(engine.audio().backgroundMusicPath());
    EXPECT_TRUE(std::regex_match(track, std::regex(R"(wav/round[0-9_]+/back\.mp3)"))) << track;
    MusicManager* music = MusicManager::getInstance();
    EXPECT_EQ(music->currentMusicPath(), track);
    // The guarded group call keeps the track that is playing: the row's group is the one on.
    (music->*roundRow(round).musicGroup)();
    EXPECT_EQ(music->currentMusicPath(), track);
}

// Range leaves out its end value, hence the + 1 to reach the last round.
INSTANTIATE_TEST_SUITE_P(Rounds, RoundTableTest, testing::Range(1, RoundSceneMgr::kRoundCount + 1),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Round" + std::to_string(info.param);
                         });
