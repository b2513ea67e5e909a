#pragma once

#include "Core/Component.h"
#include "Core/EntityId.h"
#include "Math/Geometry.h"

#include <cstdint>

namespace kz2 {

// What a rope recipe made: the rope, and the bodies at its two ends. A segment that was not made is
// the null id: both for a rope without segments, the last one for a rope of one.
struct RopeSegments {
    EntityId rope;
    ComponentId firstSegment;
    ComponentId lastSegment;
};

// The rope's direction for an angle: 0 hangs straight down, pi points straight up.
eng::Vec2 ropeDirection(float angle);
// Distance of segment `index`'s centre from the rope's origin, in points: half a length rounded
// down, then whole lengths.
float ropeSegmentCentre(std::int32_t index, std::int32_t length);

// How a chain of jointed segments is laid out from the rope's origin: `count` segments `length`
// points apart along `direction`, their bodies turned by `bodyAngle` (radians), swinging under the
// gravity scale and damping; the rope entity is of the given class and layer.
struct RopeLayout {
    const char* frameName = nullptr;
    std::int32_t count = 0;
    std::int32_t length = 0;
    float visibilityOffset = 0.0f;
    eng::Vec2 direction;
    float bodyAngle = 0.0f;
    float gravityScale = 1.0f;
    float damping = 0.0f;
    std::int32_t entityClass = 0;
    std::int32_t layer = 0;
};
RopeSegments layRope(const RopeLayout& layout);

// A chain of `count` jointed segments of `length` points laid out from the rope's origin along
// `angle` (radians), each showing the frame; the segments swing under the gravity scale and damping.
RopeSegments createRopeWithAngle(const char* frameName, std::int32_t count, std::int32_t length,
    float visibilityOffset, float angle, float gravityScale, float damping);

// The half moon that hangs from the night sky.
EntityId createHalfMoon();
// The moon on a rope that rises from the rope's origin, where a fixed anchor holds it; answers the
// rope, which the caller places.
EntityId createHalfMoonOnRope(std::int32_t count, std::int32_t length);

} // namespace kz2
