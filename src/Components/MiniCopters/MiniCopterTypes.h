#pragma once

#include "Core/EntityId.h"
#include "Math/Geometry.h"

#include <array>
#include <cstdint>
#include <vector>

namespace kz2 {

// One point of a flight path with the two arms of its cubic joint. Angles are radians from +x and
// point backwards along the path on a smooth joint, so the direction of travel is the angle plus pi.
struct CurvePoint {
    eng::Vec2 point;
    float inLength = 0.0f; // points
    float outLength = 0.0f;
    float inAngle = 0.0f;
    float outAngle = 0.0f;
};

using CurvePath = std::vector<CurvePoint>;

// One copter's place in a formation.
struct MiniCopterObject {
    EntityId copter;
    // The root's working values; the y of the second offset is the slot's path parameter.
    std::array<eng::Vec2, 3> offsets {};
    eng::Vec2 startPoint;
    float spacing = 0.0f; // points along the flown track behind the root
    float teaseCurveSpacing = 0.0f;
    float teaseTurnSpacing = 0.0f;
    float currentSpacing = 0.0f;

    bool isFree() const { return !copter.isSet(); }
};

// A formation as the manager records it.
struct MiniCopterDef {
    EntityId root;
    std::int32_t index = 0; // the formation's place among those of the current world
    std::int32_t copterCount = 0; // copters the caller makes and attaches
    std::vector<eng::Vec2> points;
    std::vector<float> angles; // one a point
    CurvePath curve; // empty for a zigzag formation
};

enum class MiniCopterRootState : std::int32_t {
    WaitingToEnter = 0,
    Finished = 1,
    Entering = 2,
    FollowingCurve = 3,
    Cruising = 4,
    CruisingHigh = 5,
    IdleTurn = 6,
    EscapingHigh = 7,
    Escaping = 8,
    Unnamed = 9, // no step of its own; its copters stand as the other unnamed state
    TeaseCurve = 10,
    TeaseTurn = 11,
    MovingOut = 12,
};

enum class MiniCopterState : std::int32_t {
    Gone = 0,
    Entering = 1,
    Cruising = 2,
    Escaping = 3,
    Unnamed = 4,
    TeaseTurn = 5,
    Teasing = 6,
    Leaving = 7,
    Caught = 8,
    FollowingCurve = 9,
    Idle = 10,
};

// What the copters do while their root is in the given state.
MiniCopterState copterStateFor(MiniCopterRootState state);

enum class TeaseRole : std::int32_t { None = 0, Leader = 1, Waiting = 2 };

} // namespace kz2
