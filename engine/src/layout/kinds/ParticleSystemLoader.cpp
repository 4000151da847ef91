// "ParticleSystem": an emitter read from its particle file.
#include "engine/scene/ParticleSystem.h"
#include "layout/LayoutJson.h"
#include "layout/kinds/KindLoader.h"

namespace engine::kinds {
namespace {

class ParticleSystemLoader final : public KindLoader<ParticleSystem> {
  public:
    Ref<Node> createNode(const Json& description) override {
        // An unreadable particle file has been reported by ParticleSystem; an idle emitter
        // keeps the layout's place for it.
        if (auto system = ParticleSystem::create(layoutjson::stringOr(description, "file", "")))
            return system;
        return ParticleSystem::createWithConfig(ParticleConfig{}, nullptr);
    }

  protected:
    bool applyPropertyTo(ParticleSystem&, std::string_view key, const Json& value,
                         NodeProperties& properties) override {
        if (key != "file")
            return false;
        std::string file;
        properties.readString(key, value, file);  // used by createNode; a wrong value is a line
        return true;
    }
};

}  // namespace

Ref<NodeLoader> particleSystemLoader() {
    return make<ParticleSystemLoader>();
}

}  // namespace engine::kinds
