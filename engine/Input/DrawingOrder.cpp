/*
 * Gives scene-graph nodes positions that can be compared without walking the whole tree. A
 * position is the rank of the node's tree plus a path of slots from the root down, which
 * drawingPath builds by climbing the parents. Child lists are sorted on the way up, since the slot
 * arithmetic relies on their order, and touchedBefore then compares two finished positions.
 */
#include "Input/DrawingOrder.h"

#include "Scene/Node.h"

#include <algorithm>

namespace eng {

namespace {

bool isBehind(const Node* node)
{
    return node->getLocalZOrder() < 0;
}

// What `Node::visit` draws for a node, in order: inner children behind it, children behind it,
// the node itself, then the remaining inner children and children. Returns the slot of `self`.
std::size_t ownSlot(Node* parent)
{
    // Both lists must already be sorted by local z, or the binary search can't find where the
    // negative values end.
    const auto& inner = parent->getProtectedChildren();
    const auto& children = parent->getChildren();
    return static_cast<std::size_t>(
               std::partition_point(inner.begin(), inner.end(), isBehind) - inner.begin())
        + static_cast<std::size_t>(
            std::partition_point(children.begin(), children.end(), isBehind) - children.begin());
}

std::size_t slotOf(Node* parent, const Node* child)
{
    const auto& inner = parent->getProtectedChildren();
    const auto& children = parent->getChildren();
    auto innerBehind = static_cast<std::size_t>(
        std::partition_point(inner.begin(), inner.end(), isBehind) - inner.begin());
    auto childrenBehind = static_cast<std::size_t>(
        std::partition_point(children.begin(), children.end(), isBehind) - children.begin());
    if (auto at = std::find(inner.begin(), inner.end(), child); at != inner.end()) {
        auto index = static_cast<std::size_t>(at - inner.begin());
        // With inner z values {-1, 2} and children {-1, 0}, the slots are inner 0, child 1, the
        // parent itself 2, inner 3, child 4.
        return index < innerBehind ? index : innerBehind + childrenBehind + 1 + (index - innerBehind);
    }
    auto index
        = static_cast<std::size_t>(std::find(children.begin(), children.end(), child) - children.begin());
    return index < childrenBehind ? innerBehind + index
                                  : inner.size() + childrenBehind + 1 + (index - childrenBehind);
}

void drawingPath(Node* node, std::vector<std::size_t>& path)
{
    node->sortAllChildren();
    // Ending with the node's own slot lets it be ordered against its descendants, whose paths hold
    // a different slot at that level.
    path.assign(1, ownSlot(node));
    for (Node* child = node; Node* parent = child->getParent(); child = parent) {
        parent->sortAllChildren();
        path.push_back(slotOf(parent, child));
    }
    std::reverse(path.begin(), path.end());
}

Node* rootOf(Node* node)
{
    while (node->getParent()) {
        node = node->getParent();
    }
    return node;
}

} // namespace

void locateInDrawingOrder(Node* node, std::vector<Node*>& roots, DrawPosition& position)
{
    Node* root = rootOf(node);
    auto rank = std::find(roots.begin(), roots.end(), root);
    if (rank == roots.end()) {
        rank = roots.insert(roots.end(), root);
    }
    position.rootRank = static_cast<std::size_t>(rank - roots.begin());
    drawingPath(node, position.path);
}

bool touchedBefore(const DrawPosition& p, const DrawPosition& q)
{
    if (p.globalZ != q.globalZ) {
        return p.globalZ > q.globalZ;
    }
    if (p.rootRank != q.rootRank) {
        return p.rootRank < q.rootRank;
    }
    // The swapped arguments put the later path first: {2, 4} is touched before {2, 1}. Equal paths
    // give false both ways.
    return std::lexicographical_compare(q.path.begin(), q.path.end(), p.path.begin(), p.path.end());
}

} // namespace eng
