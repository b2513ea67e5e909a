/*
 * Swaps, releases and re-parents an entity's display node, passing on the old node's place in the
 * tree and its position through the Transform.
 */
#include "Core/MonoNodeComponent.h"

#include "Core/Entity.h"
#include "Scene/Node.h"

namespace kz2 {

void MonoNodeComponent::setNode(eng::Node* node, bool reattach)
{
    eng::Vec2 position;
    eng::RefPtr<eng::Node> parent;
    int zOrder = 0;
    if (_node) {
        // Read before removeFromParent(), which clears the node's parent; the RefPtr keeps that
        // parent alive until the new node is added.
        position = _node->getPosition();
        parent = _node->getParent();
        zOrder = _node->getLocalZOrder();
        _node->removeFromParent();
        _node = nullptr;
    }
    if (node) {
        _node = node;
        if (parent && reattach) {
            parent->addChild(node, zOrder);
        }
    }
    if (Transform* transform = _transform.get()) {
        transform->setNode(_node.get());
        // With a null node this is the node the Transform already had, and it still gets the old
        // position. If no node was held before, the position is a default Vec2.
        if (eng::Node* held = transform->getNode()) {
            held->setPosition(position);
        }
    }
}

void MonoNodeComponent::resetNode(bool keepInParent)
{
    if (!_node) {
        return;
    }
    if (!keepInParent) {
        _node->removeFromParent();
    }
    _node = nullptr;
}

void MonoNodeComponent::rebaseParent()
{
    if (!_node || !_node->getParent() || !_node->getParent()->getParent()) {
        return;
    }
    Transform* transform = _transform.get();
    // Taken while the node still hangs under its old parent.
    const eng::Vec2 world = transform ? transform->getWorldPosition() : eng::Vec2 {};
    eng::RefPtr<eng::Node> grandparent = _node->getParent()->getParent();
    // Keeps the node alive while it has no parent.
    eng::RefPtr<eng::Node> node = _node;
    node->removeFromParent();
    grandparent->addChild(node.get());
    if (transform && transform->getNode()) {
        transform->getNode()->setPosition(world);
    }
}

void MonoNodeComponent::destruct()
{
    if (!_node) {
        return;
    }
    _node->removeFromParent();
    _node = nullptr;
}

} // namespace kz2
