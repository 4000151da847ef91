// Reading layouts: the node tree and its properties, members and selectors and their targets,
// loaded notices, sub-layouts, and what a faulty layout gives.
#include <gtest/gtest.h>

#include <cctype>

#include "LayoutTestSupport.h"
#include "engine/media/SpriteFrameCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"

using namespace engine;
using namespace layouttest;

namespace {

using ReaderTest = LayoutTest;

// One layout with an entry for each of several node types, among them the colour layer, the menu
// item and both label types. The root's class "Scene" is what the fixture registers as
// RecordingLayer, so m_spBoy and menuPlay are answered by the root itself and the read needs no
// binder or resolver. The boy stands first in the text but has the highest z, which lets the test
// tell drawing order from document order.
const char* const kEveryKind = R"({
  "root": {
    "type": "Layer", "class": "Scene", "name": "scene",
    "children": [
      {"type": "Sprite", "name": "boy", "member": "m_spBoy", "image": "image/boy.png",
       "position": [100, 200], "anchor": [0, 1], "scale": [2, 3], "rotation": 45,
       "visible": false, "color": [255, 128, 0], "opacity": 100, "flipX": true,
       "tag": 7, "z": 5},
      {"type": "LayerColor", "name": "sky", "color": [0, 0, 255], "opacity": 200,
       "size": [960, 300], "z": -1},
      {"type": "Menu", "name": "menu", "member": "m_menu", "children": [
        {"type": "MenuItemImage", "name": "play", "normal": "image/button.png",
         "pressed": {"image": "image/button_down.png"}, "disabled": "image/button.png",
         "selector": "menuPlay", "position": [480, 100]}
      ]},
      {"type": "LabelBMFont", "name": "level", "text": "Lv3", "font": "fonts/over.fnt"},
      {"type": "LabelTTF", "name": "tip", "text": "Draw a pentagram", "fontSize": 30,
       "dimensions": [400, 100], "alignment": "left"},
      {"type": "Node", "name": "plain", "size": [10, 20]}
    ]
  }
})";

