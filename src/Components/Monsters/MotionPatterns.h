#pragma once

#include "Core/Component.h"
#include "Core/EntityId.h"
#include "Core/Vocabulary/NameHashes.h"
#include "Math/Geometry.h"

#include <cstdint>

namespace kz2 {

// Hops a monster up and down on the spot under constant gravity, from the floor where it stood
// when it woke. Its node's own position is used, so a monster that rides a platform hops on it.
class BounceMotionBehaviorComponent : public ComponentType<BounceMotionBehaviorComponent,
                                          "BounceMotionBehaviorComponent", BehaviorComponent> {
public:
    void awake() override;
    void performBehavior();

    // Written by the recipes.
    float launchSpeed = 5.0f; // half-scale points per reference frame at take-off
    std::int32_t framesToApex = 30; // reference frames

private:
    float gravity = 0.0f; // half-scale points per reference frame squared
    float verticalSpeed = 0.0f; // half-scale points per reference frame
    eng::Vec2 basePosition;
};

// Turns a monster's sprite so that it always faces the hero.
class FaceToPlayerBehaviorComponent
    : public ComponentType<FaceToPlayerBehaviorComponent, "FaceToPlayerBehaviorComponent", BehaviorComponent,
          FixedTypeId::FaceToPlayer> {
public:
    void awake() override;
    void performBehavior();
    bool isFacingLeft() const { return isFlipped; }

private:
    EntityId playerId;
    bool isFlipped = false;
    ComponentId spriteComponentId;
};

} // namespace kz2
