#pragma once

#include "Core/Component.h"
#include "Math/Geometry.h"

namespace kz2 {

struct MsgOnCollision;

// The physics velocity of the thrown halves, in metres a second, from the hero's move over the last
// frame in points.
eng::Vec2 brokenBlockVelocity(eng::Vec2 heroStep);

// A solid block that bounces the hero like a platform, and that the hero's builder helmet breaks in
// two from below: the block crumbles and lets everything through while its halves fly off with the
// hero's momentum.
class ConcreteBlockPlatformComponent
    : public ComponentType<ConcreteBlockPlatformComponent, "ConcreteBlockPlatformComponent"> {
public:
    static constexpr const char* BreakSound = "audio-ogg/block-explode.ogg";
    static constexpr const char* LandingSound = "audio-ogg/jump.ogg";

    void handleMessage(Message& message) override;
    bool isBroken() const { return _broken; }

private:
    void breakApart(EntityId hero);
    void bounceHero(const MsgOnCollision& collision);

    // Several contacts of one pass can reach the block before its fixtures let the hero through.
    bool _broken = false;
};

} // namespace kz2