// Reads the layout once and checks it node by node. Each lookup casts to the expected C++ class
// and asserts the pointer before using it, so a wrong kind or a lost node ends the test instead of
// crashing it.
TEST_F(ReaderTest, BuildsEveryKindOfNodeWithItsProperties) {
    auto root = read(kEveryKind);
    ASSERT_TRUE(root);
    // The message after << is evaluated only when the expectation fails, so front() is never
    // called on an empty list. The same form is used throughout these tests.
    EXPECT_TRUE(errors.empty()) << errors.front();
    // className() gives the name the layout asked for, while the object behind it is a
    // RecordingLayer. Both are checked because the name alone would not show that the registered
    // loader made the node.
    EXPECT_EQ(root->className(), "Scene");
    EXPECT_NE(dynamic_cast<RecordingLayer*>(root.get()), nullptr);
    EXPECT_EQ(root->getName(), "scene");

    // Children come in drawing order: the sky (z -1) first, the boy (z 5) last.
    const auto& children = root->getChildren();
    // Boy, sky, menu, level, tip and plain. The play item is a child of the menu and does not
    // count here.
    ASSERT_EQ(children.size(), 6u);
    EXPECT_EQ(children.front()->getName(), "sky");
    EXPECT_EQ(children.back()->getName(), "boy");

    auto* boy = dynamic_cast<Sprite*>(root->findDescendantByName("boy"));
    ASSERT_NE(boy, nullptr);
    EXPECT_EQ(boy->pictureName(), "image/boy.png");
    // The entry gives no size, so the content size is that of the 40 by 80 picture the fixture put
    // in the cache. The scale of 2 and 3 does not enter into it.
    EXPECT_EQ(boy->getContentSize(), Size(40, 80));
    EXPECT_EQ(boy->getPosition(), Vec2(100, 200));
    EXPECT_EQ(boy->getAnchorPoint(), Vec2(0, 1));
    EXPECT_FLOAT_EQ(boy->getScaleX(), 2);
    EXPECT_FLOAT_EQ(boy->getScaleY(), 3);
    EXPECT_FLOAT_EQ(boy->getRotation(), 45);
    EXPECT_FALSE(boy->isVisible());
    EXPECT_EQ(boy->getColor(), (Color3B{255, 128, 0}));
    EXPECT_EQ(boy->getOpacity(), 100);
    EXPECT_TRUE(boy->isFlipX());
    // flipY is not in the entry, so this checks that flipX alone leaves the other axis as it was.
    EXPECT_FALSE(boy->isFlipY());
    EXPECT_EQ(boy->getTag(), 7);
    EXPECT_EQ(boy->getZOrder(), 5);
    EXPECT_EQ(boy->getMemberName(), "m_spBoy");

    auto* sky = dynamic_cast<LayerColor*>(root->findDescendantByName("sky"));
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->getContentSize(), Size(960, 300));
    EXPECT_EQ(sky->getColor(), (Color3B{0, 0, 255}));
    EXPECT_EQ(sky->getOpacity(), 200);

    auto* play = dynamic_cast<MenuItemSprite*>(root->findDescendantByName("play"));
    ASSERT_NE(play, nullptr);
    EXPECT_NE(dynamic_cast<Menu*>(play->getParent()), nullptr);
    EXPECT_EQ(play->getSelectorName(), "menuPlay");
    // The item has no size of its own in the layout; 100 by 40 is the size of its normal picture.
    EXPECT_EQ(play->getContentSize(), Size(100, 40));
    // "pressed" is written as an object with an "image" key while "normal" and "disabled" are
    // plain strings, so the item covers both ways of naming a picture.
    auto* pressed = dynamic_cast<Sprite*>(play->getSelectedImage());
    ASSERT_NE(pressed, nullptr);
    EXPECT_EQ(pressed->pictureName(), "image/button_down.png");
    EXPECT_NE(play->getDisabledImage(), nullptr);
    // Activating the item runs the callback that resolveMenuSelector returned during the read. The
    // log already holds the bind and loaded lines of that read, so only its last entry is
    // compared.
    play->activate();
    EXPECT_EQ(events.back(), "menu menuPlay on Scene:scene");

    auto* level = dynamic_cast<LabelBMFont*>(root->findDescendantByName("level"));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->getString(), "Lv3");
    EXPECT_EQ(level->getFontFile(), "fonts/over.fnt");

    auto* tip = dynamic_cast<LabelTTF*>(root->findDescendantByName("tip"));
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->getString(), "Draw a pentagram");
    EXPECT_FLOAT_EQ(tip->getFontSize(), 30);
    EXPECT_EQ(tip->getDimensions(), Size(400, 100));
    EXPECT_EQ(tip->getAlignment(), TextAlignment::Left);

    EXPECT_EQ(root->findDescendantByName("plain")->getContentSize(), Size(10, 20));
    // A layout without "timelines" still gets a manager that knows its root; its list of names is
    // just empty.
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->rootNode(), root.get());
    EXPECT_TRUE(manager->timelineNames().empty());
}

