#pragma once

#include "Base/Ref.h"
#include "Core/Component.h"
#include "Core/EntityId.h"
#include "Math/Geometry.h"
#include "Render/Sprite.h"
#include "Scene/Node.h"

#include <cstdint>

namespace kz2 {

// Straight-line arithmetic of the zipline, free of nodes.
namespace skyhookMath {
// The hook's way out: it reaches `aim` `HookFlightSeconds` after the launch and stays there.
eng::Vec2 hookFlight(eng::Vec2 start, eng::Vec2 aim, float seconds);
// Points the reeled hero rises in one frame, `seconds` after the hook held: 25, speeding up to 50.
float reelStep(float seconds);
// The clockwise rotation, in degrees, that turns an upright hook along `rope` (from the backpack to
// the hook).
float ropeRotation(eng::Vec2 rope);
} // namespace skyhookMath

// The backpack standing on a platform. The hero touching it, while it wears and rides nothing, has
// the backpack strapped on at the next update, aimed at a safe platform above.
class SkyhookBonusComponent : public ComponentType<SkyhookBonusComponent, "SkyhookBonusComponent"> {
public:
    enum Strategy : std::int32_t {
        TopMostPlatform = 0,
        NearestPlatformAbove = 1,
    };

    void setStrategy(std::int32_t value) { strategy = value; }
    std::int32_t getStrategy() const { return strategy; }
    bool isTaken() const { return taken; }
    void handleMessage(Message& message) override;

private:
    std::int32_t strategy = NearestPlatformAbove;
    bool taken = false;
};

// The backpack on the hero: waking, it takes the hero's shot, keeps the stretch ahead free of new
// objects once and sends the hook out at the next update.
class SkyhookComponent : public ComponentType<SkyhookComponent, "SkyhookComponent"> {
public:
    static constexpr const char* LaunchSound = "audio-ogg/skyhook-launch.ogg";

    void setTargetPlatformEntityId(EntityId target) { targetPlatform = target; }
    EntityId getTargetPlatformEntityId() const { return targetPlatform; }
    bool isLaunched() const { return launched; }
    void awake() override;

private:
    EntityId targetPlatform = EntityId::invalid();
    bool launched = false;
};

// The hook on its rope. It flies to its platform; once it holds there, it reels the hero up past
// itself and lets go with a somersault, and the backpack drops away. Should the platform go before
// the hero is let go, the hero gets its control back, the backpack drops and the hook leaves.
class SkyhookZiplineComponent : public ComponentType<SkyhookZiplineComponent, "SkyhookZiplineComponent"> {
public:
    enum class State : std::int32_t {
        FlyingOut = 0,
        ReelingIn = 1,
        Done = 3,
    };
    static constexpr const char* ContactSound = "audio-ogg/skyhook-contact.ogg";
    static constexpr float LeaveJump = 40.0f; // points a frame: the hero's jump off the rope
    static constexpr float AimBelowPlatform = 10.0f; // points below the platform's centre

    void configure(EntityId hero, EntityId target, eng::Node* hook);
    void handleMessage(Message& message) override;
    void destruct() override;
    void performBehavior();
    // Posts the taking off of the backpack, done at the next update.
    void releaseSkyhookFromPlayer();

    State getState() const { return state; }
    std::int32_t getDirection() const { return direction; }
    float getRopeLength() const { return ropeLength; }

private:
    bool targetStands() const;
    void faceTheRope() const;
    void flyOut(eng::Vec2 aim);
    void reelIn(eng::Vec2 aim);
    void stretchRope(eng::Vec2 hookAt);
    void letGo();
    void abandon();
    void handBack() const;

    EntityId hero = EntityId::invalid();
    EntityId targetPlatform = EntityId::invalid();
    eng::RefPtr<eng::Node> ropeEnd;
    eng::RefPtr<eng::Node> hookStart;
    eng::RefPtr<eng::Node> ropeSheath;
    eng::RefPtr<eng::Node> hookNode;
    eng::RefPtr<eng::Sprite> rope;
    float ropeLength = 0.0f;
    float time = 0.0f;
    State state = State::FlyingOut;
    std::int32_t direction = -1;
};

} // namespace kz2
