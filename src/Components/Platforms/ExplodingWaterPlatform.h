#pragma once

#include "Core/Component.h"
#include "Math/Geometry.h"

#include <string>

namespace kz2 {

// Whether an armed water bomb with `framesLeft` reference frames to go before the hero arrives bursts
// now. Its burst takes a while to fill, so it starts this many frames early; a count that a long frame
// or a late arming took past the window bursts at once instead of never.
bool waterBombBursts(bool armed, float framesLeft);

// A platform that fills with water and bursts as the hero arrives: once the rising hero can reach it,
// it counts down the frames the hero needs and bursts a little before, so that the water is flying when
// the hero gets there; from its "exploded" moment the hero falls through.
class ExplodingWaterPlatformComponent : public ComponentType<ExplodingWaterPlatformComponent,
                                            "ExplodingWaterPlatformComponent", BehaviorComponent> {
public:
    static constexpr const char* SceneName = "exploding-water-platform";
    static constexpr const char* ExplodedEvent = "exploded";

    void awake() override;
    void performBehavior();
    void startExplosion();
    bool exploded() const { return _exploded; }

protected:
    void onFrameEvent(const std::string& name);

    bool _exploded = false;
    EntityId _player;
    float _framesLeft = -1; // reference frames until the hero arrives
    bool _armed = false;
};

// A water bomb on a fuse: the hero coming near, rising or falling, bursts it.
class TimerExplodingWaterPlatformComponent
    : public ComponentType<TimerExplodingWaterPlatformComponent, "TimerExplodingWaterPlatformComponent",
          ExplodingWaterPlatformComponent> {
public:
    void performBehavior();
};

} // namespace kz2