// Tags and z orders are ints, but JSON numbers may be far larger. The pairs cover both signs for
// both properties: 1e300 is hopelessly large, while 3e9 lies only a little past 2,147,483,647 and
// would fit an unsigned int.
TEST_F(ReaderTest, TagsAndZOrdersPastAnIntAreHeldToOne) {
    // Found by the fuzzer: a number past an int's range, cast as it was, is undefined behaviour.
    auto root = read(R"({"root": {"type": "Node", "children": [
      {"type": "Node", "name": "far", "tag": 1e300, "z": -1e300},
      {"type": "Node", "name": "near", "tag": -3e9, "z": 3e9}]}})");
    ASSERT_TRUE(root);
    Node* far = root->findDescendantByName("far");
    Node* near = root->findDescendantByName("near");
    ASSERT_TRUE(far && near);
    // The bounds of two thousand million sit just inside an int's range, so the value must land
    // near the right end with the right sign. A number that wrapped round, or fell back to 0,
    // would fail.
    EXPECT_GT(far->getTag(), 2'000'000'000);
    EXPECT_LT(far->getZOrder(), -2'000'000'000);
    EXPECT_LT(near->getTag(), -2'000'000'000);
    EXPECT_GT(near->getZOrder(), 2'000'000'000);
}

// A sprite can take its picture from a named frame instead of an image file. The frame is a 25 by
// 30 piece of the 50 by 90 picture, so neither size can be mistaken for the explicit 5 by 5 of the
// layout.
TEST_F(ReaderTest, SpriteShowsAFrameOfTheSpriteFrameCache) {
    auto sheet = runtime.textures().textureForKey("image/boy2.png");
    auto frame = SpriteFrame::create(sheet, {0, 0, 25, 30});
    frame->setName("wave1.png");
    // This has to come before the read: the reader looks the frame up while it builds the sprite,
    // and a name not in the cache gives an error line, as the "unknown sprite frame" case below
    // shows.
    runtime.spriteFrames().addSpriteFrame("wave1.png", frame);

    auto root = read(R"({"root": {"type": "Sprite", "frame": "wave1.png", "size": [5, 5]}})");
    auto* sprite = dynamic_cast<Sprite*>(root.get());
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->pictureName(), "wave1.png");
    EXPECT_TRUE(sprite->isFrameDisplayed(frame.get()));
    EXPECT_EQ(sprite->getContentSize(), Size(5, 5)) << "an explicit size wins over the picture's";
    EXPECT_TRUE(errors.empty());
}

// Members arrive in document order, each at the binder of its own scope; a custom class is
// told it was loaded once its members are bound, and the root is told last.
TEST_F(ReaderTest, BindsMembersToTheirTargetsBeforeTheLoadedNotices) {
    // The owner is made directly and not through a registered loader, so its className is "Layer".
    // That is why its log lines read "Layer:owner", although it is the same C++ class as the Scene
    // and Custom nodes.
    auto owner = RecordingLayer::create();
    owner->setName("owner");
    auto root = read(R"({
      "root": {
        "type": "Layer", "class": "Scene", "name": "round",
        "children": [
          {"type": "Sprite", "member": "m_spBoy", "image": "image/boy.png"},
          {"type": "Layer", "class": "Custom", "name": "menu", "member": "m_menuLayer",
           "children": [
             {"type": "LabelBMFont", "member": "m_labelLv", "text": "Lv1"},
             {"type": "Node", "children": [{"type": "Node", "member": "m_deep"}]}
           ]},
          {"type": "Node", "member": "m_forOwner", "memberTarget": "owner"},
          {"type": "Node", "member": "m_last"}
        ]
      }
    })",
                     "round.ccbi", owner.get());
    ASSERT_TRUE(root);
    EXPECT_TRUE(errors.empty()) << errors.front();
    // A custom node's own member goes to the scope around it and comes before its contents:
    // m_menuLayer is bound to the round, then m_labelLv to the menu. The plain Node around m_deep
    // opens no scope, so m_deep climbs to the menu too. After the menu's notice the round is the
    // target again. The owner receives a member but no loaded notice, since it is not part of the
    // tree.
    const EventLog expected = {
        "bind m_spBoy to Scene:round",
        "bind m_menuLayer to Scene:round",
        "bind m_labelLv to Custom:menu",
        "bind m_deep to Custom:menu",
        "loaded Custom:menu",
        "bind m_forOwner to Layer:owner",
        "bind m_last to Scene:round",
        "loaded Scene:round",
    };
    EXPECT_EQ(events, expected);
    // Besides being handed to the binder, the member name stays on the node and can be asked for
    // later.
    EXPECT_EQ(root->findDescendantByName("menu")->getMemberName(), "m_menuLayer");
}

