// A screen: the root of a node tree that the director runs.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
  public:
    static Ref<Scene> create();
    Scene();
    std::string_view typeName() const override { return "Scene"; }
};

}  // namespace engine
