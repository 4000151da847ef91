// Touch dispatch: priorities, claiming, swallowing, several fingers, menus before layers.
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"

using engine::Layer;
using engine::Ref;
using engine::Touch;
using engine::TouchPhase;

namespace {
/// A layer that records what reaches it and claims fingers when told to.
class ProbeLayer : public Layer {
  public:
    // The log is borrowed and shared by the layers of a test, so it shows the order between layers
    // as well as within one. The claims flag is what onTouchBegan answers, which decides whether
    // the layer hears more of that finger.
    ProbeLayer(std::string name, std::vector<std::string>* log, bool claims)
        : name_(std::move(name)), log_(log), claims_(claims) {}
    bool onTouchBegan(const Touch& t) override {
        log_->push_back(name_ + " began " + std::to_string(t.getId()));
        return claims_;
    }
    void onTouchMoved(const Touch& t) override {
        log_->push_back(name_ + " moved " + std::to_string(t.getId()));
    }
    void onTouchEnded(const Touch& t) override {
        log_->push_back(name_ + " ended " + std::to_string(t.getId()));
    }
    std::function<void()> onBegan;

  private:
    std::string name_;
    std::vector<std::string>* log_;
    bool claims_;
};
}  // namespace

class TouchTest : public EngineTest {
  protected:
    std::vector<std::string> log;
    engine::TouchDispatcher& touches() { return engine.touches(); }
    // Plays one whole finger: down, a move by (1, 1), up at the moved point. A layer that claims
    // it logs three entries, one that refuses it only the first.
    void tap(int id, engine::Vec2 at) {
        Touch touch(id, at);
        touches().dispatch(TouchPhase::Began, touch);
        touch.moveTo(at + engine::Vec2{1, 1});
        touches().dispatch(TouchPhase::Moved, touch);
        touches().dispatch(TouchPhase::Ended, touch);
    }
    // The caller has to keep the returned handle, since the tests give the dispatcher a plain
    // pointer.
    Ref<ProbeLayer> probe(const std::string& name, bool claims) {
        return Ref<ProbeLayer>(new ProbeLayer(name, &log, claims));
    }
};

TEST_F(TouchTest, LowerPriorityFirstAndOnlyClaimedFingersBringTheirMovesAndEnd) {
    auto late = probe("late", true), early = probe("early", false), same = probe("same", true);
    touches().addTargetedDelegate(late.get(), 5, false);
    touches().addTargetedDelegate(early.get(), -5, false);
    touches().addTargetedDelegate(same.get(), 5, false);
    tap(0, {10, 10});
    // early goes first with -5, then late and same, which share 5, in the order they were added.
    // Neither claim swallows, so both follow the finger, while early refused it and hears no more.
    EXPECT_EQ(log, (std::vector<std::string>{"early began 0", "late began 0", "same began 0",
                                             "late moved 0", "same moved 0", "late ended 0",
                                             "same ended 0"}));
}

TEST_F(TouchTest, ASwallowingClaimStopsTheFingerThereButNotOtherFingers) {
    auto swallower = probe("swallower", true), below = probe("below", true);
    touches().addTargetedDelegate(swallower.get(), 0, true);
    touches().addTargetedDelegate(below.get(), 1, false);
    Touch first(0, {5, 5});
    touches().dispatch(TouchPhase::Began, first);
    EXPECT_EQ(log, (std::vector<std::string>{"swallower began 0"}));
    log.clear();

    // A non-claiming swallower lets the finger through.
    auto passer = probe("passer", false);
    // Finger 0 is still down when its claimer goes. The claim is not passed on to another
    // delegate, so the later move of that finger reaches nobody.
    touches().removeDelegate(swallower.get());
    touches().addTargetedDelegate(passer.get(), 0, true);
    Touch second(1, {6, 6});
    touches().dispatch(TouchPhase::Began, second);
    second.moveTo({7, 7});
    touches().dispatch(TouchPhase::Moved, second);
    first.moveTo({8, 8});
    touches().dispatch(TouchPhase::Moved, first);  // finger 0 was never claimed by `below`
    // Swallowing takes effect only together with a claim: passer was added as a swallower but
    // answered false, so below still gets finger 1.
    EXPECT_EQ(log, (std::vector<std::string>{"passer began 1", "below began 1", "below moved 1"}));
}

