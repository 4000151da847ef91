// Finding the nodes a test looks at in a scene the game built: by kind and a test, by a
// button's selector, by a path of names.
#pragma once

#include <functional>
#include <sstream>
#include <string>

#include "engine/scene/Menu.h"
#include "engine/scene/Node.h"

namespace test_support {

/// The first node under `root` (itself included, depth first in child order) of kind T for
/// which `match` holds; null when none.
template <class T>
T* findFirst(engine::Node* root, const std::function<bool(T&)>& match) {
    if (auto* typed = dynamic_cast<T*>(root); typed && match(*typed))
        return typed;
    for (const auto& child : root->getChildren()) {
        if (auto* found = findFirst<T>(child.get(), match))
            return found;
    }
    return nullptr;
}

/// The first node under `root` for which `match` holds.
inline engine::Node* findNode(engine::Node* root, const std::function<bool(engine::Node&)>& match) {
    return findFirst<engine::Node>(root, match);
}

/// The first button under `root` that calls `selector` ("menuNext").
inline engine::MenuItem* findButton(engine::Node* root, const std::string& selector) {
    return findFirst<engine::MenuItem>(
        root, [&selector](engine::MenuItem& item) { return item.getSelectorName() == selector; });
}

/// The node at "a/b/c" under `root`: each step the first descendant of that name.
inline engine::Node* findPath(engine::Node* root, const std::string& path) {
    std::stringstream steps(path);
    std::string step;
    engine::Node* node = root;
    while (node && std::getline(steps, step, '/'))
        node = node->findDescendantByName(step);
    return node;
}

}  // namespace test_support
