#pragma once

#include "Math/Geometry.h"

#include <vector>

namespace eng {

class Camera;
class Node;

// Cameras that may show `node`, topmost first (the default camera draws last, over the others).
// Empty for a node that is not on a scene.
std::vector<const Camera*> camerasShowing(const Node& node);

// A design-space screen point in world points as `camera` sees it; a null camera is the default
// camera at rest.
Vec2 screenToWorld(Vec2 screenPoint, const Camera* camera);

} // namespace eng