TEST_F(TouchTest, DelegatesAddedOrRemovedDuringADispatchApplyFromTheNextEvent) {
    auto remover = probe("remover", true), victim = probe("victim", true),
         added = probe("added", true);
    // Runs a hook from inside onTouchBegan, while the dispatcher is still working through its
    // delegates for that event.
    struct Mutating : ProbeLayer {
        using ProbeLayer::ProbeLayer;
        bool onTouchBegan(const Touch& t) override {
            ProbeLayer::onTouchBegan(t);
            if (action)
                action();
            return true;
        }
        std::function<void()> action;
    };
    Ref<Mutating> mutating(new Mutating("mutating", &log, true));
    // Set after construction because the hook needs the handle of its own layer. It captures by
    // reference; a copied handle stored inside the layer would keep the layer alive for good.
    mutating->action = [&] {
        touches().removeDelegate(victim.get());
        touches().addTargetedDelegate(added.get(), -10, false);
        touches().removeDelegate(mutating.get());  // itself, while it runs
    };
    touches().addTargetedDelegate(mutating.get(), 0, false);
    touches().addTargetedDelegate(victim.get(), 1, false);
    Touch touch(0, {1, 1});
    touches().dispatch(TouchPhase::Began, touch);
    // victim was removed before its turn and gets nothing. added is not called for this event
    // either, although -10 puts it ahead of the others.
    EXPECT_EQ(log, (std::vector<std::string>{"mutating began 0"}));
    log.clear();
    tap(1, {2, 2});
    EXPECT_EQ(log, (std::vector<std::string>{"added began 1", "added moved 1", "added ended 1"}));
}

TEST_F(TouchTest, MenusTakeTouchesOnTheirItemsBeforeLayers) {
    auto scene = engine::Scene::create();
    auto layer = probe("layer", true);
    layer->setTouchEnabled(true);
    scene->addChild(layer);
    int presses = 0;
    auto item = engine::MenuItem::create([&](engine::MenuItem*) { ++presses; });
    item->setContentSize({100, 60});
    auto menu = engine::Menu::createWithItem(item);
    // With the menu at the origin, the item's position is also its place on the stage, so the taps
    // below can use the same numbers.
    menu->setPosition(0, 0);
    item->setPosition(200, 200);  // covers 150..250 x 170..230
    layer->addChild(menu);
    // The scene runs only once the tree is built, so the layer and the menu enter the stage, and
    // start to receive touches, together.
    runScene(scene);

    tap(0, {200, 200});
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(log.empty()) << "the menu swallowed the finger";
    tap(0, {400, 400});
    EXPECT_EQ(presses, 1);
    // The three entries are began, moved and ended: the menu did not claim this finger, so the
    // layer could.
    EXPECT_EQ(log.size(), 3u) << "off the item the layer gets the finger";
    log.clear();

    item->setVisible(false);
    tap(0, {200, 200});
    EXPECT_EQ(presses, 1) << "a hidden item takes nothing";
    EXPECT_EQ(log.size(), 3u);

    // Lifting the finger away from the item cancels the press.
    item->setVisible(true);
    // The menu claims the finger on the item and so follows it, but the press counts only if the
    // finger is lifted over the item.
    Touch slide(3, {200, 200});
    touches().dispatch(TouchPhase::Began, slide);
    slide.moveTo({600, 600});
    touches().dispatch(TouchPhase::Moved, slide);
    touches().dispatch(TouchPhase::Ended, slide);
    EXPECT_EQ(presses, 1);
}

TEST_F(TouchTest, LayersLeaveTheDispatcherWhenTheyLeaveTheStage) {
    auto scene = engine::Scene::create();
    auto layer = probe("layer", true);
    layer->setTouchEnabled(true);
    layer->setBackKeyEnabled(true);
    scene->addChild(layer);
    runScene(scene);
    // Both switches were set before the layer had a stage; by the time the scene runs, they have
    // put it into both dispatchers.
    EXPECT_TRUE(touches().hasDelegate(layer.get()));
    EXPECT_TRUE(engine.backKey().hasDelegate(layer.get()));
    layer->removeFromParent();
    // The test still holds the layer, so it is leaving the stage, not being destroyed, that takes
    // it out of the dispatchers.
    EXPECT_FALSE(touches().hasDelegate(layer.get()));
    EXPECT_FALSE(engine.backKey().hasDelegate(layer.get()));
}

TEST_F(TouchTest, BackKeyReachesEveryLayerThatEnabledIt) {
    struct BackProbe : Layer {
        explicit BackProbe(std::vector<std::string>* log, std::string name)
            : log_(log), name_(std::move(name)) {}
        void onBackKey() override { log_->push_back(name_); }
        std::vector<std::string>* log_;
        std::string name_;
    };
    auto scene = engine::Scene::create();
    Ref<BackProbe> a(new BackProbe(&log, "a")), b(new BackProbe(&log, "b")),
        silent(new BackProbe(&log, "silent"));
    a->setBackKeyEnabled(true);
    b->setBackKeyEnabled(true);
    scene->addChild(a);
    scene->addChild(b);
    scene->addChild(silent);
    runScene(scene);
    engine.backKey().dispatchBackKey();
    // The back key has no claiming: a does not keep it from b. silent is on the stage too, but
    // never enabled the key.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}
