#pragma once

#include <cstddef>
#include <vector>

namespace eng {

class Node;

// Where a scene-graph listener's node stands in drawing order; later means nearer the viewer.
struct DrawPosition {
    float globalZ = 0;
    std::size_t rootRank = 0;
    // From the root down: the node's place among what its parent draws, ending with its own slot.
    std::vector<std::size_t> path;
};

// Fills in the node's tree rank and path; `roots` lists the trees met so far in this ordering and
// gains the node's own when it is new. Costs the node's depth times its ancestors' widths, not a walk
// of the whole tree.
void locateInDrawingOrder(Node* node, std::vector<Node*>& roots, DrawPosition& position);

// Drawn last is touched first: higher global z, then later in the tree.
bool touchedBefore(const DrawPosition& p, const DrawPosition& q);

} // namespace eng
