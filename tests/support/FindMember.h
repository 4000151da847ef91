// Finding a layout member in a scene's tree, for tests that look inside a round.
#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace testing_support {

/// The first node under `root` (root included) bound under the member name `name`, or null.
inline engine::Node* findMember(engine::Node* root, const std::string& name) {
    if (root->getMemberName() == name)
        return root;
    for (const auto& child : root->getChildren()) {
        if (engine::Node* found = findMember(child.get(), name))
            return found;
    }
    return nullptr;
}

}  // namespace testing_support
