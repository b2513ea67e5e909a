#pragma once

#include "Core/Component.h"
#include "Math/Geometry.h"

class b2Body;

namespace kz2 {

class PhysicsComponent;

// Puts the body at a point (in points) and angle (radians), and turns the node it follows to the
// same angle, so that the next placement from the node keeps it.
void placeBody(PhysicsComponent& body, eng::Vec2 at, float angle);
// A hinge between two bodies at a point in points; the bodies do not touch each other.
void joinAt(b2Body* a, b2Body* b, eng::Vec2 at);
// Keeps b's origin within `maxLength` points of a point of a (given in a's own points), slack below.
void tieWithin(b2Body* a, b2Body* b, eng::Vec2 anchorOnA, float maxLength);
// The body of a physics component, or null when the id is null or stale.
b2Body* bodyOf(const ComponentId& physics);

} // namespace kz2
