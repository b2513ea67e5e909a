/*
 * Finds a node's on-screen place by converting its anchor to world space.
 */
#include "WorldView.h"

#include "Scene/Node.h"

namespace kz2::sim {

eng::Vec2 screenPlace(const eng::Node& node)
{
    return node.convertToWorldSpaceAR({});
}

} // namespace kz2::sim
