// Leaving a round frees its pictures: afterwards only the textures of the scenes still on the
// stack stay in memory.
#include "GameFixture.h"
#include "MainScene.h"
#include "RoundSceneMgr.h"
#include "engine/director/Director.h"
#include "engine/media/TextureCache.h"

using TexturesTest = GameTest;

TEST_F(TexturesTest, EveryRoundLeavesTheCacheAsItFoundIt) {
    engine.director().runWithScene(MainScene::scene());
    clock.step();
    engine.textures().removeUnusedTextures();
    const size_t titleTextures = engine.textures().textureCount();
    const size_t titleBytes = engine.textures().memoryBytes();
    ASSERT_GT(titleTextures, 0u);
    for (int index = 0; index < RoundSceneMgr::GetRoundNum(); ++index) {
        auto round = RoundSceneMgr::GetRoundScene(index);
        if (!round)
            continue;  // a round still to come
        SCOPED_TRACE("round " + std::to_string(index + 1));
        engine.director().pushScene(round);
        round = nullptr;
        clock.advance(1);
        EXPECT_GT(engine.textures().textureCount(), titleTextures);
        engine.director().popScene();
        clock.step();  // the round is destroyed, and drops what nothing else uses
        EXPECT_EQ(engine.textures().textureCount(), titleTextures);
        EXPECT_EQ(engine.textures().memoryBytes(), titleBytes);
    }
}
