#include "engine/layout/NodeLoader.h"

#include <functional>

#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "layout/LayoutJson.h"

namespace engine {
namespace {

/// A default loader made of a function.
class FunctionLoader : public NodeLoader {
  public:
    explicit FunctionLoader(std::function<Ref<Node>(const Json&)> make) : make_(std::move(make)) {}
    Ref<Node> createNode(const Json& description) override { return make_(description); }

  private:
    std::function<Ref<Node>(const Json&)> make_;
};

template <class T>
Ref<NodeLoader> plainLoader() {
    return make<FunctionLoader>([](const Json&) -> Ref<Node> { return make<T>(); });
}

TextAlignment alignmentOf(const std::string& name) {
    if (name == "left")
        return TextAlignment::Left;
    if (name == "right")
        return TextAlignment::Right;
    return TextAlignment::Center;
}

// A system-font label is laid out once from its font, size and box, so its loader needs them.
Ref<Node> makeLabelTTF(const Json& description) {
    using namespace layoutjson;
    return LabelTTF::create(stringOr(description, "text", ""), stringOr(description, "font", ""),
                            numberOr(description, "fontSize", 24),
                            sizeOr(description, "dimensions"),
                            alignmentOf(stringOr(description, "alignment", "center")));
}

Ref<Node> makeParticleSystem(const Json& description) {
    // An unreadable particle file has been reported by ParticleSystem; an idle emitter keeps
    // the layout's place for it.
    if (auto system = ParticleSystem::create(layoutjson::stringOr(description, "file", ""))) {
        return system;
    }
    return ParticleSystem::createWithConfig(ParticleConfig{}, nullptr);
}

}  // namespace

Ref<NodeLoaderLibrary> NodeLoaderLibrary::create() {
    return make<NodeLoaderLibrary>();
}

void NodeLoaderLibrary::registerNodeLoader(std::string className, Ref<NodeLoader> loader) {
    loaders_[std::move(className)] = std::move(loader);
}

void NodeLoaderLibrary::registerDefaultNodeLoaders() {
    registerNodeLoader("Node", plainLoader<Node>());
    registerNodeLoader("Layer", plainLoader<Layer>());
    registerNodeLoader("LayerColor", plainLoader<LayerColor>());
    registerNodeLoader("Sprite", plainLoader<Sprite>());
    registerNodeLoader("Menu", plainLoader<Menu>());
    registerNodeLoader("MenuItemImage", plainLoader<MenuItemImage>());
    registerNodeLoader("LabelBMFont", plainLoader<LabelBMFont>());
    registerNodeLoader("LabelTTF", make<FunctionLoader>(makeLabelTTF));
    registerNodeLoader("ParticleSystem", make<FunctionLoader>(makeParticleSystem));
}

NodeLoader* NodeLoaderLibrary::loaderFor(std::string_view className) const {
    auto it = loaders_.find(className);
    return it == loaders_.end() ? nullptr : it->second.get();
}

}  // namespace engine
