// Transforms, the child list and what happens to nodes that die while busy.
#include <cmath>
#include <string>

#include "EngineFixture.h"
#include "engine/director/Scheduler.h"
#include "engine/scene/Node.h"

using engine::make;
using engine::Node;
using engine::Ref;
using engine::Vec2;

namespace {
void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << "x";
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << "y";
}
}  // namespace

using NodeTransform = EngineTest;

TEST_F(NodeTransform, WorldAndNodeSpaceThroughRotationAndNestedScale) {
    // A parent at (100, 50), rotated 90 degrees clockwise and scaled 2x in x only, holds a
    // child at (10, 0) scaled 3x. The child's anchor is its centre of a 20 x 10 content.
    auto parent = Node::create();
    parent->setPosition(100, 50);
    parent->setRotation(90);
    parent->setScaleX(2);
    auto child = Node::create();
    child->setContentSize({20, 10});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 0);
    child->setScale(3);
    parent->addChild(child);

    struct Case {
        Vec2 childPoint;  // from the child's anchor
        Vec2 world;
    };
    // Child anchor in parent space (10, 0); scaled 2x in x -> (20, 0); rotated clockwise by
    // 90 degrees -> (0, -20); moved -> (100, 30). A child unit along +x is 3 * 2 = 6 world
    // units pointing down; along +y it is 3 world units pointing right.
    const Case cases[] = {
        {{0, 0}, {100, 30}},
        {{1, 0}, {100, 24}},
        {{0, 1}, {103, 30}},
        {{-10, 5}, {115, 90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "child point " << c.childPoint.x << "," << c.childPoint.y);
        expectNear(child->convertToWorldSpaceAR(c.childPoint), c.world);
        expectNear(child->convertToNodeSpaceAR(c.world), c.childPoint);
    }
    // Without "AR" the origin is the content's bottom-left corner.
    expectNear(child->convertToWorldSpace({10, 5}), {100, 30});
}

TEST_F(NodeTransform, BoundingBoxIsTheRotatedHullInTheParent) {
    auto node = Node::create();
    node->setContentSize({40, 20});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(100, 100);
    EXPECT_EQ(node->boundingBox(), (engine::Rect{80, 90, 40, 20}));
    node->setRotation(90);
    const engine::Rect box = node->boundingBox();
    EXPECT_NEAR(box.origin.x, 90, 1e-3);
    EXPECT_NEAR(box.origin.y, 80, 1e-3);
    EXPECT_NEAR(box.size.width, 20, 1e-3);
    EXPECT_NEAR(box.size.height, 40, 1e-3);
}

TEST_F(NodeTransform, LayersPlaceTheirOriginNotTheirAnchor) {
    auto node = Node::create();
    node->setContentSize({100, 100});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setIgnoreAnchorPointForPosition(true);
    node->setPosition(10, 20);
    expectNear(node->convertToWorldSpace({0, 0}), {10, 20});
    node->setScale(2);  // scaling happens about the anchor
    expectNear(node->convertToWorldSpace({0, 0}), {-40, -30});
}

using NodeTree = EngineTest;

TEST_F(NodeTree, ChildrenSortByZOrderThenArrival) {
    auto parent = Node::create();
    Ref<Node> a = Node::create(), b = Node::create(), c = Node::create(), d = Node::create();
    parent->addChild(a, 1, 10);
    parent->addChild(b, 0, 11);
    parent->addChild(c, 1, 12);
    parent->addChild(d, -1, 13);
    auto tags = [&] {
        std::vector<int> out;
        for (const auto& child : parent->getChildren())
            out.push_back(child->getTag());
        return out;
    };
    EXPECT_EQ(tags(), (std::vector<int>{13, 11, 10, 12}));
    a->setZOrder(1);  // re-setting goes after its equals
    EXPECT_EQ(tags(), (std::vector<int>{13, 11, 12, 10}));
    parent->reorderChild(d.get(), 5);
    EXPECT_EQ(tags(), (std::vector<int>{11, 12, 10, 13}));
    EXPECT_EQ(parent->getChildByTag(12), c.get());
    EXPECT_EQ(parent->getChildByTag(99), nullptr);
    c->removeFromParent();
    EXPECT_EQ(c->getParent(), nullptr);
    EXPECT_EQ(tags(), (std::vector<int>{11, 10, 13}));
}

TEST_F(NodeTree, FindsTheFirstDescendantByNameDepthFirstInDrawingOrder) {
    // root
    //   late  (z 2, added first)  "twin"
    //   early (z 1)               "early"
    //     inner                   member "m_twin"
    //       deepest               "twin"
    //   plain (z 3)               no names at all
    auto root = Node::create();
    auto named = [](const std::string& name, const std::string& member) {
        auto node = Node::create();
        node->setName(name);
        node->setMemberName(member);
        return node;
    };
    Ref<Node> late = named("twin", ""), early = named("early", ""), inner = named("", "m_twin"),
              deepest = named("twin", ""), plain = Node::create();
    root->setName("root");
    root->addChild(late, 2);
    root->addChild(early, 1);
    root->addChild(plain, 3);
    early->addChild(inner);
    inner->addChild(deepest);

    struct Case {
        const char* name;
        Node* found;
    };
    const Case cases[] = {
        {"twin", deepest.get()},  // early's subtree is drawn, so searched, before late
        {"m_twin", inner.get()},  // a member name answers too
        {"early", early.get()},
        {"root", nullptr},  // the node searched from is not its own descendant
        {"", nullptr},      // unnamed nodes do not answer to an empty name
        {"nobody", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(root->findDescendantByName(c.name), c.found);
    }
    EXPECT_EQ(early->findDescendantByName("twin"), deepest.get()) << "any node is a root";
    deepest->removeFromParent();
    EXPECT_EQ(root->findDescendantByName("twin"), late.get());
}

TEST_F(NodeTree, ChildrenEnterAndLeaveTheStageWithTheirParent) {
    auto scene = engine::Scene::create();
    runScene(scene);
    auto node = Node::create();
    auto child = Node::create();
    node->addChild(child);
    EXPECT_FALSE(child->isRunning());
    scene->addChild(node);
    EXPECT_TRUE(child->isRunning());
    node->removeFromParent();
    EXPECT_FALSE(child->isRunning());
}

TEST_F(NodeTree, VisibilityInTreeLooksAtEveryAncestor) {
    auto parent = Node::create();
    auto child = Node::create();
    parent->addChild(child);
    EXPECT_TRUE(child->isVisibleInTree());
    parent->setVisible(false);
    EXPECT_TRUE(child->isVisible());
    EXPECT_FALSE(child->isVisibleInTree());
}

TEST_F(NodeTree, DestroyingANodeWithSchedulesIsSafe) {
    auto scene = engine::Scene::create();
    runScene(scene);
    int calls = 0;
    {
        auto node = Node::create();
        scene->addChild(node);
        node->schedule(
            "tick", [&](float) { ++calls; }, 0.1f);
        clock.advance(0.25);
        node->removeFromParent(false);  // no cleanup: only its death stops the schedule
    }
    const int before = calls;
    clock.advance(1);
    EXPECT_EQ(calls, before);
}
