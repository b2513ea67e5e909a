#pragma once

#include "Base/Ref.h"
#include "Core/Component.h"

namespace eng {
class Node;
}

namespace kz2 {

// Gives an entity its one display node: the node held here is the node of the entity's Transform,
// so moving the entity moves the node.
class MonoNodeComponent : public ComponentType<MonoNodeComponent, "MonoNodeComponent"> {
public:
    // Replaces the held node. The new node takes the old one's position and, when `reattach` is
    // set, its parent and z-order; a null node leaves the Transform with the node it has.
    void setNode(eng::Node* node, bool reattach);
    // Lets go of the held node, taking it out of its parent unless `keepInParent`; the Transform
    // keeps its own reference.
    void resetNode(bool keepInParent);
    // Moves the held node up from its parent to its grandparent, where it stays in the same place.
    void rebaseParent();
    eng::Node* getNode() const { return _node.get(); }

    void destruct() override;

private:
    eng::RefPtr<eng::Node> _node;
};

static_assert(MonoNodeComponent::TypeId == 0xc3350a38u);

} // namespace kz2
