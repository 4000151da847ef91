// Binding a layout's named members to a scene's fields.
//
// A scene lists its members once, in the order the binder tests them; each entry knows the
// kind it expects. A member that arrives empty or of another kind is written to the platform
// log as "SOURCE function:STEP line:LINE" and binding goes on; one that stands in for a file
// or a class the layout reader could not read is not, the reader having said so.
#pragma once

#include <functional>
#include <source_location>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"

class MemberTable {
  public:
    /// `source` is the scene's source path as the log names it ("jni/../../Classes/Round10").
    explicit MemberTable(std::string source) : source_(std::move(source) + ".cpp") {}

    /// Adds a member of kind K bound to `slot`.
    template <class K>
    void add(std::string name, engine::Ref<K>& slot,
             std::source_location where = std::source_location::current()) {
        entries_.push_back({std::move(name), static_cast<int>(where.line()),
                            [&slot](engine::Node* node) {
                                K* typed = dynamic_cast<K*>(node);
                                if (slot.get() != typed)
                                    slot = engine::Ref<K>(typed);
                                return typed != nullptr;
                            },
                            [&slot] { slot = nullptr; },
                            [&slot] { return static_cast<bool>(slot); }});
    }

    /// Offers a node under `name`: true when the name is a member (even if the node was of the
    /// wrong kind and was logged).
    bool bind(const std::string& name, engine::Node* node) const {
        for (const Entry& entry : entries_) {
            if (entry.name != name)
                continue;
            // A stand-in for what the layout could not read was reported by the reader.
            if (!entry.assign(node) && !(node && node->isStandIn())) {
                engine::logError("%s function:%s line:%d", source_.c_str(), "onAssignLayoutMember",
                                 entry.line);
            }
            return true;
        }
        return false;
    }

    /// Releases every bound member.
    void releaseAll() const {
        for (const Entry& entry : entries_)
            entry.release();
    }

    /// True when every member holds a node of its kind. A layout that lacks one was reported
    /// while it was read; the scene then leaves alone what would need it.
    bool allBound() const {
        for (const Entry& entry : entries_) {
            if (!entry.isBound())
                return false;
        }
        return true;
    }

  private:
    struct Entry {
        std::string name;
        int line;
        std::function<bool(engine::Node*)> assign;
        std::function<void()> release;
        std::function<bool()> isBound;
    };
    std::string source_;
    std::vector<Entry> entries_;
};
