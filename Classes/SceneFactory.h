// Every screen is built from a layout file: the factory reads it with the scene's own loader
// and those of its custom classes, keeps the layout's animation manager in the root object, and
// wraps the root in a new scene.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/layout/AnimationManager.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/NodeLoader.h"
#include "engine/scene/Scene.h"

/// One custom class of a layout: its loader and the name the layout gives it.
class NodeClassBinding : public engine::Object {
  public:
    static engine::Ref<NodeClassBinding> create(std::string className,
                                                engine::Ref<engine::NodeLoader> loader) {
        auto binding = engine::make<NodeClassBinding>();
        binding->className = std::move(className);
        binding->loader = std::move(loader);
        return binding;
    }
    engine::Ref<engine::NodeLoader> loader;
    std::string className;
};
using NodeClassBindings = std::vector<engine::Ref<NodeClassBinding>>;

/// The loader of a layout-driven class: it makes nodes with T::create().
template <class T>
class LayoutLoader : public engine::CreateFunctionLoader<T> {
  public:
    /// A new loader of T.
    static engine::Ref<engine::NodeLoader> loader() { return engine::make<LayoutLoader<T>>(); }
};

/// Chooses the layout of a scene class: "ccb/NAME_960x640.ccbi" unless the display flag asks
/// for the plain "ccb/NAME.ccbi".
std::string layoutPathFor(const std::string& className);

/// Builds scenes of the layout-driven class T and holds the animation manager of its layout.
template <class T>
class SceneFactory {
  public:
    virtual ~SceneFactory() = default;

    /// Reads `path` with T's loader registered under `className`; no scene when the layout
    /// cannot be read.
    static engine::Ref<engine::Scene> sceneWithCCB(const std::string& className,
                                                   const std::string& path,
                                                   engine::Ref<engine::NodeLoader> loader,
                                                   engine::Object* owner = nullptr) {
        return sceneWithCCB(className, path, std::move(loader), NodeClassBindings{}, owner);
    }

    /// The same with the custom classes the layout embeds.
    static engine::Ref<engine::Scene> sceneWithCCB(const std::string& className,
                                                   const std::string& path,
                                                   engine::Ref<engine::NodeLoader> loader,
                                                   const NodeClassBindings& bindings,
                                                   engine::Object* owner = nullptr) {
        auto library = engine::NodeLoaderLibrary::create();
        library->registerNodeLoader(className, std::move(loader));
        for (const auto& binding : bindings) {
            library->registerNodeLoader(binding->className, binding->loader);
        }
        library->registerDefaultNodeLoaders();
        auto reader = engine::make<engine::LayoutReader>(library);
        engine::Ref<engine::Node> root = reader->readNodeGraphFromFile(path, owner);
        if (!root)
            return nullptr;
        T* typedRoot = dynamic_cast<T*>(root.get());
        if (!typedRoot) {
            engine::logError("layout \"%s\": its root is not a %s", path.c_str(),
                             className.c_str());
            return nullptr;
        }
        typedRoot->m_animationManager = reader->getAnimationManager();
        auto scene = engine::Scene::create();
        scene->addChild(root);
        return scene;
    }

    /// The animation manager of the layout that built this object (may be empty).
    engine::AnimationManager* animationManager() const { return m_animationManager.get(); }

  protected:
    engine::Ref<engine::AnimationManager> m_animationManager;
};