TEST_F(ReaderTest, ResolvesSelectorsThroughTheTargetsResolver) {
    auto owner = RecordingLayer::create();
    owner->setName("owner");
    // This replaces the default list, so the owner answers menuReturn and nothing else, while the
    // Scene and Custom nodes do not know menuReturn. A selector sent to the wrong target would be
    // refused and show up as an error line.
    owner->knownSelectors = {"menuReturn"};
    auto root = read(R"({
      "root": {
        "type": "Layer", "class": "Scene", "name": "round",
        "children": [{"type": "Menu", "children": [
          {"type": "MenuItemImage", "name": "a", "normal": "image/button.png", "selector": "menuPlay"},
          {"type": "MenuItemImage", "name": "b", "normal": "image/button.png",
           "selector": "menuReturn", "selectorTarget": "owner"},
          {"type": "Layer", "class": "Custom", "name": "inner", "children": [
            {"type": "MenuItemImage", "name": "c", "normal": "image/button.png", "selector": "menuPlay"}
          ]}
        ]}]
      }
    })",
                     "round.ccbi", owner.get());
    ASSERT_TRUE(root);
    EXPECT_TRUE(errors.empty()) << errors.front();
    for (const char* name : {"a", "b", "c"}) {
        dynamic_cast<MenuItem*>(root->findDescendantByName(name))->activate();
    }
    // The read itself logs two loaded notices, for inner and then round. Taking the last three
    // entries leaves just the presses, in the order a, b, c.
    const EventLog pressed(events.end() - 3, events.end());
    EXPECT_EQ(pressed, (EventLog{"menu menuPlay on Scene:round", "menu menuReturn on Layer:owner",
                                 "menu menuPlay on Custom:inner"}));
}

// The root here is a plain Node, which implements none of the layout interfaces, so each question
// passes on to the objects given to the reader.
TEST_F(ReaderTest, ReadersOwnBinderAndResolverAnswerWhatTheTargetDoesNot) {
    struct Fallback : LayoutMemberBinder, LayoutSelectorResolver, LayoutLoadedListener {
        std::vector<std::string> seen;
        bool onAssignLayoutMember(Object*, const std::string& name, Node*) override {
            seen.push_back("member " + name);
            // The result matters: when nobody returns true for a member, the reader reports that
            // no binder takes it.
            return true;
        }
        MenuCallback resolveMenuSelector(Object*, const std::string& name) override {
            seen.push_back("menu " + name);
            // A lambda that does nothing still counts as an answer. An empty MenuCallback, which
            // RecordingLayer returns for names it does not know, means the selector was not
            // resolved.
            return [](MenuItem*) {};
        }
        TimelineCallback resolveTimelineCallback(Object*, const std::string& name) override {
            seen.push_back("callback " + name);
            return [](Node*) {};
        }
        void onLayoutLoaded(Node*) override { seen.push_back("loaded"); }
    } fallback;
    // The same object serves as binder, resolver and listener, in that order. The test's read()
    // helper is not used because it makes a reader without them.
    reader = make<LayoutReader>(library, &fallback, &fallback, &fallback);
    auto root = reader->readNodeGraphFromText(R"({
      "root": {"type": "Node", "children": [
        {"type": "Node", "member": "m_a"},
        {"type": "MenuItemImage", "normal": "image/button.png", "selector": "go"}
      ]},
      "timelines": [{"name": "t", "length": 1, "callbacks": [{"time": 0, "selector": "cb"}]}]
    })",
                                              "plain.ccbi");
    ASSERT_TRUE(root);
    EXPECT_TRUE(errors.empty()) << errors.front();
    // Members and menu selectors are asked for while the tree is built, timeline callbacks after
    // it, and the loaded notice comes last. The notice is given once, for the root, and not for
    // the two plain children.
    EXPECT_EQ(fallback.seen,
              (std::vector<std::string>{"member m_a", "menu go", "callback cb", "loaded"}));
}

