#pragma once

#include "Base/Ref.h"
#include "Core/Component.h"
#include "Core/EntityId.h"
#include "Math/Geometry.h"
#include "Scene/Node.h"
#include "Timeline/Timeline.h"
#include "Utils/Hash.h"

#include <cstdint>

namespace kz2 {

// A turret on a platform: it picks one of the scene's target platforms at random, wherever it is,
// swings its arm into the target's quadrant, turns its head onto the target, fires and picks again.
// It never reacts to the hero or to messages.
class ShootingPlatformBehaviorComponent
    : public ComponentType<ShootingPlatformBehaviorComponent, "ShootingPlatformBehaviorComponent"> {
public:
    enum State : std::int32_t { Waiting = 0, Ready = 1, Firing = 2, Aiming = 4 };

    static constexpr const char* SceneName = "mechshootingplat";
    static constexpr float TurnSeconds = 0.25f; // of each swing of the arm or turn of the head
    static constexpr float RetrySeconds = 0.05f; // between two searches that found no target
    static constexpr float NozzleFrameSeconds = 1.0f / 12.0f;
    static constexpr float ReloadSeconds = 0.2f; // after a launch, before the next search
    static constexpr float MuzzleDistance = 35.0f; // points from the head's pivot to the new shot
    static constexpr float ShotSpeed = 10.0f; // points per reference frame
    static constexpr float QuadrantTolerance = 0.001f; // degrees

    void awake() override;
    void destruct() override;
    void evaluate();

    void beginAimToTargetSequence(EntityId target);
    void aimHeadToTarget(EntityId target);
    void moveHandleAndHeadToTarget(EntityId target);
    void fireWeapon();
    void launchProjectile();

    std::int32_t getState() const { return _state; }
    EntityId getTarget() const { return _target; }

private:
    void becomeReady() { _state = Ready; }

    std::int32_t _state = Waiting;
    EntityId _target;
    eng::RefPtr<eng::Node> _handleNode;
    eng::RefPtr<eng::Node> _headNode;
    eng::RefPtr<eng::Node> _headTipNode;
    eng::RefPtr<eng::Timeline> _timeline;
};

static_assert(ShootingPlatformBehaviorComponent::TypeId == 0x1519cf35u);

// The turret's angle arithmetic, in counter-clockwise radians.
namespace turret {
// The arm's angle for a target in that direction from the arm's pivot: a quarter of pi off the
// vertical into the target's quadrant; a level target counts as above.
float armAngle(eng::Vec2 toTarget);
// The signed angle that turns `from` onto `to`, within -pi/2 and pi/2. Unit vectors whose cross
// product rounds beyond 1 still give a finite angle.
float tiltBetween(eng::Vec2 from, eng::Vec2 to);
// The angle from `from` to `to` in [0, 2 pi).
float turnBetween(eng::Vec2 from, eng::Vec2 to);
} // namespace turret

} // namespace kz2
