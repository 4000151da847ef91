// Layout files: any text must give a node tree or no node, never a crash.
#include <string_view>

#include "FuzzSupport.h"
#include "engine/layout/LayoutReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    fuzz::quietEngine();
    auto library = engine::NodeLoaderLibrary::create();
    library->registerDefaultNodeLoaders();
    library->setAcceptUnknownClasses(true);
    auto reader = engine::make<engine::LayoutReader>(library);
    engine::Ref<engine::Node> root = reader->readNodeGraphFromText(
        std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.ccbi");
    if (root) {
        if (const auto& manager = reader->getAnimationManager()) {
            for (const std::string& name : manager->timelineNames())
                manager->runTimeline(name);
        }
    }
    return 0;
}