// An embedded layout keeps its own manager on its root; its members and selectors belong to
// that root, the embedding node's values and member to the outer layout.
TEST_F(ReaderTest, SubLayoutHasItsOwnManagerAndScope) {
    auto root = read(R"({
      "root": {"type": "Layer", "class": "Scene", "name": "round", "children": [
        {"type": "SubLayout", "file": "ccb/Boat_960x640.ccbi", "member": "m_ship2",
         "position": [300, 40], "scale": 0.5,
         "animation": {"rock": {"rotation": [{"time": 0, "value": 0}, {"time": 1, "value": 10}]}}}
      ]},
      "timelines": [{"name": "rock", "length": 1}]
    })");
    ASSERT_TRUE(root);
    // The "rock" keyframes sit on the embedding entry and are matched against the outer timelines.
    // The boat's own layout knows only "sink", so looking there would have given an error line
    // about an unknown timeline.
    EXPECT_TRUE(errors.empty()) << errors.front();
    auto* boat = root->findDescendantByName("boat");
    ASSERT_NE(boat, nullptr);
    EXPECT_EQ(boat->className(), "Custom");
    EXPECT_EQ(boat->getMemberName(), "m_ship2");
    EXPECT_EQ(boat->getPosition(), Vec2(300, 40)) << "the embedding node's values win";
    EXPECT_FLOAT_EQ(boat->getScale(), 0.5f);

    // An embedded layout has no caller to hand its manager to, so the manager is kept as the user
    // object of the embedded root. The outer manager is fetched from the reader instead.
    auto* boatManager = dynamic_cast<AnimationManager*>(boat->getUserObject());
    ASSERT_NE(boatManager, nullptr);
    EXPECT_NE(boatManager, manager.get());
    EXPECT_EQ(boatManager->rootNode(), boat);
    EXPECT_EQ(boatManager->layoutName(), "ccb/Boat_960x640.ccbi");
    EXPECT_EQ(boatManager->timelineNames(), std::vector<std::string>{"sink"});
    EXPECT_EQ(manager->timelineNames(), std::vector<std::string>{"rock"});
    EXPECT_EQ(root->getUserObject(), nullptr) << "the document's manager goes to the caller";

    // The embedded layout is finished, its loaded notice included, before the outer layout binds
    // m_ship2. This differs from a custom class written inline, whose member is bound before its
    // contents are read.
    const EventLog expected = {"bind m_ship to Custom:boat", "loaded Custom:boat",
                               "bind m_ship2 to Scene:round", "loaded Scene:round"};
    EXPECT_EQ(events, expected);
}

TEST_F(ReaderTest, ReadsLayoutFilesThroughTheSearchPaths) {
    reader = make<LayoutReader>(library);
    auto root = reader->readNodeGraphFromFile("ccb/Boat_960x640.ccbi");
    ASSERT_TRUE(root);
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(root->getName(), "boat");
    EXPECT_EQ(reader->getAnimationManager()->layoutName(), "ccb/Boat_960x640.ccbi");
    // A file read directly follows the same rule as the outer document above: the manager is
    // obtained from the reader and the root's user object stays empty.
    EXPECT_EQ(root->getUserObject(), nullptr);
}

TEST_F(ReaderTest, PermissiveLibraryStandsInForUnknownClasses) {
    // Without this switch a class with no loader gives an error line. With it, the node is made
    // from its "type", here a Sprite, and keeps the class name the layout asked for.
    library->setAcceptUnknownClasses(true);
    auto root =
        read(R"({"root": {"type": "Sprite", "class": "Round20Boy", "image": "image/boy.png"}})");
    ASSERT_NE(dynamic_cast<Sprite*>(root.get()), nullptr);
    EXPECT_EQ(root->className(), "Round20Boy");
    EXPECT_TRUE(errors.empty());
}

