// The level select's covers and stars, refreshed whenever it comes back on the stage.
#include "GameFixture.h"
#include "SelectScene.h"
#include "engine/director/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"

using SelectTest = GameTest;

TEST_F(SelectTest, CoversAndStarsFollowTheSavedProgressAtEveryEntry) {
    auto& store = engine.store();
    // Progress uses two keys per round: "round" plus the number uncovers it, and "roundpass" plus
    // the number shows its star. They are saved before the scene is built so that its first entry
    // reads them.
    store.setBool("round1", true);
    store.setBool("roundpass1", true);
    store.setBool("round2", true);  // opened and lost: uncovered, no star
    engine.director().runWithScene(SelectScene::scene());
    clock.step();
    engine::Node* root = engine.director().getRunningScene()->getChildren().front().get();
    engine::Node* menu = root->findDescendantByName("m_menu");
    ASSERT_TRUE(menu);
    // A cover is a child of the round's button, tagged 999 plus the round, so round 3 has its
    // cover at tag 1002. Null means uncovered; the button itself has to exist, since it is used
    // unchecked.
    auto covered = [&](int round) {
        return menu->getChildByTag(round)->getChildByTag(999 + round);
    };
    EXPECT_FALSE(covered(1));
    EXPECT_FALSE(covered(2));
    ASSERT_TRUE(covered(3));
    EXPECT_EQ(covered(3)->getOpacity(), 125);
    EXPECT_EQ(covered(3)->getContentSize(), menu->getChildByTag(3)->getContentSize());
    EXPECT_TRUE(root->findDescendantByName("m_spStar1")->isVisible());
    EXPECT_FALSE(root->findDescendantByName("m_spStar2")->isVisible());
    EXPECT_FALSE(root->findDescendantByName("m_weibo")->isVisible());

    // A round played meanwhile opens round 3; coming back refreshes without rebuilding.
    engine.director().pushScene(engine::Scene::create());
    clock.step();
    store.setBool("round3", true);
    store.setBool("roundpass2", true);
    engine.director().popScene();
    clock.step();
    // The same root pointer shows that the scene was kept on the stack, so the changed covers and
    // stars come from a refresh on entry.
    EXPECT_EQ(engine.director().getRunningScene()->getChildren().front().get(), root);
    EXPECT_FALSE(covered(3));
    // Opening round 3 must not uncover the one after it.
    EXPECT_TRUE(covered(4));
    EXPECT_TRUE(root->findDescendantByName("m_spStar2")->isVisible());
}
