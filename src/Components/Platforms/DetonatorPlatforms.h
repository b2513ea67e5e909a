#pragma once

#include "Base/Ref.h"
#include "Components/Platforms/ExplodingPlatform.h"
#include "Core/Component.h"
#include "Math/Geometry.h"
#include "Render/Sprite.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace eng {
class Animate;
}

namespace kz2 {

// A callback for the explosive family's timed steps: it finds its component again through whichever
// pool holds it (a timed fuse shares the steps of the plain one) and does nothing once it is gone.
template<class T, class C> std::function<void()> familyCallback(const T& component, void (C::*step)())
{
    static_assert(std::is_base_of_v<C, T>);
    return [id = component.getComponentId(), step] {
        Component* any = id.resolve();
        if (auto* live = any ? static_cast<T*>(any->QueryInterface(T::TypeId)) : nullptr) {
            (live->*step)();
        }
    };
}

// Seconds after a detonation at height `detonatorY` before a mined platform at height `platformY`
// goes off: at once when `heroFrames` (the frames the hero's jump needs to come down on it) is at
// least 1, else growing with the height above the detonator, up to 0.8.
float minedExplosionDelay(float platformY, float detonatorY, int heroFrames);

// A numbered series of themed frames followed by "invisible.png", played once at one frame a
// reference frame: the effect leaves nothing drawn behind.
eng::Animate* seriesThenInvisible(std::string_view pattern, int first, int last);

// The explosion that the explosive platforms share: drawn frame by frame over the platform, with a
// smoke puff that blows up the monster standing on it; what the platform carries is let go, and it
// either throws its three pieces or stays as a wreck that crumbles into rocks when landed on.
class DetonatorExplodingPlatformComponent
    : public ComponentType<DetonatorExplodingPlatformComponent, "DetonatorExplodingPlatformComponent",
          ExplodingPlatformComponent> {
public:
    static constexpr const char* RockFrames[]
        = {"crumbling-platform/rock1.png", "crumbling-platform/rock2.png", "crumbling-platform/rock3.png"};

    void playExplodeAnimation();
    void startExplosionProcess();
    void makePiecesFall();
    // One rock of a crumbling wreck, tumbling from `at` under strong gravity.
    static void createFallingPiece(eng::Sprite* sprite, std::uint64_t shapeHash, eng::Vec2 at);

protected:
    void blowUpFirstMonster(eng::Node* holder) const;

    eng::RefPtr<eng::Sprite> _chargeSprite; // on the charge; its parent is the charge's own sprite
    bool _crumbled = false; // a wreck crumbles once, however many landings one pass brings
};

// A platform with a charge that a detonator of its own designed scene sets off: the near ones at
// once, the high ones a little later.
class MinedExplodingPlatformComponent
    : public ComponentType<MinedExplodingPlatformComponent, "MinedExplodingPlatformComponent",
          DetonatorExplodingPlatformComponent> {
public:
    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;

    void setDetonatorSprite(eng::Sprite* sprite) { _chargeSprite = sprite; }
    void executeExplosion(float delay);
    // The charge's sprite moves onto the blast and hides; nothing in play calls it alone.
    void startDetonatorExplosion();

private:
    void detonate(EntityId detonator);
    void explodeStep();
    void announceStep();
};

// The detonator box on a platform: the hero coming down on the platform switches it on, and every
// mined platform of the same designed scene hears it. It fires once.
class TNTBehaviorComponent
    : public ComponentType<TNTBehaviorComponent, "TNTBehaviorComponent", BehaviorComponent> {
public:
    static constexpr const char* OnFrame = "platforms/exploding/tnt/detonator-on.png";
    static constexpr const char* SwitchSound = "audio-ogg/tnt-switch.ogg";

    void awake() override;
    void handleMessage(Message& message) override;
    bool hasFired() const { return _fired; }

private:
    bool _fired = false;
};

} // namespace kz2