// --- faulty layouts ------------------------------------------------------------------------------

struct FaultCase {
    // Describes the fault and also becomes the test's name through faultName, so two cases must
    // not differ in punctuation or spaces alone.
    const char* what;
    const char* text;
    const char* expectedInLine;  // part of the one error line, with the place
    // False for the three cases that leave no usable "root" to build from. The others expect a
    // tree even though part of the layout was refused.
    bool yieldsNode;
};

class FaultyLayoutTest : public LayoutTest, public ::testing::WithParamInterface<FaultCase> {};

// GoogleTest accepts only letters, digits and underscores in these names, so any other character
// becomes an underscore: "missing sub-layout" turns into "missing_sub_layout".
std::string faultName(const ::testing::TestParamInfo<FaultCase>& info) {
    std::string name;
    for (const char* c = info.param.what; *c; ++c)
        name += std::isalnum(*c) ? *c : '_';
    return name;
}

TEST_P(FaultyLayoutTest, GivesOneErrorLineNamingThePlace) {
    const FaultCase& fault = GetParam();
    auto root = read(fault.text, "ccb/Faulty.ccbi");
    EXPECT_EQ(static_cast<bool>(root), fault.yieldsNode);
    // Exactly one line is required, so a fault must not set off further complaints. This has to be
    // an ASSERT, because the checks below read errors[0]. The message shows two lines only when
    // there are at least two.
    ASSERT_EQ(errors.size(), 1u) << fault.what
                                 << (errors.size() < 2 ? "" : ": " + errors[0] + " | " + errors[1]);
    EXPECT_NE(errors[0].find("ccb/Faulty.ccbi"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(fault.expectedInLine), std::string::npos) << errors[0];
}

// Each case must hold a single fault and be clean otherwise. Some also carry things that must not
// add a second line: the unknown type has a child, the lost sub-layout has a member and a
// position, and timeline c chains to itself. That last chain is allowed because c takes a second
// each time round, while a and b have no length and would restart each other for ever.
INSTANTIATE_TEST_SUITE_P(
    Faults, FaultyLayoutTest,
    ::testing::Values(
        FaultCase{"malformed text", R"({"root": {"type": "Node",})", "not valid JSON", false},
        FaultCase{"no root", R"({"timelines": []})", "no \"root\"", false},
        FaultCase{"not an object", R"([1, 2])", "no \"root\"", false},
        FaultCase{"unknown type", R"({"root": {"children": [{"type": "Blob", "children": [{}]}]}})",
                  "/root/children/0/type: unknown node type \"Blob\"", true},
        FaultCase{"unknown class", R"({"root": {"type": "Layer", "class": "Round99"}})",
                  "/root/class: no loader for the class \"Round99\"", true},
        FaultCase{"unknown property", R"({"root": {"type": "Node", "image": "image/boy.png"}})",
                  "/root/image: unknown property \"image\" for a Node", true},
        FaultCase{"wrong value", R"({"root": {"position": "left"}})",
                  "/root/position: expects two numbers", true},
        FaultCase{"menu selector nobody answers",
                  R"({"root": {"class": "Scene", "children": [{"type": "Menu", "children": [
                      {"type": "MenuItemImage", "normal": "image/button.png", "selector": "menuNope"}]}]}})",
                  "/root/children/0/children/0/selector: no resolver answers the menu selector",
                  true},
        FaultCase{"member nobody takes",
                  R"({"root": {"type": "Node", "children": [{"member": "m_lost"}]}})",
                  "/root/children/0/member: no binder takes the member \"m_lost\"", true},
        FaultCase{"timeline callback nobody answers",
                  R"({"root": {"class": "Scene"}, "timelines": [{"name": "t", "length": 1,
                      "callbacks": [{"time": 0.5, "selector": "nope"}]}]})",
                  "/timelines/0/callbacks/0/selector: no resolver answers", true},
        FaultCase{
            "keyframes of an unknown timeline",
            R"({"root": {"animation": {"walk": {"position": [{"time": 0, "value": [0, 0]}]}}}})",
            "/root/animation/walk: no timeline named \"walk\"", true},
        FaultCase{"keyframes out of order",
                  R"({"root": {"animation": {"t": {"rotation": [{"time": 1, "value": 0},
                      {"time": 0.5, "value": 1}]}}}, "timelines": [{"name": "t", "length": 1}]})",
                  "/root/animation/t/rotation/1/time: keyframes must be in time order", true},
        FaultCase{"keyframe after the end",
                  R"({"root": {"animation": {"t": {"rotation": [{"time": 2, "value": 0}]}}},
                      "timelines": [{"name": "t", "length": 1}]})",
                  "/root/animation/t/rotation/0/time: time 2 lies outside", true},
        FaultCase{"unknown easing",
                  R"({"root": {"animation": {"t": {"rotation": [{"time": 0, "value": 0,
                      "easing": "bounce"}]}}}, "timelines": [{"name": "t", "length": 1}]})",
                  "/root/animation/t/rotation/0/easing: unknown easing \"bounce\"", true},
        FaultCase{"chain to nowhere",
                  R"({"root": {}, "timelines": [{"name": "t", "length": 1, "chain": "u"}]})",
                  "/timelines/0/chain: no timeline named \"u\"", true},
        FaultCase{"chain round timelines that take no time",
                  R"({"root": {}, "autoplay": "a", "timelines": [{"name": "a", "chain": "b"},
                      {"name": "b", "chain": "a"}, {"name": "c", "length": 1, "chain": "c"}]})",
                  "/timelines/0/chain: the chain from \"a\" comes back to it without taking any "
                  "time",
                  true},
        FaultCase{"autoplay of nothing", R"({"root": {}, "autoplay": "intro"})",
                  "/autoplay: no timeline named \"intro\"", true},
        FaultCase{"unknown sprite frame", R"({"root": {"type": "Sprite", "frame": "ghost.png"}})",
                  "/root/frame: the sprite frame \"ghost.png\" is not in the sprite-frame cache",
                  true},
        FaultCase{
            "missing sub-layout",
            R"({"root": {"class": "Scene", "children": [{"type": "SubLayout", "file": "ccb/Gone.ccbi",
                      "member": "m_x", "position": [1, 2]}]}})",
            "/root/children/0/file: the sub-layout \"ccb/Gone.ccbi\" cannot be read", true},
        FaultCase{
            "bad member target",
            R"({"root": {"class": "Scene", "children": [{"member": "m_a", "memberTarget": "parent"}]}})",
            "/root/children/0/memberTarget: a target is \"root\" or \"owner\"", true}),
    faultName);

