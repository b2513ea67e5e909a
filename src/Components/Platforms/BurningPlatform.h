#pragma once

#include "Base/Ref.h"
#include "Core/Component.h"
#include "Core/EntityId.h"

#include <cstdint>

namespace eng {
class Timeline;
}

namespace kz2 {

// A platform on fire. While it burns a landing knocks the hero out; any projectile that touches it
// puts the fire out for good, after which it is an ordinary platform. It catches fire as it enters
// the scene (harmless while the flames take), or enters burning.
class BurningPlatformComponent : public ComponentType<BurningPlatformComponent, "BurningPlatformComponent"> {
public:
    static constexpr const char* SceneName = "fireburningplatform";
    static constexpr const char* TimelineNodeName = "BurningPlatformNode";
    static constexpr const char* PlatformNodeName = "platform";
    static constexpr const char* IgniteClip = "startfire";
    static constexpr const char* BurnClip = "fireloop";
    static constexpr const char* PutOutClip = "endfire";
    static constexpr const char* IgniteSound = "audio-ogg/ignite.ogg";
    static constexpr const char* PutOutSound = "audio-ogg/monster-damage.ogg";
    // The burnt hero drops from where it is: the bounce it took on the flames is not its to keep.
    static constexpr float KnockOutFallSpeed = 0.0f; // points a frame

    enum class BurnState : std::int32_t { PutOut = 0, Igniting = 1, Burning = 2 };

    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;

    // Before the entity enters the scene: it comes in burning, with no ignition.
    void initAsAlreadyBurning() { _burnState = BurnState::Burning; }
    BurnState burnState() const { return _burnState; }
    eng::Timeline* timeline() const { return _timeline.get(); }

private:
    void catchFire();
    void putOut(EntityId projectile);

    eng::RefPtr<eng::Timeline> _timeline;
    BurnState _burnState = BurnState::Igniting;
};

} // namespace kz2
