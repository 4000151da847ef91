// Text on the game's panel stays on its blue board, at least 16 design units from the board's
// edges: every tip in both languages, both result titles, and the message box's text.
#include <algorithm>
#include <array>
#include <functional>
#include <optional>

#include "../support/NodeSearch.h"
#include "GameFixture.h"
#include "MenuLayer.h"
#include "MessageBoxLayer.h"
#include "OverMenu.h"
#include "PanelArt.h"
#include "RoundSceneMgr.h"
#include "engine/director/Director.h"
#include "engine/media/TextureCache.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/store/KeyValueStore.h"

using test_support::findFirst;

namespace {

// The panel is known by its size, which is that of its picture, and by having children. A change
// to the picture's size must be made here too, or the tests find no panel.
engine::Sprite* findPanel(engine::Node* root) {
    return findFirst<engine::Sprite>(root, [](engine::Sprite& sprite) {
        return sprite.getContentSize() == engine::Size{560, 400} && sprite.getChildrenCount() > 0;
    });
}

// The box around the drawn pixels of a TrueType label, in its parent's coordinates.
std::optional<engine::Rect> inkBox(const engine::LabelTTF& label) {
    // Gives nothing when the label has no texture or the texture has no pixels to read, so callers
    // assert on the result before they use it.
    const engine::Texture2D* texture = label.renderedTexture();
    if (!texture || texture->pixels().empty())
        return std::nullopt;
    const int width = texture->pixelsWide(), height = texture->pixelsHigh();
    // The bounds start inside out, so the first drawn pixel sets all four. If none is found,
    // `right` is still -1, which is how a blank texture is told apart below.
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Each pixel has four bytes and the fourth is its alpha. Any alpha above 0 counts as
            // ink, so the faint rim of smoothed letters is included.
            if (texture->pixels()[static_cast<size_t>((y * width + x) * 4 + 3)] == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return std::nullopt;
    // The label's box is spread over the texture to turn pixels into the parent's units. With 10
    // rows on a box from y 0 to 10 and ink in rows 2 to 7, the lower edge is 10 - 8 = 2 and the
    // height 6, so the ink reaches up to 8. The + 1 takes in the whole of the last pixel. This
    // holds for a label that is not rotated.
    const engine::Rect box = label.boundingBox();
    const float sx = box.size.width / static_cast<float>(width);
    const float sy = box.size.height / static_cast<float>(height);
    // Pixel rows run from the top down.
    return engine::Rect{box.minX() + static_cast<float>(left) * sx,
                        box.maxY() - static_cast<float>(bottom + 1) * sy,
                        static_cast<float>(right - left + 1) * sx,
                        static_cast<float>(bottom - top + 1) * sy};
}

::testing::AssertionResult insideTextArea(const engine::Rect& box) {
    // The box must be in the panel's own coordinates, like the area. Touching an edge still counts
    // as inside.
    const engine::Rect& area = kPanelTextArea;
    if (box.minX() >= area.minX() && box.maxX() <= area.maxX() && box.minY() >= area.minY() &&
        box.maxY() <= area.maxY()) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "text at x " << box.minX() << ".." << box.maxX() << ", y " << box.minY() << ".."
           << box.maxY() << " leaves the board's text area x " << area.minX() << ".." << area.maxX()
           << ", y " << area.minY() << ".." << area.maxY();
}
}  // namespace

using PanelTextTest = GameTest;

TEST_F(PanelTextTest, TheTextAreaLiesOnTheBlueBoardOfThePicture) {
    // The board's edges, as the picture draws them: blue just inside, dark outline just outside.
    auto picture = engine.textures().addImage(kPanelPicture);
    ASSERT_TRUE(picture && !picture->pixels().empty());
    // The size is asserted first because the pixel lookup below has 560 and 399 written into it
    // and does no range check.
    ASSERT_EQ(picture->pixelsWide(), 560);
    ASSERT_EQ(picture->pixelsHigh(), 400);
    auto pixel = [&](float x, float y) {  // design point of the panel, origin bottom-left
        // The picture's rows run from the top, so y is turned over: y 0 reads row 399 and y 399
        // reads row 0. Fractions are cut off.
        const int px = static_cast<int>(x), py = 399 - static_cast<int>(y);
        const auto* p = &picture->pixels()[static_cast<size_t>((py * 560 + px) * 4)];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // Blue must be strong and lead red by more than 40: (60, 90, 130) passes, while (100, 90, 130)
    // fails because 130 is not above 140. Green is not looked at.
    auto isBoardBlue = [](std::array<int, 3> c) { return c[2] > 120 && c[2] > c[0] + 40; };
    const engine::Rect& board = kPanelBoard;
    const float midX = board.midX(), midY = board.midY();
    // One pair for each edge, taken at the edge's middle. For edges at whole numbers, -3 and +2
    // are equally far out: the pixel at the minimum is the first inside, the one at the maximum
    // the first outside, so both offsets hit the third pixel beyond the board.
    for (const auto& [inside, outside] :
         {std::pair{engine::Vec2{board.minX() + 1, midY}, engine::Vec2{board.minX() - 3, midY}},
          std::pair{engine::Vec2{board.maxX() - 1, midY}, engine::Vec2{board.maxX() + 2, midY}},
          std::pair{engine::Vec2{midX, board.minY() + 1}, engine::Vec2{midX, board.minY() - 3}},
          std::pair{engine::Vec2{midX, board.maxY() - 1}, engine::Vec2{midX, board.maxY() + 2}}}) {
        EXPECT_TRUE(isBoardBlue(pixel(inside.x, inside.y))) << inside.x << "," << inside.y;
        EXPECT_FALSE(isBoardBlue(pixel(outside.x, outside.y))) << outside.x << "," << outside.y;
    }
}

TEST_F(PanelTextTest, EveryTipInBothLanguagesStaysOnTheBoard) {
    engine.director().runWithScene(engine::Scene::create());
    clock.step();
    for (const engine::Language language : {engine::English, engine::Chinese}) {
        // The language is set before the menu is made, so the menu and its tip are both built
        // under it.
        engine.platform().setLanguage(language);
        for (int round = 1; round <= RoundSceneMgr::kRoundCount; ++round) {
            SCOPED_TRACE("round " + std::to_string(round) +
                         (language == engine::Chinese ? " (zh)" : " (en)"));
            // Written again on each pass, so every round's tip is opened from the same stored
            // value.
            engine.store().setInt("titpkey", 1);
            auto menu = MenuLayer::createForRound(round);
            engine.director().getRunningScene()->addChild(menu);
            menu->menuTitp();
            engine::Sprite* panel = findPanel(menu.get());
            ASSERT_TRUE(panel);
            // Takes the first TrueType label on the panel, whatever it says; the comparison with
            // the tip table then proves it is the right one. Round 1 is entry 0 of that table.
            auto* label =
                findFirst<engine::LabelTTF>(panel, [](engine::LabelTTF&) { return true; });
            ASSERT_TRUE(label);
            const auto& tips =
                language == engine::Chinese ? MenuLayer::strTitp_cn : MenuLayer::strTitp_en;
            EXPECT_EQ(label->getString(), tips[round - 1]);
            // The label's box and its drawn pixels are checked apart, since the box may have blank
            // margins or a size of its own. Both are in the coordinates of the label's parent, so
            // the label must sit directly on the panel.
            EXPECT_TRUE(insideTextArea(label->boundingBox())) << "the label's box";
            const std::optional<engine::Rect> ink = inkBox(*label);
            ASSERT_TRUE(ink) << "the tip is drawn";
            EXPECT_TRUE(insideTextArea(*ink)) << "the drawn text";
            // Each round's menu is taken away again, so the tips do not pile up on the one scene
            // they share.
            menu->removeFromParent();
        }
    }
}

TEST_F(PanelTextTest, BothResultTitlesStayOnTheBoard) {
    for (const bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "lost");
        auto scene = engine::Scene::create();
        auto round = engine::Layer::create();
        scene->addChild(round);
        // Only the first pass finds no running scene; the second has to replace the one that pass
        // left behind.
        if (engine.director().getRunningScene()) {
            engine.director().replaceScene(scene);
        } else {
            engine.director().runWithScene(scene);
        }
        clock.step();
        auto overlay = OverMenu::create(3, won);
        round->addChild(overlay, 100);
        clock.advance(1.6);  // shown, and spun in to its full size
        engine::Sprite* panel = findPanel(overlay.get());
        ASSERT_TRUE(panel);
        // The title is a bitmap font label, which `inkBox` does not take, so its box alone is
        // checked.
        auto* title =
            findFirst<engine::LabelBMFont>(panel, [](engine::LabelBMFont&) { return true; });
        ASSERT_TRUE(title);
        EXPECT_EQ(title->getString(), won ? "Level Completed!" : "Level Failed!");
        EXPECT_TRUE(insideTextArea(title->boundingBox()));
    }
}

TEST_F(PanelTextTest, TheMessageBoxTextStaysOnTheBoard) {
    for (const engine::Language language : {engine::English, engine::Chinese}) {
        engine.platform().setLanguage(language);
        auto box = MessageBoxLayer::create(
            language == engine::Chinese ? "对不起,您的灯泡已不足"
                                        : "Your progress cannot be saved: the save folder cannot "
                                          "be written. It is kept only until the game closes.",
            "");
        // The box is searched straight after it is made; it needs no running scene and no clock
        // step for its panel to exist.
        engine::Sprite* panel = findPanel(box.get());
        ASSERT_TRUE(panel);
        int labels = 0;
        // The lambda calls itself, so it needs a named `std::function` that it can capture by
        // reference.
        std::function<void(engine::Node*)> visit = [&](engine::Node* node) {
            if (auto* label = dynamic_cast<engine::LabelTTF*>(node); label && label->isVisible()) {
                ++labels;
                const std::optional<engine::Rect> ink = inkBox(*label);
                // A failed ASSERT leaves only this call of the lambda; the walk goes on with the
                // label's siblings.
                ASSERT_TRUE(ink);
                engine::Rect inPanel = *ink;
                if (label->getParent() != panel) {  // the OK button's word, on the button
                    // The ink is in the button's coordinates here, so its origin goes through
                    // world space to the panel's. The size is carried over unchanged, which is
                    // right only while the button is neither scaled nor rotated against the panel.
                    inPanel.origin = label->getParent()->convertToWorldSpace(ink->origin);
                    inPanel.origin = panel->convertToNodeSpace(inPanel.origin);
                }
                EXPECT_TRUE(insideTextArea(inPanel)) << label->getString();
            }
            for (const auto& child : node->getChildren())
                visit(child.get());
        };
        visit(panel);
        // Without this count, a panel on which no visible label was found would pass, as the
        // checks above would not have run.
        EXPECT_EQ(labels, 2) << "the message and the button's word";
    }
}