TEST_F(ReaderTest, MissingFileGivesNoNodeAndOneLine) {
    reader = make<LayoutReader>(library);
    EXPECT_FALSE(reader->readNodeGraphFromFile("ccb/Nowhere_960x640.ccbi"));
    // A failed read leaves no manager either, so a caller cannot go on to play a layout that has
    // no nodes.
    EXPECT_FALSE(reader->getAnimationManager());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("ccb/Nowhere_960x640.ccbi"), std::string::npos);
}

TEST_F(ReaderTest, MalformedFileGivesNoNodeAndOneLineWithItsPosition) {
    reader = make<LayoutReader>(library);
    EXPECT_FALSE(reader->readNodeGraphFromFile("ccb/Broken_960x640.ccbi"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("ccb/Broken_960x640.ccbi"), std::string::npos);
    // The line names the place in the text where parsing stopped, not only the file.
    EXPECT_NE(errors[0].find("line 1"), std::string::npos) << errors[0];
}

TEST_F(ReaderTest, SubLayoutThatIncludesItselfIsCutOffOnce) {
    reader = make<LayoutReader>(library);
    // The layout's first child embeds the layout itself. Only that embedding is refused, so the
    // read still returns a root, and the single error line shows that the recursion does not
    // report again at each level.
    EXPECT_TRUE(reader->readNodeGraphFromFile("ccb/Loop_960x640.ccbi"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("ccb/Loop_960x640.ccbi\" at /root/children/0/file: the sub-layout"),
              std::string::npos)
        << errors[0];
    EXPECT_NE(errors[0].find("includes itself"), std::string::npos);
}

// A missing piece keeps its place: the rest of the layout is still there to play.
TEST_F(ReaderTest, FaultyNodeStillLeavesTheRestOfTheTree) {
    auto root = read(R"({"root": {"children": [
        {"type": "Blob", "name": "odd", "children": [{"type": "Sprite", "name": "kept",
                                                      "image": "image/boy.png"}]},
        {"type": "Sprite", "name": "after", "image": "image/boy.png"}]}})");
    ASSERT_TRUE(root);
    EXPECT_EQ(errors.size(), 1u);
    // An unknown type is replaced by a plain Node that keeps its name and children, so "kept" is
    // still found beneath it and the sibling after it is read as usual.
    EXPECT_EQ(root->findDescendantByName("odd")->typeName(), "Node");
    EXPECT_NE(root->findDescendantByName("kept"), nullptr);
    EXPECT_NE(root->findDescendantByName("after"), nullptr);
}

}  // namespace

