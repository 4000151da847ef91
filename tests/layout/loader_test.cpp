// Node kinds come from their loaders: a kind that the engine does not know is added by
// registering one loader, and the reader makes its nodes and hands it their properties.
#include "LayoutTestSupport.h"

using namespace engine;
using namespace layouttest;

namespace {

/// A kind of node the engine does not have: a gauge with a level and a unit.
class Gauge : public Node {
  public:
    std::string_view typeName() const override { return "Gauge"; }
    float level = 0;
    std::string unit;
    std::vector<std::string> calls;  // what the loader did, in order
};

/// A game class of that kind (as a layout's "class" names it).
class FuelGauge : public Gauge {
  public:
    static Ref<FuelGauge> create() { return make<FuelGauge>(); }
};

class GaugeLoader : public NodeLoader {
  public:
    Ref<Node> createNode(const Json&) override { return make<Gauge>(); }
    void applyContent(Node& node, NodeProperties& properties) override {
        auto& gauge = dynamic_cast<Gauge&>(node);
        if (const Json* unit = properties.find("unit"))
            properties.readString("unit", *unit, gauge.unit);
        gauge.calls.push_back("content");
    }
    bool applyProperty(Node& node, std::string_view key, const Json& value,
                       NodeProperties& properties) override {
        auto& gauge = dynamic_cast<Gauge&>(node);
        gauge.calls.push_back(std::string(key));
        if (key == "level") {
            if (properties.readNumber(key, value, gauge.level) && gauge.level > 1) {
                properties.error(key, "a level is 0 to 1");
                gauge.level = 1;
            }
            return true;
        }
        return key == "unit" || applyNodeProperty(node, key, value, properties);
    }
};

class LoaderTest : public LayoutTest {
  protected:
    LoaderTest() { library->registerNodeLoader("Gauge", make<GaugeLoader>()); }
};

TEST_F(LoaderTest, NewKindIsMadeAndGivenItsPropertiesByItsLoader) {
    library->registerNodeLoader("FuelGauge", make<CreateFunctionLoader<FuelGauge>>());
    auto root = read(R"({"root": {"type": "Layer", "children": [
        {"type": "Gauge", "name": "plain", "unit": "km/h", "level": 0.25, "position": [10, 20]},
        {"type": "Gauge", "class": "FuelGauge", "name": "fuel", "level": 0.5}]}})");
    ASSERT_TRUE(root);
    EXPECT_TRUE(errors.empty()) << errors.front();

    auto* plain = dynamic_cast<Gauge*>(root->findDescendantByName("plain"));
    ASSERT_NE(plain, nullptr);
    EXPECT_FLOAT_EQ(plain->level, 0.25f);
    EXPECT_EQ(plain->unit, "km/h");
    EXPECT_EQ(plain->getPosition(), (Vec2{10, 20}));
    // Content first, then each of the entry's properties (in the order of their keys).
    EXPECT_EQ(plain->calls,
              (std::vector<std::string>{"content", "level", "name", "position", "unit"}));

    // A class of that kind is made by its own loader and given the kind's properties.
    auto* fuel = dynamic_cast<FuelGauge*>(root->findDescendantByName("fuel"));
    ASSERT_NE(fuel, nullptr);
    EXPECT_EQ(fuel->className(), "FuelGauge");
    EXPECT_FLOAT_EQ(fuel->level, 0.5f);
}

TEST_F(LoaderTest, KindsFaultsAreLinesAtTheirPlace) {
    auto root = read(R"({"root": {"type": "Node", "children": [
        {"type": "Gauge", "level": 3},
        {"type": "Gauge", "level": "full"},
        {"type": "Gauge", "needle": "red"},
        {"type": "Node", "level": 0.5}]}})",
                     "ccb/Gauges.ccbi");
    ASSERT_TRUE(root);
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "layout \"ccb/Gauges.ccbi\" at /root/children/0/level: a level is 0 to 1",
                          "layout \"ccb/Gauges.ccbi\" at /root/children/1/level: expects a number",
                          "layout \"ccb/Gauges.ccbi\" at /root/children/2/needle: unknown "
                          "property \"needle\" for a Gauge",
                          "layout \"ccb/Gauges.ccbi\" at /root/children/3/level: unknown property "
                          "\"level\" for a Node"}));
    EXPECT_FLOAT_EQ(dynamic_cast<Gauge&>(*root->getChildren()[0]).level, 1);
}

// A kind's loader can be replaced like any other: the layout's sprites are then made by it.
TEST_F(LoaderTest, ReplacedEngineKindIsUsedInstead) {
    library->registerNodeLoader("Sprite", make<GaugeLoader>());
    auto root = read(R"({"root": {"type": "Sprite", "level": 0.75}})");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->typeName(), "Gauge");
    EXPECT_FLOAT_EQ(dynamic_cast<Gauge&>(*root).level, 0.75f);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
