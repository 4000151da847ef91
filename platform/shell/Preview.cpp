#include "shell/Preview.h"

#include <cstdio>

#include "AppDelegate.h"
#include "engine/Engine.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/director/HeadlessClock.h"
#include "engine/layout/LayoutCallbacks.h"
#include "engine/layout/LayoutReader.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "shell/GameHost.h"

namespace shell {
namespace {
// What stands in for the game's objects behind a previewed layout: it takes every member and
// answers every selector with a button or cue that does nothing, so that the only error lines
// are the layout's own faults.
class StandInOwner : public engine::LayoutMemberBinder, public engine::LayoutSelectorResolver {
  public:
    bool onAssignLayoutMember(engine::Object*, const std::string&, engine::Node*) override {
        return true;
    }
    engine::MenuCallback resolveMenuSelector(engine::Object*, const std::string&) override {
        return [](engine::MenuItem*) {};
    }
    engine::TimelineCallback resolveTimelineCallback(engine::Object*, const std::string&) override {
        return [](engine::Node*) {};
    }
};
}  // namespace

int previewLayout(const PreviewRequest& request,
                  const std::function<bool(const std::string&, std::string*)>& screenshot) {
    auto& director = engine::Engine::get().director();
    director.setOpenGLView(engine::Engine::get().platform().glView());
    AppDelegate::setDesignResolution(director);
    // The engine's own node kinds stand in for the game's classes: the picture shows the
    // layout as drawn, without the game's logic running on it.
    auto library = engine::NodeLoaderLibrary::create();
    library->registerDefaultNodeLoaders();
    library->setAcceptUnknownClasses(true);
    StandInOwner owner;
    auto reader = engine::make<engine::LayoutReader>(library, &owner, &owner);
    engine::Ref<engine::Node> root = reader->readNodeGraphFromFile(request.layout);
    if (!root) {
        std::fprintf(stderr, "twenty-tricks: cannot preview \"%s\"\n", request.layout.c_str());
        return 2;
    }
    engine::Ref<engine::AnimationManager> manager = reader->getAnimationManager();
    auto scene = engine::Scene::create();
    scene->addChild(root);
    director.runWithScene(scene);
    engine::HeadlessClock clock;
    clock.step();
    if (!request.timeline.empty()) {
        if (!manager || !manager->hasTimeline(request.timeline)) {
            std::fprintf(stderr, "twenty-tricks: \"%s\" has no timeline \"%s\"\n",
                         request.layout.c_str(), request.timeline.c_str());
            return 2;
        }
        manager->runTimeline(request.timeline);
    }
    clock.advance(request.seconds);
    std::string why;
    if (!screenshot(request.output, &why)) {
        std::fprintf(stderr, "twenty-tricks: %s\n", why.c_str());
        return 2;
    }
    std::printf("%s\n", request.output.c_str());
    return 0;
}

int runPreview(GameHost& host) {
    // The picture needs this surface, so its absence is reported before any layout is read.
    if (!host.ensureOffscreen()) {
        std::fprintf(stderr, "twenty-tricks: no offscreen drawing surface (EGL) is available\n");
        return 2;
    }
    host.useHeadlessView();
    const Options& options = host.options();
    PreviewRequest request{options.preview, options.previewTimeline, options.previewTime,
                           options.output.empty() ? "preview.png" : options.output};
    return previewLayout(request, [&host](const std::string& file, std::string* why) {
        return host.screenshot(file, why);
    });
}

}  // namespace shell
