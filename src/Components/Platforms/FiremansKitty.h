#pragma once

#include "Base/Ref.h"
#include "Core/Component.h"
#include "Core/EntityId.h"

namespace eng {
class Sprite;
class Timeline;
} // namespace eng

namespace kz2 {

// The fire on the kitty's fuse: it burns the fuse wire up toward its string, and when a shot puts it
// out it hides the ashes and tells the kitty. Its health component takes the fire itself away.
class PlatformFuseFireBehaviorComponent
    : public ComponentType<PlatformFuseFireBehaviorComponent, "PlatformFuseFireBehaviorComponent"> {
public:
    static constexpr float FuseWidth = 16.0f; // points
    static constexpr float BurnPerFrame = 0.1f; // points of fuse a reference frame: 6 a second

    void configure(EntityId kitty, eng::Sprite* ashes, eng::Sprite* fuse);
    // The per-frame step.
    void burnFuse();
    void handleMessage(Message& message) override;
    void destruct() override;

    bool isBurning() const { return _burning; }

private:
    EntityId _kitty;
    eng::RefPtr<eng::Sprite> _fuseSprite;
    eng::RefPtr<eng::Sprite> _ashesSprite;
    bool _burning = false;
};

// The kitten on the burning platform: it waits, and cheers once the fire is out.
class FiremansKittyBehaviorComponent
    : public ComponentType<FiremansKittyBehaviorComponent, "FiremansKittyBehaviorComponent"> {
public:
    static constexpr const char* SceneName = "fireman_kitty";
    static constexpr const char* IdleClip = "idle";
    static constexpr const char* HappyClip = "happy";

    void awake() override;
    void handleMessage(Message& message) override;
    void destruct() override;

    eng::Timeline* timeline() const { return _timeline.get(); }

private:
    eng::RefPtr<eng::Timeline> _timeline;
};

} // namespace kz2
