#pragma once

#include "Core/EntityId.h"
#include "Math/Geometry.h"

namespace eng {
class Node;
}

namespace kz2 {

// A rock that falls through the scene under strong gravity, one of eleven looks; `velocity` (points a
// second) sets it off, a zero one lets it drop from rest. The caller places it and adds it to the scene.
EntityId createFallingRock(eng::Vec2 velocity);
// A lump of coal drawn by an existing node of its parent's scene, which stays in place: a physics
// piece riding the parent until it is detached. Its shape is named after the node.
EntityId createCoalRock(eng::Node* node, EntityId parent);

} // namespace kz2
