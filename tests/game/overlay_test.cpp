// The result overlay: when it shows, and where its buttons lead.
#include "../support/NodeSearch.h"
#include "EffectFunc.h"
#include "GameEnviroment.h"
#include "GameFixture.h"
#include "MusicManager.h"
#include "OverMenu.h"
#include "RoundTable.h"
#include "engine/director/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"

using test_support::findButton;

class OverlayTest : public GameTest {
  protected:
    /// A stand-in round layer with the overlay of round `level` on it.
    engine::Ref<OverMenu> showOverlay(int level, bool won) {
        GameEnviroment::getInstance()->setLv(level);
        auto scene = engine::Scene::create();
        round = engine::Layer::create();
        scene->addChild(round);
        engine.director().runWithScene(scene);
        // The scene is made the running one before the overlay joins it, so the overlay's delay is
        // counted from the steps the test takes afterwards.
        clock.step();
        auto overlay = OverMenu::create(level, won);
        // The overlay has to sit on the round, because its backdrop is added to its parent and not
        // to itself. At 100 it lies above that backdrop, which has z order 10.
        round->addChild(overlay, 100);
        return overlay;
    }
    engine::Ref<engine::Layer> round;
};

TEST_F(OverlayTest, ThePanelComesOneSecondLaterWithTheResult) {
    auto overlay = showOverlay(3, false);
    // Sixty steps use up the second and still show nothing; the panel comes with the sixty-first.
    clock.step(60);
    EXPECT_EQ(overlay->getChildrenCount(), 0u) << "nothing is shown before one second";
    clock.step();
    ASSERT_EQ(overlay->getChildrenCount(), 1u);
    EXPECT_TRUE(findButton(overlay.get(), "menuRestart"));
    EXPECT_FALSE(findButton(overlay.get(), "menuNext"));
    // The backdrop goes onto the round itself, stretched to the width on an 1136 basis.
    engine::Node* backdrop = nullptr;
    // The backdrop is known by its z order alone. The overlay is a child of the round too, but its
    // 100 keeps it from matching.
    for (const auto& child : round->getChildren()) {
        if (child->getZOrder() == 10)
            backdrop = child.get();
    }
    ASSERT_TRUE(backdrop);
    EXPECT_FLOAT_EQ(backdrop->getScaleX(), 960.0f / 1136.0f);
    EXPECT_FLOAT_EQ(backdrop->getScaleY(), 1);
}

TEST_F(OverlayTest, NextAfterTheLastRoundLeadsToTheFinale) {
    const int last = RoundSceneMgr::kRoundCount;
    // The last round's effects are loaded first; without this the checks that they were released
    // would pass with nothing having been released.
    MusicManager::getInstance()->preloadWav(last);
    auto overlay = showOverlay(last, true);
    clock.advance(1.6);
    engine::MenuItem* next = findButton(overlay.get(), "menuNext");
    ASSERT_TRUE(next);
    next->activate();
    // There is no round after the last, so the level stays where it is, unlike the step from 7 to
    // 8 in an earlier round.
    EXPECT_EQ(GameEnviroment::getInstance()->getLv(), last);
    // A row may have empty places, which are null and skipped. The clock has not moved since the
    // press, so the release happens within the press itself.
    for (const char* effect : roundRow(last).effects) {
        if (effect) {
            EXPECT_FALSE(engine.audio().isEffectLoaded(effect)) << effect;
        }
    }
    EXPECT_TRUE(engine.audio().isEffectLoaded("wav/enemyko.mp3"));
    clock.advance(0.5);
    engine::Scene* running = engine.director().getRunningScene();
    ASSERT_TRUE(running);
    ASSERT_EQ(running->getChildrenCount(), 1u);
    EXPECT_EQ(running->getChildren().front()->className(), "Finish");
}

// The panel goes on from the round that made it, whatever the current level says meanwhile:
// the next button to the round after it, the restart button to itself.
class OverlayButtons : public OverlayTest, public ::testing::WithParamInterface<bool> {};

TEST_P(OverlayButtons, GoOnFromThePanelsOwnRound) {
    const bool won = GetParam();
    auto overlay = showOverlay(7, won);
    // The level changes before the panel appears, so the panel is both built and pressed while it
    // says 3. Following it would lead to Round4 or Round3 instead of Round8 or Round7.
    GameEnviroment::getInstance()->setLv(3);
    clock.advance(1.6);
    findButton(overlay.get(), won ? "menuNext" : "menuRestart")->activate();
    clock.advance(0.5);
    engine::Scene* running = engine.director().getRunningScene();
    ASSERT_TRUE(running);
    ASSERT_EQ(running->getChildrenCount(), 1u);
    EXPECT_EQ(running->getChildren().front()->className(), won ? "Round8" : "Round7");
}

INSTANTIATE_TEST_SUITE_P(Results, OverlayButtons, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Won" : "Lost");
                         });

TEST_F(OverlayTest, NextRaisesTheLevelBeforeTheScreenCloses) {
    auto overlay = showOverlay(7, true);
    clock.advance(1.6);
    findButton(overlay.get(), "menuNext")->activate();
    // Read straight after the press with no clock step between, so the level must rise in the
    // button's own call and not when the next scene starts.
    EXPECT_EQ(GameEnviroment::getInstance()->getLv(), 8);
    EXPECT_TRUE(overlay->getChildByTag(kTransitionTag)) << "the screen closes on the overlay";
}
