// A screen whose files are still on their way (the page streams them) opens behind the loading
// card: the title's play shows the card in the player's language, the card takes the touches
// meant for the buttons under it, the screen opens by itself once its files are here, and a
// card whose scene went away opens nothing.
#include <memory>
#include <set>
#include <string>

#include "../support/NodeSearch.h"
#include "GameFixture.h"
#include "MainScene.h"
#include "WaitingCard.h"
#include "engine/core/FileArrivals.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"

namespace {
/// Files that arrive when the test says so: every screen named in `waiting` is at `share`.
class HeldFiles : public engine::FileArrivals {
  public:
    float shareArrived(const std::string& screen) const override {
        return waiting.count(screen) ? share : 1.f;
    }
    void hurry(const std::string& screen) override { hurried.insert(screen); }
    bool isOnItsWay(const std::string&) const override { return false; }

    std::set<std::string> waiting;
    std::set<std::string> hurried;
    float share = 0.4f;
};

struct LanguageCase {
    engine::Language language;
    const char* loading;
};
}  // namespace

class WaitingCardTest : public GameTest, public testing::WithParamInterface<LanguageCase> {
  protected:
    WaitingCardTest() {
        auto held = std::make_unique<HeldFiles>();
        files = held.get();
        engine.files().setArrivals(std::move(held));
    }

    WaitingCard* card() {
        engine::Scene* scene = engine.director().getRunningScene();
        return scene
                   ? test_support::findFirst<WaitingCard>(scene, [](WaitingCard&) { return true; })
                   : nullptr;
    }
    void tapAt(engine::Vec2 at) {
        engine::Touch finger(0, at);
        engine.touches().dispatch(engine::TouchPhase::Began, finger);
        engine.touches().dispatch(engine::TouchPhase::Ended, finger);
        clock.step();
    }

    HeldFiles* files = nullptr;
};

TEST_P(WaitingCardTest, TheIntroWaitsBehindTheCardAndOpensWhenItsFilesArrive) {
    engine.platform().setLanguage(GetParam().language);
    files->waiting = {"Welcom"};
    engine.director().runWithScene(MainScene::scene());
    clock.advance(0.5);
    engine::MenuItem* play = test_support::findButton(runningRoot(), "menuPlay");
    ASSERT_TRUE(play);
    const engine::Vec2 playAt = play->convertToWorldSpaceAR({0, 0});
    tapAt(playAt);

    clock.advance(0.5);
    EXPECT_EQ(runningClass(), "MainScene");
    ASSERT_TRUE(card());
    EXPECT_EQ(files->hurried, std::set<std::string>{"Welcom"});
    auto* text =
        test_support::findFirst<engine::LabelTTF>(card(), [](engine::LabelTTF&) { return true; });
    ASSERT_TRUE(text);
    EXPECT_EQ(text->getString(), GetParam().loading);

    // The card takes the finger: the button under it is not even pressed.
    engine::Touch finger(0, playAt);
    engine.touches().dispatch(engine::TouchPhase::Began, finger);
    EXPECT_FALSE(play->isSelected());
    engine.touches().dispatch(engine::TouchPhase::Ended, finger);
    clock.step();
    EXPECT_EQ(runningClass(), "MainScene");

    files->share = 1;
    clock.advance(0.2);
    EXPECT_EQ(runningClass(), "Welcom");
    EXPECT_EQ(engine.director().sceneStackSize(), 2u)
        << "the intro over the title, as without waiting";
    EXPECT_TRUE(errors.empty()) << errors.front();
}

INSTANTIATE_TEST_SUITE_P(Languages, WaitingCardTest,
                         testing::Values(LanguageCase{engine::English, "Loading… 40%"},
                                         LanguageCase{engine::Chinese, "正在载入… 40%"}),
                         [](const testing::TestParamInfo<LanguageCase>& info) {
                             return info.param.language == engine::Chinese ? "Chinese" : "English";
                         });

TEST_F(GameTest, ACardWhoseSceneWentAwayOpensNothing) {
    auto held = std::make_unique<HeldFiles>();
    HeldFiles* files = held.get();
    engine.files().setArrivals(std::move(held));
    files->waiting = {"Round7"};
    engine.director().runWithScene(MainScene::scene());
    clock.step();
    bool opened = false;
    openWhenArrived("Round7", [&opened] { opened = true; });
    engine.director().replaceScene(MainScene::scene());
    clock.step();
    files->share = 1;
    clock.advance(0.2);
    EXPECT_FALSE(opened);
}

TEST_F(GameTest, OnADiskAScreenOpensAtOnce) {
    engine.director().runWithScene(MainScene::scene());
    clock.step();
    bool opened = false;
    openWhenArrived("Round7", [&opened] { opened = true; });
    EXPECT_TRUE(opened);
}
