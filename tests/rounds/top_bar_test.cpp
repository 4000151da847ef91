// The top bar (tip button, bulb count, level, return button) looks and behaves the same in every
// round: the same places, nothing crowding anything, and under the result panel it is dimmed
// and takes no touches.
#include <functional>
#include <vector>

#include "../support/NodeSearch.h"
#include "../support/RoundOnStage.h"
#include "MenuLayer.h"
#include "RoundSceneMgr.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/store/KeyValueStore.h"

using test_support::findNode;

namespace {

engine::Rect worldBox(const engine::Node* node) {
    const engine::Rect local{{0, 0}, node->getContentSize()};
    const engine::Vec2 a = node->convertToWorldSpace(local.origin);
    const engine::Vec2 b = node->convertToWorldSpace({local.maxX(), local.maxY()});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

bool contains(const engine::Rect& outer, const engine::Rect& inner) {
    return inner.minX() >= outer.minX() - 0.5f && inner.maxX() <= outer.maxX() + 0.5f &&
           inner.minY() >= outer.minY() - 0.5f && inner.maxY() <= outer.maxY() + 0.5f;
}

// How far apart two boxes are along x (negative when they overlap there).
float gapAlongX(const engine::Rect& left, const engine::Rect& right) {
    return right.minX() - left.maxX();
}

/// What the player sees of the top bar, in world coordinates.
struct TopBar {
    engine::Rect tip, count, countPlate, level, levelPlate, back;
};
}  // namespace

class TopBarTest : public test_support::RoundOnStage<>, public testing::WithParamInterface<int> {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(launch());
        engine.store().setInt("titpkey", 12);  // two digits: the widest count a player reaches
        ASSERT_NO_FATAL_FAILURE(openRound(GetParam()));
        menu = findNode(round_, [](engine::Node& node) { return node.className() == "MenuLayer"; });
        ASSERT_TRUE(menu);
    }

    /// The round's in-round menu.
    engine::Node* menu = nullptr;

    static TopBar measure(engine::Node* menu) {
        auto bySelector = [menu](const char* selector) {
            return findNode(menu, [selector](engine::Node& node) {
                auto* item = dynamic_cast<engine::MenuItem*>(&node);
                return item && item->getSelectorName() == selector;
            });
        };
        auto plateUnder = [menu](engine::Node* label) {
            return findNode(menu, [label](engine::Node& node) {
                auto* sprite = dynamic_cast<engine::Sprite*>(&node);
                return sprite && sprite != label && sprite->getParent() == label->getParent() &&
                       contains(worldBox(sprite), worldBox(label)) &&
                       sprite->getZOrder() < label->getZOrder();
            });
        };
        engine::Node* count = menu->findDescendantByName("m_labelNum");
        engine::Node* level = menu->findDescendantByName("m_labelLv");
        engine::Node* tip = bySelector("menuTitp");
        engine::Node* back = bySelector("menuReturn");
        EXPECT_TRUE(count && level && tip && back);
        if (!(count && level && tip && back))
            return {};
        engine::Node* countPlate = plateUnder(count);
        engine::Node* levelPlate = plateUnder(level);
        EXPECT_TRUE(countPlate) << "the count stands on its plate";
        EXPECT_TRUE(levelPlate) << "the level stands on its plate";
        if (!countPlate || !levelPlate)
            return {};
        return {worldBox(tip),   worldBox(count),      worldBox(countPlate),
                worldBox(level), worldBox(levelPlate), worldBox(back)};
    }
};

TEST_P(TopBarTest, LooksTheSameInEveryRound) {
    const TopBar bar = measure(menu);
    // Round 1's bar is the one every round shows (the tip button in the top-left corner).
    EXPECT_NEAR(bar.tip.midX(), 38.4f, 0.5f);
    EXPECT_NEAR(bar.tip.midY(), 601.6f, 0.5f);
    EXPECT_NEAR(bar.back.maxX(), 960, 1);
    EXPECT_NEAR(bar.back.maxY(), 640, 1);
    EXPECT_GE(gapAlongX(bar.tip, bar.countPlate), 7.5f) << "the count keeps off the bulb";
    EXPECT_GE(gapAlongX(bar.levelPlate, bar.back), 7.5f) << "the level keeps off the return button";
    EXPECT_GE(bar.countPlate.minY(), 540);
    EXPECT_LE(bar.levelPlate.maxY(), 640);

    // Every round the same, to the unit: the count beside the bulb, the level beside the
    // return button, whatever the round's layout says.
    EXPECT_NEAR(bar.countPlate.minX(), bar.tip.maxX() + 8, 0.5f);
    EXPECT_NEAR(bar.countPlate.midY(), 585.6f, 0.5f);
    EXPECT_NEAR(bar.levelPlate.maxX(), bar.back.minX() - 8, 0.5f);
    EXPECT_NEAR(bar.levelPlate.midY(), 601.6f, 0.5f);
    EXPECT_NEAR(bar.back.midY(), bar.tip.midY(), 1);
    EXPECT_TRUE(contains(bar.countPlate, bar.count));
    EXPECT_TRUE(contains(bar.levelPlate, bar.level));
}

TEST_P(TopBarTest, IsDimmedAndAsleepUnderTheResultPanel) {
    round_->gameOver(0);
    wait(1.1f);  // the panel and its backdrop are up
    EXPECT_EQ(menu->getZOrder(), OverMenu::kBackdropZOrder);
    ASSERT_EQ(menu->getParent(), round_);
    // The backdrop is drawn after the bar, over it.
    bool menuDrawn = false, backdropOverIt = false;
    for (const auto& child : round_->getChildren()) {
        if (child.get() == menu) {
            menuDrawn = true;
        } else if (menuDrawn && dynamic_cast<engine::Sprite*>(child.get()) &&
                   child->getZOrder() == OverMenu::kBackdropZOrder) {
            backdropOverIt = true;
        }
    }
    EXPECT_TRUE(backdropOverIt);
    int menus = 0;
    findNode(menu, [&menus](engine::Node& node) {
        if (auto* buttons = dynamic_cast<engine::Menu*>(&node)) {
            ++menus;
            EXPECT_FALSE(buttons->isEnabled());
        }
        return false;
    });
    EXPECT_EQ(menus, 2) << "the tip menu and the return menu";
}

INSTANTIATE_TEST_SUITE_P(Rounds, TopBarTest, testing::Range(1, RoundSceneMgr::kRoundCount + 1),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Round" + std::to_string(info.param);
                         });
