#pragma once

#include "Core/Component.h"
#include "Core/EntityId.h"
#include "Math/Geometry.h"

namespace kz2 {

// A hole that swallows what touches it. The hero loses control, is drawn into its centre within a
// quarter of a second while its figure shrinks away, and the run is lost; coins shrink where they
// are, and a thrown basketball spirals in and vanishes.
class BlackHoleBehaviorComponent
    : public ComponentType<BlackHoleBehaviorComponent, "BlackHoleBehaviorComponent", BehaviorComponent> {
public:
    static constexpr float PullSeconds = 0.25f;

    void handleMessage(Message& message) override;
    void performBehavior();

    bool hasCapturedHero() const { return hasCaptured; }

private:
    void swallowCoin(EntityId coin);
    void swallowBall(EntityId ball);
    void steerBall(EntityId ball);
    void captureHero(EntityId hero);

    bool hasCaptured = false;
    float captureTime = 0.0f; // seconds
    EntityId capturedEntity;
    eng::Vec2 captureOffset; // points from the hole to the hero at the catch
    eng::Vec2 ballVelocity; // step of a swallowed ball per update
};

// The plumber's hole shuts its lid at the first touch of anything.
class BlackHolePlumberComponent : public ComponentType<BlackHolePlumberComponent, "BlackHolePlumberComponent",
                                      BlackHoleBehaviorComponent> {
public:
    static constexpr const char* LidName = "blackhole-lid";

    void handleMessage(Message& message) override;

    bool lidClosed() const { return isLidClosed; }

private:
    bool isLidClosed = false;
};

} // namespace kz2
