// Every list of rounds follows the round table: a row added to it is a round the command line
// can start, the monkey storms, the scenarios and the per-round tests cover, and the level
// select shows, without another list to edit.
#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

#include "GameFixture.h"
#include "RoundCount.h"
#include "RoundSceneMgr.h"
#include "SelectScene.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "shell/Options.h"

namespace {
// The names of every test this build registers with CTest.
std::set<std::string> registeredTests() {
    // The -N option makes ctest list the tests without running them, so this test does not start
    // itself again. Both paths are quoted because the shell would split them at spaces.
    const std::string command =
        std::string("\"") + TT_CTEST_COMMAND + "\" --test-dir \"" + TT_BINARY_DIR + "\" -N";
    std::set<std::string> names;
    FILE* listing = popen(command.c_str(), "r");
    // A listing that cannot be started gives an empty set, which the caller's ASSERT_FALSE turns
    // into a failure.
    if (!listing)
        return names;
    char line[4096];
    while (std::fgets(line, sizeof line, listing)) {
        // "  Test  #12: monkey.Round3", a parameterised test with "  # GetParam() = 3" after it
        const std::string text(line);
        const size_t colon = text.find(": ");
        if (text.find("Test") == std::string::npos || colon == std::string::npos)
            continue;
        const std::string name = text.substr(colon + 2);
        // npos is the largest size_t, so std::min picks whichever mark is present: the two spaces
        // before a parameter note, or else the line end. With neither, substr keeps the whole
        // rest.
        names.insert(name.substr(0, std::min(name.find("  #"), name.find_first_of("\r\n"))));
    }
    pclose(listing);
    return names;
}

// The set is sorted, so names with the prefix stand together from lower_bound on, and looking at
// that one name is enough.
bool anyStartsWith(const std::set<std::string>& names, const std::string& prefix) {
    const auto it = names.lower_bound(prefix);
    return it != names.end() && it->rfind(prefix, 0) == 0;
}

bool anyEndsWith(const std::set<std::string>& names, const std::string& start,
                 const std::string& end) {
    for (const std::string& name : names) {
        // The size check comes first because name.size() - end.size() would wrap around for a name
        // shorter than the ending.
        if (name.rfind(start, 0) == 0 && name.size() >= end.size() &&
            name.compare(name.size() - end.size(), end.size(), end) == 0)
            return true;
    }
    return false;
}
}  // namespace

TEST(RoundLists, TheCountCMakeReadIsTheTablesRowCount) {
    EXPECT_EQ(kTableRoundCount, RoundSceneMgr::kRoundCount);
    EXPECT_EQ(RoundSceneMgr::GetRoundNum(), RoundSceneMgr::kRoundCount);
}

TEST(RoundLists, EveryRoundOfTheTableIsTestedAndNoOtherIs) {
    const std::set<std::string> tests = registeredTests();
    ASSERT_FALSE(tests.empty()) << "ctest listed no tests";
    // The loop goes one round past the table: that extra round must have no tests and must be
    // refused by --start, which catches a list longer than the table.
    for (int round = 1; round <= RoundSceneMgr::kRoundCount + 1; ++round) {
        const bool inTable = round <= RoundSceneMgr::kRoundCount;
        const std::string name = "Round" + std::to_string(round);
        SCOPED_TRACE(name);
        EXPECT_EQ(tests.count("monkey." + name), inTable ? 1u : 0u);
        // The ".win" right after the number keeps round 1 from being satisfied by a test of round
        // 10; "scenario.round1.win2" would still count.
        EXPECT_EQ(anyStartsWith(tests, "scenario.round" + std::to_string(round) + ".win"), inTable);
        // One test of the suite is enough. The slash in the ending stops "/Round1" from matching a
        // name that ends in "/Round11".
        for (const char* suite : {"EveryRound/TouchBoxes.", "EveryRound/ResultOnce.",
                                  "Rounds/TopBarTest.", "Rounds/RoundTableTest."}) {
            EXPECT_EQ(anyEndsWith(tests, suite, "/" + name), inTable) << suite;
        }
        std::string error;
        EXPECT_EQ(shell::parseOptions({"--start", name}, &error).has_value(), inTable) << error;
    }
}

using RoundListsOnStage = GameTest;

TEST_F(RoundListsOnStage, TheLevelSelectHasATileAndAStarForEveryRound) {
    engine.director().runWithScene(SelectScene::scene());
    clock.step();
    engine::Node* root = engine.director().getRunningScene()->getChildren().front().get();
    engine::Node* menu = root->findDescendantByName("m_menu");
    ASSERT_TRUE(menu);
    for (int round = 1; round <= RoundSceneMgr::kRoundCount; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Tiles are found by tag, which is the round number counted from 1, while stars carry that
        // number in their name.
        EXPECT_TRUE(menu->getChildByTag(round));
        EXPECT_TRUE(root->findDescendantByName("m_spStar" + std::to_string(round)));
    }
    EXPECT_FALSE(menu->getChildByTag(RoundSceneMgr::kRoundCount + 1));
    EXPECT_EQ(errors, std::vector<std::string>{});
}
