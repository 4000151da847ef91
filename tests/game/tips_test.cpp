// The in-round menu's tips: one bulb each, in the device's language, and a message without bulbs.
#include "../support/NodeSearch.h"
#include "GameFixture.h"
#include "MainScene.h"
#include "RoundSceneMgr.h"
#include "engine/director/Director.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"

using test_support::findFirst;

class TipsTest : public GameTest {
  protected:
    // Language, message observer and bulb count are set before the round is built, so they already
    // hold when its scene first runs.
    void openRound1(int bulbs, engine::Language language) {
        engine.platform().setLanguage(language);
        engine.platform().setMessageBoxObserver(
            [this](std::string_view text, std::string_view title) {
                // Text and title are joined so that one string checks both; an empty title leaves
                // the "|" at the end.
                boxes.push_back(std::string(text) + "|" + std::string(title));
            });
        engine.store().setInt("titpkey", bulbs);
        engine.director().runWithScene(RoundSceneMgr::GetRoundScene(0));
        clock.step();
        scene = engine.director().getRunningScene();
    }
    /// Presses the tip button and lets the panel it brings land.
    void pressTip() {
        // The item is activated directly, without a touch. The result of the search is used
        // unchecked, so the scene must hold an item with this selector.
        findFirst<engine::MenuItem>(scene, [](engine::MenuItem& item) {
            return item.getSelectorName() == "menuTitp";
        })->activate();
        clock.advance(0.25);
    }
    // The first LabelTTF anywhere in the scene counts as the tip, so a second label in the round
    // could be mistaken for it. No label gives an empty string.
    std::string tipShown() {
        auto* label = findFirst<engine::LabelTTF>(scene, [](engine::LabelTTF&) { return true; });
        return label ? label->getString() : std::string();
    }
    // Borrowed from the director and set by openRound1, which must run before pressTip or
    // tipShown.
    engine::Scene* scene = nullptr;
    std::vector<std::string> boxes;
};

TEST_F(TipsTest, EachTipCostsABulbUntilNoneIsLeft) {
    openRound1(2, engine::Language::English);
    pressTip();
    EXPECT_EQ(tipShown(), "Click on the direction of the mouth in the middle ");
    // The default of -1 tells a missing key apart from a count that has reached 0.
    EXPECT_EQ(engine.store().getInt("titpkey", -1), 1);
    pressTip();  // again: the old panel is replaced and another bulb goes
    EXPECT_EQ(engine.store().getInt("titpkey", -1), 0);
    pressTip();
    // The list holds the boxes of all three presses, so exactly one entry also proves that the two
    // paid presses showed no message.
    EXPECT_EQ(boxes, (std::vector<std::string>{"Sorry, you have no enough light|"}));
    EXPECT_EQ(engine.store().getInt("titpkey", -1), 0);
    EXPECT_EQ(tipShown(), "") << "the old panel went when the message box came";
}

TEST_F(TipsTest, ChineseDevicesReadTheChineseTableAndMessage) {
    openRound1(1, engine::Language::Chinese);
    pressTip();
    EXPECT_EQ(tipShown(), "点击中上的嘴巴");
    pressTip();
    EXPECT_EQ(boxes, (std::vector<std::string>{"对不起,您的灯泡已不足|"}));
}

// Two fingers on the tip and the return at once: the first press of the menu wins.
struct TwoFingersCase {
    // The first two fields are menu selectors in the order they are pressed; the last two are the
    // bulbs left out of 2 and the class of the scene running afterwards.
    const char* first;
    const char* second;
    int bulbsLeft;
    const char* lands;
};

class TwoFingersOnTheMenuTest : public TipsTest,
                                public testing::WithParamInterface<TwoFingersCase> {};

TEST_P(TwoFingersOnTheMenuTest, OnePressOfTheMenuWins) {
    // The title goes under the round, unlike in openRound1, so that the return button has a scene
    // to go back to.
    engine.director().runWithScene(MainScene::scene());
    clock.step();
    engine.store().setInt("titpkey", 2);
    engine.director().pushScene(RoundSceneMgr::GetRoundScene(0));
    clock.advance(0.2);
    engine::Scene* round = engine.director().getRunningScene();
    auto button = [round](const char* selector) {
        return findFirst<engine::MenuItem>(round, [selector](engine::MenuItem& item) {
            return item.getSelectorName() == selector;
        });
    };
    // The references keep both items alive through both presses, even if the first one leaves the
    // round.
    engine::Ref<engine::MenuItem> first(button(GetParam().first));
    engine::Ref<engine::MenuItem> second(button(GetParam().second));
    ASSERT_TRUE(first && second);
    // The clock does not move between the presses, so the second comes before any frame could have
    // acted on the first.
    first->activate();
    second->activate();
    clock.advance(0.6);
    // Tip first spends one bulb, 2 to 1, and the round stays; return first keeps both bulbs and
    // ends on the title.
    EXPECT_EQ(engine.store().getInt("titpkey", -1), GetParam().bulbsLeft);
    EXPECT_EQ(runningClass(), GetParam().lands);
}

INSTANTIATE_TEST_SUITE_P(Orders, TwoFingersOnTheMenuTest,
                         testing::Values(TwoFingersCase{"menuTitp", "menuReturn", 1, "Round1"},
                                         TwoFingersCase{"menuReturn", "menuTitp", 2, "MainScene"}),
                         [](const testing::TestParamInfo<TwoFingersCase>& info) {
                             // GoogleTest allows only letters, digits and underscores here, which
                             // gives names such as menuTitp_first.
                             return std::string(info.param.first) + "_first";
                         });
