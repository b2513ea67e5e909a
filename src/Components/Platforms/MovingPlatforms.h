#pragma once

#include "Core/Component.h"

#include <cstdint>

namespace kz2 {

constexpr float PlatformSideMargin = 56.0f; // points between a platform's bound and the screen's edge

enum class SlideMode : std::int32_t {
    Bounce = 0, // turns at the bounds
    Loop = 1, // leaves on one side and comes back on the other
};

struct SlideStep {
    float x;
    float speed;
};

// One frame of a sliding platform at x with the signed speed, f reference frames long.
SlideStep slidePlatform(float x, float speed, float f, float leftBound, float rightBound, SlideMode mode);

// Slides a platform sideways between two bounds, or around the screen on "loop" platforms.
class MovingPlatformBehaviorComponent : public ComponentType<MovingPlatformBehaviorComponent,
                                            "MovingPlatformBehaviorComponent", BehaviorComponent> {
public:
    MovingPlatformBehaviorComponent();

    void setMovingSpeed(float speed) { _movingSpeed = speed; }
    float getMovingSpeed() const { return _movingSpeed; }
    // The right bound from the generator's half-scale distance to the right edge.
    void setRightSideOffset(float offset);

    void handleMessage(Message& message) override;
    void performBehavior();

    // Written directly by the world generator (left bound) and the loop recipes (mode).
    float _movingSpeed = 2.0f; // points per reference frame, positive to the right
    float _leftBound = PlatformSideMargin;
    float _rightBound = 0.0f;
    std::int32_t _moveMode = static_cast<std::int32_t>(SlideMode::Bounce);
};

// Moves a platform up and down over a fixed leg, from the moment it first nears the top of the screen.
// It counts each leg by time, so the camera's scrolling never disturbs its travel.
class VerticalPlatformComponent
    : public ComponentType<VerticalPlatformComponent, "VerticalPlatformComponent"> {
public:
    void configure(float speed, float range);
    void performBehavior();

    bool hasStarted() const { return _started; }
    float getVerticalSpeed() const { return _verticalSpeed; }

private:
    bool _started = false;
    float _verticalSpeed = 2.0f; // points per reference frame, positive up
    float _travelRange = 200.0f; // counter units of one leg
    float _travelCounter = 0.0f;
};

} // namespace kz2
