/*
 * Turns each collision of the hero into a bounce, a squeeze, a stomp or a knock-out. A contact is
 * read into plain facts, judged by decideContact without side effects, and only then acted on by
 * land, squeeze and applyEffect. Bounces set the speed of the hero's jump component, found through
 * an id taken in awake, and their look goes to the jump animation component when the hero has one.
 * The knock-out is a latch that nothing here clears, so it runs at most once for a component.
 */
#include "Components/Player/PlayerStateComponent.h"

#include "Actions/Animate.h"
#include "Actions/CompositeActions.h"
#include "Components/Boosters/SecretCrate.h"
#include "Components/Boosters/SpringsAndTrampolines.h"
#include "Components/Player/HeroShapes.h"
#include "Components/Player/JumpBehaviorComponent.h"
#include "Components/Player/PlayerMessages.h"
#include "Components/Player/ZibbetJumpAnimationComponent.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/GameEvent.h"
#include "Core/Globals.h"
#include "Core/MonoNodeComponent.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Platform/AudioManager.h"
#include "Render/Sprite.h"
#include "Resources/ResourceHelper.h"
#include "Scene/Node.h"
#include "Utils/NodeFunctions.h"
#include "Utils/Random.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>

namespace kz2 {
namespace {

constexpr float HeroReach = 59.0f; // points from the hero's centre to its sole plus a platform's half height
constexpr float DefaultStompJump = 26.0f; // points per frame off a monster's head without its own speed
constexpr float MiniCopterJump = 14.0f;
constexpr float BalloonJump = 22.0f;
constexpr float CrateJump = 10.0f;
constexpr float StarsFrameSeconds = 0.05f;
// With all three frames at 0.05 seconds a loop lasts 0.15 seconds, so a thousand loops keep the
// stars turning for 150 seconds.
constexpr std::uint32_t StarsLoops = 1000;
constexpr int StarsFrames = 3;

constexpr const char* JumpSound = "audio-ogg/jump.ogg";
constexpr const char* SpringSound = "audio-ogg/spring.ogg";
constexpr const char* CrashSound = "audio-ogg/monster-crash.ogg";
constexpr const char* StarsSound = "audio-ogg/fall_stars_spinning.ogg";

// Shapes that allow a plain bounce for the feet and a platform squeeze for the band above them.
// Broken platforms, trampolines and springs are recognised by entity type before this list is
// asked.
constexpr std::array<std::uint64_t, 5> ValidBounceTargets {
    heroShapes::PlatformTop,
    heroShapes::PulleyWireMonster,
    heroShapes::Tnt,
    heroShapes::FiremansLadder,
    heroShapes::SpareBounce,
};

void playSound(const std::string& path)
{
    // Without an audio manager the sound is dropped and the game goes on.
    if (AudioManager* audio = AudioManager::getInstance()) {
        audio->playEffect(path);
    }
}

// Height of the stars relative to the hero's node, in points. The mouse's negative value puts them
// below the node's origin, and an unknown hash gets 20.
float starsHeightFor(std::uint64_t creature)
{
    switch (creature) {
    case creatures::Cow:
        return 22.0f;
    case creatures::Ballerina:
        return 5.0f;
    case creatures::Carrot:
        return 7.0f;
    case creatures::Mouse:
        return -16.0f;
    default:
        return 20.0f;
    }
}

} // namespace

eng::Animation* knockOutStarsAnimation()
{
    // Kept for the whole run once built, so the frames are those of the theme at the first
    // success. A failed attempt is not remembered: the next call looks for the art again.
    static eng::RefPtr<eng::Animation> animation;
    if (!animation) {
        std::vector<eng::SpriteFrame*> frames;
        // Asks for stars-01.png to stars-03.png. A missing frame is skipped, so the loop gets
        // shorter instead of failing.
        for (int number = 1; number <= StarsFrames; ++number) {
            if (eng::SpriteFrame* frame
                = resourceHelper::getSpriteFrameForTheme(fmt::format("stars-{:02d}.png", number).c_str())) {
                frames.push_back(frame);
            }
        }
        if (frames.empty()) {
            return nullptr;
        }
        animation = eng::Animation::createWithSpriteFrames(frames, StarsFrameSeconds, StarsLoops);
    }
    return animation.get();
}

namespace {

// An entity without the spring behaviour counts as not ready, which rules out both the landing and
// the squeeze.
bool isSpringReady(EntityId spring)
{
    const auto* behaviour = Entity::getComponent<SpringBehaviorComponent>(spring);
    return behaviour && behaviour->isReady();
}

void setSpringUp(EntityId spring)
{
    if (auto* behaviour = Entity::getComponent<SpringBehaviorComponent>(spring)) {
        behaviour->setSpringUp();
    }
}

void playTrampolineJumpOn(EntityId trampoline)
{
    if (auto* behaviour = Entity::getComponent<TrampolineBehaviorComponent>(trampoline)) {
        behaviour->playJumpOn();
    }
}

// What the feet do to the other entity besides landing. Called only for a falling hero's feet, so
// neither condition is tested again here.
ContactEffect stompOrNone(const ContactFacts& facts)
{
    switch (facts.otherClass) {
    case EntityClass::PlatformCritter:
    case EntityClass::Monster:
    case EntityClass::Ufo:
        // The touch must be on the head shape itself; the feet on another part of the monster do
        // nothing here.
        return facts.touching && facts.headShapeHit ? ContactEffect::StompHead : ContactEffect::None;
    case EntityClass::SceneObject:
        // These two objects have no head shape to match: a touch on any of their shapes counts.
        return facts.touching
                && (facts.otherType == EntityType::MiniCopter || facts.otherType == EntityType::Balloon)
            ? ContactEffect::StompSceneObject
            : ContactEffect::None;
    default:
        return facts.lockedCrateHit ? ContactEffect::StompCrate : ContactEffect::None;
    }
}

} // namespace

bool isValidBounceTarget(std::uint64_t shapeHash)
{
    return std::find(ValidBounceTargets.begin(), ValidBounceTargets.end(), shapeHash)
        != ValidBounceTargets.end();
}

// Landing, squeeze and effect are judged separately, so one contact can give both a landing and an
// effect. Feet on a valid bounce shape that is also a monster's head shape yield Bounce and
// StompHead together.
ContactDecision decideContact(const ContactFacts& facts)
{
    ContactDecision decision;
    // Landings and squeezes need one of these two impact states. The effects below do not look at
    // the state; the head and scene object ones go by the touching flag instead.
    const bool precise = facts.toiState == ToiState_Overlapped || facts.toiState == ToiState_Touching;
    // Both flags need a falling hero, so a rising one passes platforms without landing. They
    // exclude each other, since a contact has a single own shape.
    const bool feet = facts.falling && facts.ownShape == heroShapes::PlayerFeet;
    const bool band = facts.falling && facts.ownShape == heroShapes::PlayerSecond;
    const bool validTarget = isValidBounceTarget(facts.otherShape);
    if (feet && precise) {
        // The type is tested before the shape. A spring that is not ready therefore ends in None
        // and never falls through to a plain bounce, even if its shape is in the list.
        if (facts.otherType == EntityType::BrokenPlatform) {
            decision.landing = Landing::BreakPlatform;
        } else if (facts.otherType == EntityType::Trampoline) {
            decision.landing = Landing::Trampoline;
        } else if (facts.otherType == EntityType::Spring) {
            decision.landing = facts.springReady ? Landing::Spring : Landing::None;
        } else if (validTarget) {
            decision.landing = Landing::Bounce;
        }
    }
    // A platform that will break gives no bounce, so it gets no squeeze beforehand either.
    if (band && precise && facts.otherType != EntityType::BrokenPlatform) {
        if (facts.otherType == EntityType::Spring) {
            decision.squeeze = facts.springReady ? Squeeze::Spring : Squeeze::None;
        } else if (validTarget) {
            decision.squeeze = Squeeze::Platform;
        }
    }
    if (feet) {
        decision.effect = stompOrNone(facts);
    } else if (band) {
        // Platform critters are left out here: the feet can stomp them, but the band above gives
        // no squeeze on their heads.
        const bool monster = facts.otherClass == EntityClass::Monster || facts.otherClass == EntityClass::Ufo;
        if (monster && facts.touching && facts.headShapeHit) {
            decision.effect = ContactEffect::SqueezeHead;
        } else if (!monster && facts.lockedCrateHit) {
            decision.effect = ContactEffect::SqueezeCrate;
        }
    } else if (facts.ownShape == heroShapes::PlayerBody && facts.otherClass == EntityClass::Monster
        && !facts.harmless) {
        // Falling plays no part, so a rising hero is knocked out too. Only the Monster class does
        // this; a Ufo touched by the body has no effect, nor has a neutralised or harmless
        // monster.
        decision.effect = ContactEffect::KnockOut;
    }
    return decision;
}

// Leaves `corrected` untouched when it returns false. A fraction of 0 gives the previous position
// and 1 the current one, each raised by the bounce offset.
bool correctedLandingPosition(eng::Vec2 previous, eng::Vec2 current, float otherY, float fraction,
    float bounceOffset, eng::Vec2& corrected)
{
    // With a previous height of 200 the sole is at 141. An object at 130 passes the test, and a
    // fall to 180 with fraction 0.5 and offset 4 gives 200 - 10 + 4 = 194. An object at 150 fails
    // it, because the hero did not come from above.
    if (previous.y - HeroReach < otherY) {
        return false;
    }
    corrected = {previous.x + (current.x - previous.x) * fraction,
        previous.y + (current.y - previous.y) * fraction + bounceOffset};
    return true;
}

void PlayerStateComponent::awake()
{
    // Only the first jump component is taken, and only at this moment. An id is kept, not a
    // pointer, because the jump can leave the hero later; each use looks it up and checks the
    // result.
    const ComponentList jumps = Entity::getComponentIds(_owner, JumpBehaviorComponent::TypeId);
    _jumpComponentId = jumps.empty() ? ComponentId {} : jumps.front();
}

void PlayerStateComponent::assignSuitParams(unsigned long creatureHash)
{
    // Read when the stars are created, so a change after the knock-out does not move stars already
    // shown.
    _starsOffset = {0.0f, starsHeightFor(creatureHash)};
}

void PlayerStateComponent::handleMessage(Message& message)
{
    switch (message.id) {
    case Msg_Collision:
        if (const auto* collision = message.as<MsgOnCollision>()) {
            evaluatePlayerCollisions(*collision);
        }
        break;
    case Msg_Change_Player_Suit:
        if (const auto* suit = message.as<MsgChangePlayerSuit>()) {
            assignSuitParams(suit->creatureHash);
        }
        break;
    case Msg_Refresh_Collisions_Flag:
        // Records whether collisions are off right now. A refresh that finds them on also cancels
        // a restore still pending from an earlier one.
        _restoreCollisionsWhenFalling = Entity::getBoolProperty(_owner, Key::CollisionsDisabled);
        break;
    case Msg_Knock_Out_Player: {
        // Every hazard sends the one payload; a bare id falls from a standstill.
        const auto* knockOut = message.as<MsgKnockOutPlayer>();
        setPlayerKnockedOut(knockOut ? knockOut->speed : 0.0f);
        break;
    }
    default:
        break;
    }
}

void PlayerStateComponent::evaluteState()
{
    // The restore waits for the fall so that a rising hero does not regain its collisions halfway
    // up. Clearing the flag makes it happen once for each refresh.
    if (_restoreCollisionsWhenFalling && Entity::getBoolProperty(_owner, Key::PlayerIsFalling)) {
        Entity::setBoolProperty(_owner, Key::CollisionsDisabled, false);
        _restoreCollisionsWhenFalling = false;
    }
}

void PlayerStateComponent::jump(float v)
{
    // Without a jump component the call does nothing, and the hero keeps its present motion.
    if (auto* jumper = ComponentAllocator<JumpBehaviorComponent>::get(_jumpComponentId)) {
        jumper->setJumpOffset(v);
    }
}

ContactFacts readContactFacts(EntityId hero, const MsgOnCollision& collision)
{
    const EntityId other = collision.other;
    ContactFacts facts;
    facts.falling = Entity::getBoolProperty(hero, Key::PlayerIsFalling);
    facts.ownShape = collision.ownShape;
    facts.otherShape = collision.otherShape;
    facts.otherType = Entity::getIntegerProperty(other, Key::Type);
    facts.otherClass = Entity::getIntegerProperty(other, Key::Class);
    facts.toiState = collision.event.toiState;
    facts.touching = collision.event.touching != 0;
    // The type test comes first, so the spring behaviour is looked up only on springs.
    facts.springReady = facts.otherType == EntityType::Spring && isSpringReady(other);
    const auto headShape
        = static_cast<std::uint32_t>(Entity::getIntegerProperty(other, Key::HeadBounceShape));
    // The property holds 32 bits while shape hashes have 64, so only the low halves are compared.
    // Zero means that the entity has no head shape and must not match anything.
    facts.headShapeHit = headShape != 0 && headShape == static_cast<std::uint32_t>(collision.otherShape);
    const auto crateShape
        = static_cast<std::uint32_t>(Entity::getIntegerProperty(other, Key::CrateBounceShape));
    // An unlocked crate never sets this, so it is neither stomped nor squeezed.
    facts.lockedCrateHit = facts.otherType == EntityType::SecretCrate && isSecretCrateLocked(other)
        && crateShape == static_cast<std::uint32_t>(collision.otherShape);
    facts.harmless = Entity::getBoolProperty(other, Key::IsNeutralized)
        || Entity::getBoolProperty(other, Key::IsHarmlessOnTouch);
    return facts;
}

void PlayerStateComponent::evaluatePlayerCollisions(const MsgOnCollision& collision)
{
    // A landing needs the feet and a squeeze the band, so at most one of the two is set. The
    // effect runs last: when a contact both lands and stomps, the stomp's jump speed is set after
    // the landing's.
    const ContactDecision decision = decideContact(readContactFacts(_owner, collision));
    if (decision.landing != Landing::None) {
        land(collision, decision.landing);
    }
    if (decision.squeeze != Squeeze::None) {
        squeeze(collision, decision.squeeze);
    }
    if (decision.effect != ContactEffect::None) {
        applyEffect(collision, decision.effect);
    }
}

void PlayerStateComponent::land(const MsgOnCollision& collision, Landing landing)
{
    const EntityId other = collision.other;
    switch (landing) {
    // The platform is told, but the hero gets no jump and goes on falling through it.
    case Landing::BreakPlatform: {
        Message jumpedOn(Msg_Jumped_On);
        sendMessage(other, jumpedOn);
        break;
    }
    case Landing::Trampoline:
        bounceOnTrampoline(other);
        break;
    case Landing::Spring:
        bounceOnSpring(other);
        break;
    case Landing::Bounce:
        bounceOnPlatform(collision);
        break;
    case Landing::None:
        break;
    }
}

void PlayerStateComponent::bounceOnPlatform(const MsgOnCollision& collision)
{
    const EntityId other = collision.other;
    // The position is corrected only for a touch with a time of impact; an overlap leaves the hero
    // where it is.
    if (collision.event.toiState == ToiState_Touching) {
        correctImpact(collision);
    }
    playJumpSound(other);
    jump(Globals::JumpOffset);
    if (auto* look = Entity::getComponent<ZibbetJumpAnimationComponent>(_owner)) {
        look->doJumpAnimation(Entity::getTransform(other));
    }
    Message jumpedOn(Msg_Jumped_On);
    sendMessage(other, jumpedOn);
    reportGameEvent(GameEventCode::BouncePlatform);
}

void PlayerStateComponent::bounceOnSpring(EntityId spring)
{
    playSound(SpringSound);
    // A hero without its jump (spring shoes bring their own) leaves the spring ready.
    if (ComponentAllocator<JumpBehaviorComponent>::get(_jumpComponentId)) {
        jump(Globals::SpringJumpOffset);
        setSpringUp(spring);
    }
    if (auto* look = Entity::getComponent<ZibbetJumpAnimationComponent>(_owner)) {
        // The jump look works with the spring's parent, as the squeeze does, while the spring
        // effect works with the spring itself.
        look->doJumpAnimation(Entity::getTransform(Entity::getParent(spring)));
        look->doSpringJumpEffect(Entity::getTransform(spring));
    }
    reportGameEvent(GameEventCode::JumpSpring);
}

// Sets no jump speed itself: the hero is sent a contact message with its facing direction and the
// trampoline, and its other components take it from there.
void PlayerStateComponent::bounceOnTrampoline(EntityId trampoline)
{
    playTrampolineJumpOn(trampoline);
    const EntityId hero = Globals::getPlayerEntityId();
    // The hero is set upright before the message goes out, so the receivers start from zero
    // rotation.
    if (Transform* transform = Entity::getTransform(hero); transform && transform->getNode()) {
        transform->getNode()->setRotation(0.0f);
    }
    MsgTrampolineContact contact(Entity::getIntegerProperty(hero, Key::FacingDirection), trampoline);
    sendMessage(hero, contact);
    // Switched off after the bounce so that the same trampoline does not catch the hero again at
    // once.
    Entity::setBoolProperty(trampoline, Key::CollisionsDisabled, true);
}

void PlayerStateComponent::correctImpact(const MsgOnCollision& collision)
{
    Transform* own = Entity::getTransform(_owner);
    Transform* other = Entity::getTransform(collision.other);
    const CompactTransform* previous = Entity::getPreviousTransform(_owner);
    // Without both nodes and a previous transform there is no motion to interpolate, so the hero
    // stays where the frame put it.
    if (!own || !own->getNode() || !other || !other->getNode() || !previous) {
        return;
    }
    eng::Vec2 corrected;
    if (correctedLandingPosition(previous->getPosition(), own->getNode()->getPosition(),
            other->getNode()->getPositionY(), collision.event.toiTime,
            Entity::getFloatProperty(collision.other, Key::BounceOffset), corrected)) {
        own->getNode()->setPosition(corrected);
    }
}

void PlayerStateComponent::playJumpSound(EntityId other)
{
    // The override wins over everything, even an object with its own jump sound. Without it such
    // an object is left to make its own sound, and others get the standard one.
    if (!Globals::JumpAudioOverride.empty()) {
        playSound(resourceHelper::getAudioFile(getRandomFromArray(Globals::JumpAudioOverride)));
    } else if (!Entity::getBoolProperty(other, Key::HasOwnJumpAudio)) {
        playSound(JumpSound);
    }
}

void PlayerStateComponent::squeeze(const MsgOnCollision& collision, Squeeze kind)
{
    auto* look = Entity::getComponent<ZibbetJumpAnimationComponent>(_owner);
    if (!look) {
        return;
    }
    const EntityId target = kind == Squeeze::Spring ? Entity::getParent(collision.other) : collision.other;
    look->doSqueezeAnimation(Entity::getTransform(target));
}

// The knock-out and the squeezes return from the switch. The three stomps only choose a speed
// there and share the steps after it.
void PlayerStateComponent::applyEffect(const MsgOnCollision& collision, ContactEffect effect)
{
    const EntityId other = collision.other;
    auto* look = Entity::getComponent<ZibbetJumpAnimationComponent>(_owner);
    float speed = 0.0f;
    switch (effect) {
    case ContactEffect::KnockOut:
        setPlayerKnockedOut(0.0f);
        return;
    case ContactEffect::SqueezeHead:
    case ContactEffect::SqueezeCrate:
        if (look) {
            look->doSqueezeAnimation(Entity::getTransform(other));
        }
        return;
    case ContactEffect::StompHead: {
        const float own = Entity::getFloatProperty(other, Key::HeadBounceJumpOffset);
        // Zero stands for no speed of its own: a monster with 30 throws the hero off at 30, one
        // with 0 at 26.
        speed = own != 0.0f ? own : DefaultStompJump;
        break;
    }
    case ContactEffect::StompSceneObject:
        // The decision lets only these two types through, so whatever is not a mini copter is a
        // balloon.
        speed = Entity::getIntegerProperty(other, Key::Type) == EntityType::MiniCopter ? MiniCopterJump
                                                                                       : BalloonJump;
        break;
    case ContactEffect::StompCrate:
        speed = CrateJump;
        break;
    case ContactEffect::None:
        return;
    }
    Message stomped(Msg_Stomped);
    sendMessage(other, stomped);
    jump(speed);
    if (look) {
        look->doJumpAnimation(Entity::getTransform(other));
    }
}

void PlayerStateComponent::setPlayerKnockedOut(float v)
{
    // A shielded hit returns before the latch is set, so a later hit without the shield still
    // knocks the hero out.
    if (_knockedOut || Entity::hasFlagIntegerProperty(_owner, Key::HasPowerUp, PowerUpBit::Shield)) {
        return;
    }
    _knockedOut = true;
    Entity::setBoolProperty(_owner, Key::PlayerIsFalling, true);
    Entity::setBoolProperty(_owner, Key::PlayerIsKnocked, true);
    // With collisions off, the falling hero lands on nothing and no further contact can bounce it
    // back up.
    Entity::setBoolProperty(_owner, Key::CollisionsDisabled, true);
    Entity::setBoolProperty(_owner, Key::PlayerCanShoot, false);
    playSound(CrashSound);
    playSound(StarsSound);
    jump(v);
    showStars();
}

void PlayerStateComponent::showStars()
{
    auto* sprite = Entity::getComponent<MonoNodeComponent>(_owner);
    // Without the hero's node or the star art the knock-out still holds; it just shows no stars.
    eng::Node* root = sprite ? sprite->getNode() : nullptr;
    eng::Animation* animation = knockOutStarsAnimation();
    if (!root || !animation) {
        return;
    }
    eng::Sprite* stars = eng::Sprite::create();
    stars->setAnchorPoint({0.5f, 0.5f});
    stars->setPosition(_starsOffset);
    // Added under the hero's own node, so the offset is relative to the hero and the stars fall
    // along with it.
    addNodeToLayerWithCameraMask(stars, root, 0);
    stars->runAction(eng::Animate::create(animation));
}

} // namespace kz2
