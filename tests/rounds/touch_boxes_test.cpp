// Every object a round's touch handler tests, on the shipped layouts: the box the hit test
// uses (the node's size centred on its anchor point, in world space) lies over the picture the
// player sees for it, and is at least 60 x 60 design units, the size the art brief asks of
// everything a player must touch. A touch area whose anchor sits at a corner, or a sprite
// anchored off its centre, answers half a box away from what it stands for.
#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../support/NodeSearch.h"
#include "../support/RoundOnStage.h"
#include "RoundSceneMgr.h"

using test_support::findPath;

namespace {

/// A tested member and the picture it stands for ("" when it is that picture itself). A path
/// "a/b" is the node named b (layout or member name) under the node named a.
struct TouchArea {
    const char* member;
    const char* drawn = "";
    /// What the round adds around the member's own box before it tests it.
    float margin = 0;
};

const std::map<int, std::vector<TouchArea>> kTouchAreas = {
    {1, {{"m_spDahuoji"}, {"m_spHuochai"}, {"m_spHuochaigun"}, {"m_spHead"}, {"m_key", "mouth"}}},
    {2, {{"m_spTarget"}, {"m_spPeople"}}},
    {3, {{"m_spCloud"}, {"m_spSnow/m_spSnowBody"}, {"m_spBoy/m_spBody"}}},
    {4,
     {{"m_boy/m_spBody"},
      {"m_boy/m_spHead"},
      {"m_enemy/m_spEnemyBody"},
      {"m_enemy/m_spHead"},
      {"m_enemy/m_spHand1"},
      {"m_enemy/m_spHand2"}}},
    {5, {{"m_spBoyBody"}, {"m_skater"}}},
    {6, {{"m_spBody"}, {"m_spLeg"}}},
    {7, {{"m_spBody"}, {"m_spHead"}, {"m_spHand1"}, {"m_spHand2"}, {"m_spArrow"}}},
    {8, {{"m_spPanzi"}, {"m_touchRect", "parcel"}}},
    {9,
     {{"m_drug1", "", 20},
      {"m_drug2", "", 20},
      {"m_drug3", "", 20},
      {"m_drug4", "", 20},
      {"m_drug5", "", 20},
      {"m_drug6", "", 20},
      {"m_drug7", "", 20},
      {"m_poisonLayer/m_drug8", "", 20},
      {"m_spBody"},
      {"m_poisonLayer/m_spPoison"}}},
    {10, {{"m_spBack3"}, {"m_spBody"}, {"m_spHead"}, {"m_spRail"}, {"m_tool", "m_tool/case"}}},
    {11, {{"m_spBoy"}, {"m_spAudience"}}},
    {12, {{"m_target"}, {"m_spBoyHand"}, {"m_spTooth"}, {"m_board"}}},
    {13, {{"m_spBarrier"}, {"m_spBody"}, {"m_spFlag"}, {"m_glasses", "m_glasses/hostGlasses"}}},
    {14, {{"m_touchNode", "boy"}, {"m_touchStar", "m_spFiveStar"}, {"m_spTrojan"}}},
    {15, {{"m_touchNode1", "pump"}, {"m_touchNode2", "boy"}, {"m_touchNode3", "barbell"}}},
    {16,
     {{"m_ship1/m_ship"},
      {"m_ship2/m_touchNode"},
      {"m_ship3/m_touchNode"},
      {"m_ship4/m_touchNode"},
      {"m_fish1/m_fish"},
      {"m_fish2/m_fish"},
      {"m_fish3/m_fish"}}},
    {17, {{"m_touchNode"}, {"m_skatingBoy/m_spBody"}}},
    {18, {{"m_spBoy"}, {"m_spMan1"}, {"m_spMan2"}, {"m_spNum"}}},
    {19,
     {{"m_runBoy/m_touchNode", "m_runBoy/boy"},
      {"m_stick/m_spStick1"},
      {"m_fire", "m_fire/campfire"}}},
    {20,
     {{"m_fan/m_spFan"},
      {"m_man/m_touchTooth", "m_man/m_spTooth"},
      {"m_boy/m_spBoy"},
      {"m_water/m_touchNode", "m_water/tub"},
      {"m_man/m_touchLeaf", "m_man/leaf"}}},
};

constexpr float kSmallest = 60;
/// How much of the smaller of the two boxes they must share.
constexpr float kCovered = 0.75f;

struct Box {
    float left = 1e9f, bottom = 1e9f, right = -1e9f, top = -1e9f;
    float width() const { return std::max(0.0f, right - left); }
    float height() const { return std::max(0.0f, top - bottom); }
    float area() const { return width() * height(); }
    void add(engine::Vec2 p) {
        left = std::min(left, p.x);
        bottom = std::min(bottom, p.y);
        right = std::max(right, p.x);
        top = std::max(top, p.y);
    }
};

std::ostream& operator<<(std::ostream& out, const Box& box) {
    return out << "(" << box.left << ", " << box.bottom << ") - (" << box.right << ", " << box.top
               << ")";
}

Box overlap(const Box& a, const Box& b) {
    Box common;
    common.left = std::max(a.left, b.left);
    common.bottom = std::max(a.bottom, b.bottom);
    common.right = std::min(a.right, b.right);
    common.top = std::min(a.top, b.top);
    return common;
}

/// The box the hit test tries: the size centred on the anchor point, grown by `margin`.
Box touchBox(const engine::Node& node, float margin) {
    const engine::Size size = node.getContentSize();
    const float w = (size.width + margin) / 2, h = (size.height + margin) / 2;
    Box box;
    for (engine::Vec2 corner : {engine::Vec2{-w, -h}, {w, -h}, {-w, h}, {w, h}})
        box.add(node.convertToWorldSpaceAR(corner));
    return box;
}

/// Where the node's picture is drawn: its content rectangle.
Box drawnBox(const engine::Node& node) {
    const engine::Size size = node.getContentSize();
    Box box;
    for (engine::Vec2 corner :
         {engine::Vec2{0, 0}, {size.width, 0}, {0, size.height}, {size.width, size.height}})
        box.add(node.convertToWorldSpace(corner));
    return box;
}

}  // namespace

class TouchBoxes : public test_support::RoundOnStage<>,
                   public ::testing::WithParamInterface<int> {};

TEST_P(TouchBoxes, LieOverWhatThePlayerSeesAndAreBigEnough) {
    const int number = GetParam();
    ASSERT_NO_FATAL_FAILURE(openRound(number));
    for (const TouchArea& area : kTouchAreas.at(number)) {
        SCOPED_TRACE(area.member);
        engine::Node* member = findPath(round_, area.member);
        ASSERT_NE(member, nullptr) << "no " << area.member << " in round " << number;
        engine::Node* drawn = *area.drawn ? findPath(round_, area.drawn) : member;
        ASSERT_NE(drawn, nullptr) << "no " << area.drawn << " in round " << number;

        const Box touch = touchBox(*member, area.margin);
        const Box picture = drawnBox(*drawn);
        const float smaller = std::min(touch.area(), picture.area());
        EXPECT_GE(overlap(touch, picture).area(), kCovered * smaller)
            << "touch box " << touch << " is off the picture " << picture;
        EXPECT_GE(touch.width(), kSmallest) << "touch box " << touch;
        EXPECT_GE(touch.height(), kSmallest) << "touch box " << touch;
    }
    EXPECT_EQ(errors, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(EveryRound, TouchBoxes,
                         ::testing::Range(1, RoundSceneMgr::kRoundCount + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Round" + std::to_string(info.param);
                         });
