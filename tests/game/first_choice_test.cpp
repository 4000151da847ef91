// The first choice wins on every screen whose button leads away from it: two presses in one
// frame (a double click in the window) or a second press while the screen closes do what the
// first alone does, and the back key waits with them.
#include "../support/NodeSearch.h"
#include "EffectFunc.h"
#include "Finish.h"
#include "GameEnviroment.h"
#include "GameFixture.h"
#include "MainScene.h"
#include "MusicManager.h"
#include "OverMenu.h"
#include "RoundFrame.h"
#include "RoundSceneMgr.h"
#include "Welcom.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"

using test_support::findButton;

namespace {

// The count takes in the node itself and its whole subtree, so the search can begin at a scene or
// at its root layer. The node must not be null, as its tag is read at once.
int countTransitionSprites(engine::Node* node) {
    int count = node->getTag() == kTransitionTag ? 1 : 0;
    for (const auto& child : node->getChildren())
        count += countTransitionSprites(child.get());
    return count;
}
}  // namespace

class FirstChoiceTest : public GameTest {
  protected:
    // The recorder is a member of this class and so dies before the engine, which belongs to the
    // base class. The destructor detaches it first, so the engine is not left with a pointer to a
    // dead observer.
    FirstChoiceTest() { engine.audio().setObserver(&sounds); }
    ~FirstChoiceTest() override { engine.audio().setObserver(nullptr); }

    // Counts the menu sound since the last `sounds.clear()`, so a test clears the recorder just
    // before the presses it wants to judge.
    int clicks() const {
        int count = 0;
        for (const auto& call : sounds.calls()) {
            if (call.op == engine::AudioOp::PlayEffect && call.path == "wav/menuSelect.mp3")
                ++count;
        }
        return count;
    }
    /// Presses the button twice in the same frame, then lets `seconds` pass.
    void doubleClick(const std::string& selector, double seconds) {
        engine::MenuItem* button = findButton(runningRoot(), selector);
        // A failed ASSERT returns from this helper only; the calling test goes on to its next
        // line.
        ASSERT_TRUE(button) << selector;
        // The first press may start taking the scene apart. This reference keeps the button alive
        // for the second press.
        engine::Ref<engine::MenuItem> keep(button);
        sounds.clear();
        button->activate();
        button->activate();
        EXPECT_EQ(clicks(), 1) << selector << ": the second press makes no sound";
        clock.advance(seconds);
    }

    engine::AudioRecorder sounds;
};

struct TitleCase {
    const char* first;
    const char* second;
    // Class of the root expected to be running after both presses, and the depth of the scene
    // stack with it: 2 where the title stays underneath, 1 where the new screen took its place.
    const char* lands;
    size_t stack;
};

class TitleChoiceTest : public FirstChoiceTest, public testing::WithParamInterface<TitleCase> {};

TEST_P(TitleChoiceTest, TheFirstButtonWins) {
    const TitleCase& c = GetParam();
    engine.director().runWithScene(MainScene::scene());
    clock.step();
    engine::Node* title = runningRoot();
    ASSERT_TRUE(title);
    sounds.clear();
    findButton(title, c.first)->activate();
    findButton(title, c.second)->activate();
    engine.backKey().dispatchBackKey();  // the title's back key would quit
    EXPECT_EQ(clicks(), 1);
    // The back key was sent after the presses but before any time passed, so a key that got
    // through would show as an ended director below.
    clock.advance(0.7);
    EXPECT_FALSE(engine.director().isEnded());
    EXPECT_EQ(runningClass(), c.lands);
    EXPECT_EQ(engine.director().sceneStackSize(), c.stack);
}