namespace {

// The example of docs/layout-format.md is a layout that reads cleanly.
TEST_F(ReaderTest, DocumentedExampleReadsWithoutErrors) {
    auto doc = runtime.files().readText(std::string(TT_SOURCE_DIR) + "/docs/layout-format.md");
    ASSERT_TRUE(doc);
    // Takes the first block fenced as json in the document, so the full example has to stay ahead
    // of any other such block.
    const size_t start = doc->find("```json\n");
    ASSERT_NE(start, std::string::npos);
    // The opening fence with its line break is 8 characters long. Searching from start + 8 steps
    // over it, so the match is the closing fence. With the opening at 100 and the closing at 350,
    // the example starts at 108 and is 242 characters long.
    const size_t end = doc->find("```", start + 8);
    const std::string example = doc->substr(start + 8, end - start - 8);
    for (const char* path : {"image/round99/boy.png", "image/round99/boy_jump.png",
                             "image/again.png", "image/again_down.png"}) {
        // The example's pictures are put into the cache as blanks. Their size is of no importance,
        // since the test looks only at the error lines and the running timeline.
        addPicture(path, 10, 10);
    }
    // The example may name game classes that have no loader in this fixture; they are built from
    // their type instead of being reported.
    library->setAcceptUnknownClasses(true);
    // Says yes to each member and selector, so that any error line left comes from the layout text
    // itself and not from a name nobody answers.
    struct AnswerAll : LayoutMemberBinder, LayoutSelectorResolver {
        bool onAssignLayoutMember(Object*, const std::string&, Node*) override { return true; }
        MenuCallback resolveMenuSelector(Object*, const std::string&) override {
            return [](MenuItem*) {};
        }
        TimelineCallback resolveTimelineCallback(Object*, const std::string&) override {
            return [](Node*) {};
        }
    } answers;
    reader = make<LayoutReader>(library, &answers, &answers);
    auto root = reader->readNodeGraphFromText(example, "docs example");
    ASSERT_TRUE(root);
    EXPECT_TRUE(errors.empty()) << errors.front();
    // No node has entered the stage and no frame has been drawn, yet the timeline already counts
    // as running: the read itself starts it.
    EXPECT_EQ(reader->getAnimationManager()->runningTimelineName(), "jump");
}

}  // namespace
