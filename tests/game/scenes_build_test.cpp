// Every screen of the game builds from its shipped layout with the game's own classes, and not a
// single error line is written while it is built and while it runs for a moment.
#include <filesystem>
#include <fstream>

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

// Every row of the round table is a shipped round: its layout is there and builds its class.
TEST_F(SceneBuildTest, EveryRoundOfTheTableBuildsAndRunsWithoutAnError) {
    for (int index = 0; index < RoundSceneMgr::GetRoundNum(); ++index) {
        const std::string name = "Round" + std::to_string(index + 1);
        const std::string layout = TT_SOURCE_DIR "/Resources/ccb/" + name + "_960x640.ccbi";
        SCOPED_TRACE(layout);
        EXPECT_TRUE(std::filesystem::exists(layout));
        auto scene = RoundSceneMgr::GetRoundScene(index);
        ASSERT_TRUE(scene);
        ASSERT_FALSE(scene->getChildren().empty());
        EXPECT_EQ(scene->getChildren().front()->className(), name);
        engine.director().pushScene(scene);
        clock.advance(2);
        EXPECT_EQ(errors, std::vector<std::string>{});
        errors.clear();
    }
}

TEST_F(SceneBuildTest, ARoundThatCannotBeBuiltLeavesTheRunningSceneWithOneErrorLine) {
    // A broken install: round 5's layout is not a layout. A folder searched before the game's
    // own assets holds the broken copy.
    const std::filesystem::path shadow = save.path / "shadow";
    std::filesystem::create_directories(shadow / "ccb");
    std::ofstream(shadow / "ccb" / "Round5_960x640.ccbi") << "{ this is not a layout";
    engine.files().setSearchPaths({shadow.string(), TT_SOURCE_DIR "/Resources"});
    engine.director().runWithScene(MainScene::scene());
    clock.step();
    engine::Scene* title = engine.director().getRunningScene();
    EXPECT_FALSE(RoundSceneMgr::GetRoundScene(4));
    clock.step();
    EXPECT_EQ(engine.director().getRunningScene(), title);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Round5_960x640.ccbi"), std::string::npos) << errors[0];
}
