#pragma once

#include "Core/EntityId.h"
#include "Math/Geometry.h"

namespace kz2 {

class Scene;

// Searches of a scene for a platform, or a free point, where something can safely be aimed or put.
// Safe platforms are the static, moving and looping ones. Each answers the invalid id, or the
// point (0, 0), when nothing qualifies. They are defined with the game scene, which knows how its
// platforms move.

// The most recently activated safe platform.
EntityId findTopMostSafePlatform(const Scene& scene);
// The first activated safe platform that stands higher than `position`.
EntityId findNearestSafePlatformAbovePosition(const Scene& scene, eng::Vec2 position);
// The first static platform, free of pick-ups and child entities, at least `distance` points to the
// side of `position`, whose point `offset` points above it is higher than `position` and clear
// of everything activated after it.
EntityId findNearestSafePlatformAbovePositionWithOffsetAndDistance(
    const Scene& scene, eng::Vec2 position, float offset, float distance);
// A random point at the height of `position`, at least `distance` points to its side, whose circle
// of `radius` points meets no object's test rectangle. `radius` must be positive.
eng::Vec2 findNearestSafePlaceAbovePositionWithRadius(
    const Scene& scene, eng::Vec2 position, float radius, float distance);

// Whether the circle meets the rectangle.
bool circleMeetsRect(eng::Vec2 centre, float radius, const eng::Rect& rect);

} // namespace kz2
