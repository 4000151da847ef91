// Every screen of the game builds from its shipped layout with the game's own classes, and not a
// single error line is written while it is built and while it runs for a moment.
#include <filesystem>

#include "Finish.h"
#include "GameFixture.h"
#include "MainScene.h"
#include "RoundSceneMgr.h"
#include "SelectScene.h"
#include "Welcom.h"
#include "engine/director/Director.h"

namespace {
struct Screen {
    const char* name;
    engine::Ref<engine::Scene> (*build)();
};
}  // namespace

using SceneBuildTest = GameTest;

TEST_F(SceneBuildTest, MenuScreensBuildAndRunWithoutAnError) {
    const Screen screens[] = {{"MainScene", MainScene::scene},
                              {"Welcom", Welcom::scene},
                              {"Welcom2", Welcom2::scene},
                              {"SelectScene", SelectScene::scene},
                              {"Finish", Finish::scene}};
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        auto scene = screen.build();
        ASSERT_TRUE(scene);
        engine.director().pushScene(scene);
        clock.advance(4);
        EXPECT_EQ(errors, std::vector<std::string>{});
        errors.clear();
    }
}

TEST_F(SceneBuildTest, EveryShippedRoundBuildsAndRunsWithoutAnError) {
    int built = 0;
    for (int index = 0; index < RoundSceneMgr::GetRoundNum(); ++index) {
        const std::string layout = TT_SOURCE_DIR "/Resources/ccb/Round" +
                                   std::to_string(index + 1) + "_960x640.ccbi";
        if (!std::filesystem::exists(layout)) continue;  // a round still to come
        SCOPED_TRACE(layout);
        auto scene = RoundSceneMgr::GetRoundScene(index);
        ASSERT_TRUE(scene);
        engine.director().pushScene(scene);
        clock.advance(2);
        EXPECT_EQ(errors, std::vector<std::string>{});
        errors.clear();
        ++built;
    }
    EXPECT_GE(built, 1);
}

TEST_F(SceneBuildTest, ARoundThatCannotBeBuiltLeavesTheRunningSceneWithOneErrorLine) {
    engine.director().runWithScene(MainScene::scene());
    clock.step();
    engine::Scene* title = engine.director().getRunningScene();
    // A round whose layout is missing from the assets: no scene, one line naming the layout.
    const int missing = [] {
        for (int index = 0; index < RoundSceneMgr::GetRoundNum(); ++index) {
            if (!std::filesystem::exists(TT_SOURCE_DIR "/Resources/ccb/Round" +
                                         std::to_string(index + 1) + "_960x640.ccbi")) {
                return index;
            }
        }
        return -1;
    }();
    if (missing < 0) GTEST_SKIP() << "every round is in the game";
    EXPECT_FALSE(RoundSceneMgr::GetRoundScene(missing));
    clock.step();
    EXPECT_EQ(engine.director().getRunningScene(), title);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Round" + std::to_string(missing + 1) + "_960x640.ccbi"),
              std::string::npos)
        << errors[0];
}