INSTANTIATE_TEST_SUITE_P(Presses, TitleChoiceTest,
                         testing::Values(TitleCase{"menuPlay", "menuPlay", "Welcom", 2},
                                         TitleCase{"menuSelect", "menuSelect", "SelectScene", 1},
                                         TitleCase{"menuPlay", "menuSelect", "Welcom", 2},
                                         TitleCase{"menuSelect", "menuPlay", "SelectScene", 1}),
                         [](const testing::TestParamInfo<TitleCase>& info) {
                             // Gives names such as `menuPlay_then_menuSelect`. GoogleTest needs
                             // them unique, so a new case must not repeat a pair.
                             return std::string(info.param.first) + "_then_" + info.param.second;
                         });

// The first press blocks later ones only until the title is shown again. The pop brings the same
// title back, and the double click must then open one Welcom: depth 2, where a second push would
// make it 3.
TEST_F(FirstChoiceTest, TheTitleChoosesAgainWhenItComesBack) {
    engine.director().runWithScene(MainScene::scene());
    clock.step();
    findButton(runningRoot(), "menuPlay")->activate();
    clock.step();
    ASSERT_EQ(runningClass(), "Welcom");
    engine.director().popScene();
    clock.step();
    ASSERT_EQ(runningClass(), "MainScene");
    doubleClick("menuPlay", 0.1);
    EXPECT_EQ(runningClass(), "Welcom");
    EXPECT_EQ(engine.director().sceneStackSize(), 2u);
}

TEST_F(FirstChoiceTest, IntroPagesContinueOnce) {
    engine.director().runWithScene(MainScene::scene());
    // The title underneath tells a replaced page from a pushed one: the depth stays 2 all the way
    // from Welcom to Round1.
    engine.director().pushScene(Welcom::scene());
    clock.step();
    doubleClick("menuContinue", 0.1);
    ASSERT_EQ(runningClass(), "Welcom2");
    // No time is let pass here, so the closing transition is still in the tree to be counted. The
    // 0.6 seconds after it let the page close.
    doubleClick("menuContinue", 0);
    EXPECT_EQ(countTransitionSprites(runningRoot()), 1) << "one closing transition";
    clock.advance(0.6);
    EXPECT_EQ(runningClass(), "Round1");
    EXPECT_EQ(engine.director().sceneStackSize(), 2u);
}

TEST_F(FirstChoiceTest, TheFinaleLeavesOnce) {
    engine.director().runWithScene(MainScene::scene());
    engine.director().pushScene(Finish::scene());
    clock.advance(0.5);
    ASSERT_EQ(runningClass(), "Finish");
    doubleClick("menuExit", 0.1);
    EXPECT_FALSE(engine.director().isEnded()) << "a second pop would empty the stack";
    EXPECT_EQ(runningClass(), "MainScene");
    EXPECT_EQ(engine.director().sceneStackSize(), 1u);
}

TEST_F(FirstChoiceTest, RestartChoosesOnceAndTheBackKeyWaits) {
    // The effect set goes by the round's number and the scene by an index from 0, so 4 and 3 both
    // mean Round4.
    MusicManager::getInstance()->preloadWav(4);
    engine.director().runWithScene(MainScene::scene());
    engine.director().pushScene(RoundSceneMgr::GetRoundScene(3));
    clock.advance(0.5);
    auto* round = dynamic_cast<RoundFrame*>(runningRoot());
    ASSERT_TRUE(round);
    ASSERT_EQ(round->roundState(), kRoundOpen);
    round->gameOver(0);  // an open round's result step is a loss
    // The panel appears one second after the result and then spins in; its button is pressed after
    // both.
    clock.advance(1.6);
    doubleClick("menuRestart", 0);
    engine.backKey().dispatchBackKey();
    EXPECT_EQ(clicks(), 1) << "the back key waits for the panel's choice";
    EXPECT_EQ(countTransitionSprites(engine.director().getRunningScene()), 1);
    clock.advance(0.6);
    EXPECT_EQ(runningClass(), "Round4");
    // The class name is the same before and after a restart, so only the address tells the new
    // round from the old. The old pointer is compared here and not followed, as its layer may be
    // gone.
    EXPECT_NE(runningRoot(), round);
    EXPECT_EQ(engine.director().sceneStackSize(), 2u) << "the round replaced itself";
}
