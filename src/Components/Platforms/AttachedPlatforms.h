#pragma once

#include "Core/Component.h"
#include "Core/EntityId.h"
#include "Math/Geometry.h"

#include <cstdint>

namespace kz2 {

// Where a platform hanging under its partner goes in one frame, and where the partner goes in the
// hanging platform's space so that it keeps its place in the world. The speed's sign flips at the
// screen's margins and where the rope would stretch too far.
struct GlideStep {
    eng::Vec2 platform;
    eng::Vec2 partner;
    float speed = 0.0f;
};
GlideStep glideUnderPartner(
    eng::Vec2 platform, eng::Vec2 partner, float speed, std::int32_t maxDistance, float fpsFactor);

// A platform gliding sideways on a rope under its partner, a child platform that it shifts back by
// as much, so that the partner stays where it is in the world.
class AttachedPlatformsBehaviorComponent
    : public ComponentType<AttachedPlatformsBehaviorComponent, "AttachedPlatformsBehaviorComponent"> {
public:
    void configure(EntityId partner, float distance, float speed);
    void awake() override;
    void performBehavior();
    float getSpeed() const { return _speed; }

private:
    float _speed = -2.5f; // points a reference frame
    std::int32_t _maxDistance = 0; // points: the rope's length
    EntityId _partner = EntityId::invalid();
};

} // namespace kz2
