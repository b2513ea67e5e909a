#pragma once

#include "Core/Component.h"
#include "Math/Geometry.h"

#include <cstdint>

namespace eng {
class Animation;
}

namespace kz2 {

struct MsgOnCollision;

// What one contact tells about the hero and the other entity.
struct ContactFacts {
    bool falling = false;
    std::uint64_t ownShape = 0;
    std::uint64_t otherShape = 0;
    std::int32_t otherType = 0;
    std::int32_t otherClass = 0;
    std::int32_t toiState = 0;
    bool touching = true;
    bool springReady = false;
    bool headShapeHit = false; // the other's `headBounceShape` is the shape touched
    bool lockedCrateHit = false; // a locked secret crate touched on its `crateBounceShape`
    bool harmless = false; // the other is neutralised or harmless to touch
};

// The feet's landing, or the squeeze of the band above them, on a platform-like object.
enum class Landing : std::int8_t { None, BreakPlatform, Trampoline, Spring, Bounce };
enum class Squeeze : std::int8_t { None, Spring, Platform };
// What the contact does besides: a stomp on a head, a bounce off a scene object or a locked crate,
// their squeezes, or a knock-out by a monster's body.
enum class ContactEffect : std::int8_t {
    None,
    StompHead,
    StompSceneObject,
    StompCrate,
    SqueezeHead,
    SqueezeCrate,
    KnockOut
};

struct ContactDecision {
    Landing landing = Landing::None;
    Squeeze squeeze = Squeeze::None;
    ContactEffect effect = ContactEffect::None;
};

// What the contact tells, read from the hero's and the other entity's properties.
ContactFacts readContactFacts(EntityId hero, const MsgOnCollision& collision);
// The stars that circle a knocked-out hero's head, built on first use and kept; null without their art.
eng::Animation* knockOutStarsAnimation();

// Whether the hero may bounce off the shape in an ordinary landing.
bool isValidBounceTarget(std::uint64_t shapeHash);
// The landing rules for one contact, without side effects.
ContactDecision decideContact(const ContactFacts& facts);
// Where the hero touched down within the frame: back along its motion by the impact fraction, and
// raised by the object's own bounce offset. Only when it came from at least a hero's reach above.
bool correctedLandingPosition(eng::Vec2 previous, eng::Vec2 current, float otherY, float fraction,
    float bounceOffset, eng::Vec2& corrected);

// Decides what every contact of the hero means and owns the knock-out.
class PlayerStateComponent : public ComponentType<PlayerStateComponent, "PlayerStateComponent"> {
public:
    void awake() override;
    void handleMessage(Message& message) override;

    // Per frame: turns the collisions back on in the first frame of a fall after a refresh.
    void evaluteState();
    // Knocks the hero out once, unless it wears a shield; it then falls from speed v.
    void setPlayerKnockedOut(float v);
    void evaluatePlayerCollisions(const MsgOnCollision& collision);

    bool isKnockedOut() const { return _knockedOut; }
    eng::Vec2 getStarsOffset() const { return _starsOffset; }
    // Where the knock-out stars circle for a spell creature's name hash, as a suit change sets it;
    // nothing in play calls it.
    void assignSuitParams(unsigned long creatureHash);

private:
    void jump(float v);
    void land(const MsgOnCollision& collision, Landing landing);
    void squeeze(const MsgOnCollision& collision, Squeeze kind);
    void applyEffect(const MsgOnCollision& collision, ContactEffect effect);
    void bounceOnPlatform(const MsgOnCollision& collision);
    void bounceOnSpring(EntityId spring);
    void bounceOnTrampoline(EntityId trampoline);
    void correctImpact(const MsgOnCollision& collision);
    void playJumpSound(EntityId other);
    void showStars();

    ComponentId _jumpComponentId;
    bool _restoreCollisionsWhenFalling = false;
    bool _knockedOut = false;
    eng::Vec2 _starsOffset;
};

} // namespace kz2
