/*
 * Takes the hero from touching a backpack on a platform to being pulled up to a higher one. The
 * pick-up's contact posts the strapping on, the worn backpack posts the hook's launch when it
 * wakes, and the hook then runs frame by frame from FlyingOut through ReelingIn to Done. Work that
 * adds or takes off parts of the hero goes through delayed messages, which capture ids and values
 * because the sending component may be gone when they run. The hero's controls are shared state:
 * they are taken in steps along the way and given back together by handBack on each way out.
 */
#include "Components/Boosters/Skyhook.h"

#include "Components/Platforms/ObjectSound.h"
#include "Components/Player/PlayerMessages.h"
#include "Core/CommonPayloads.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/GenerationMessages.h"
#include "Core/Globals.h"
#include "Core/Message.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Scene.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/MessageIds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "Recipes/SkyhookRecipes.h"
#include "Scene/Director.h"
#include "Utils/SafePlatformSearch.h"
#include "kz2/ShapeNames.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kz2 {
namespace {

constexpr float HookFlightSeconds = 0.2f; // the hook's way out, whatever its length
constexpr float ReelStartStep = 25.0f; // points a frame at the hook's hold
constexpr float ReelSpeedUp = 25.0f; // points a frame gained over `ReelSpeedUpSeconds`
constexpr float ReelSpeedUpSeconds = 0.2f;
constexpr float SafeScreens = 3.0f; // visible heights kept free of new objects at the launch
constexpr float RopeWidth = 8.0f; // points: the strip of the repeating rope texture
constexpr float SlackRope = 1.0f; // points of rope shown once the hero is let go
constexpr float DegreesPerRadian = 180.0f / std::numbers::pi_v<float>;

// Nodes of the hero, the backpack and the platform hang under different parents, so their places
// can only be compared in world space.
eng::Vec2 worldAnchor(const eng::Node* node)
{
    return node->convertToWorldSpace(node->getAnchorPointInPoints());
}

void placeAtWorld(eng::Node* node, eng::Vec2 world)
{
    const eng::Node* parent = node->getParent();
    node->setPosition(parent ? parent->convertToNodeSpace(world) : world);
}

eng::Node* heroNode(EntityId hero)
{
    const Transform* transform = Entity::getTransform(hero);
    return transform ? transform->getNode() : nullptr;
}

// An invalid entity is dropped silently, so a recipe's result can be passed in without a check.
void broadcastEntity(std::int32_t messageId, EntityId entity)
{
    if (Entity::isValid(entity)) {
        MsgWithEntity message(messageId, entity);
        sendMessage(message);
    }
}

// A hero that wears or rides nothing, touching the pick-up itself.
bool heroTakes(const MsgOnCollision& touch, EntityId pickUp)
{
    const EntityId hero = Globals::getPlayerEntityId();
    // The contacts of the host platform reach its pick-up too: only its own count.
    const bool touchedHere = touch.event.entityA == pickUp || touch.event.entityB == pickUp;
    return touchedHere && hero.isSet() && touch.other == hero
        && Entity::getIntegerProperty(hero, Key::HasPowerUp) == 0;
}

// Any strategy other than TopMostPlatform means the nearest platform above, and only that search
// uses `from`. Without an active scene the result is the invalid id.
EntityId chooseTarget(std::int32_t strategy, eng::Vec2 from)
{
    const Scene* scene = Globals::getActiveScene();
    if (!scene) {
        return EntityId::invalid();
    }
    return strategy == SkyhookBonusComponent::TopMostPlatform
        ? findTopMostSafePlatform(*scene)
        : findNearestSafePlatformAbovePosition(*scene, from);
}

} // namespace

namespace skyhookMath {

eng::Vec2 hookFlight(eng::Vec2 start, eng::Vec2 aim, float seconds)
{
    const float f = std::min(seconds / HookFlightSeconds, 1.0f);
    return start + (aim - start) * f;
}

// The gain grows with the square of the time: 25 points at 0 s, 31.25 at 0.1 s, 50 from 0.2 s on.
float reelStep(float seconds)
{
    const float f = std::min(seconds / ReelSpeedUpSeconds, 1.0f);
    return ReelStartStep + ReelSpeedUp * f * f;
}

// The angle is measured from straight up and takes its sign from x: a rope of (1, 1) gives 45,
// (-1, 1) gives -45. A rope without length has no direction and gives 0 instead of dividing by
// zero.
float ropeRotation(eng::Vec2 rope)
{
    const float length = std::hypot(rope.x, rope.y);
    if (length <= 0.0f) {
        return 0.0f;
    }
    // Rounding can push the quotient slightly past 1, where acos would return NaN.
    const float angle = std::acos(std::clamp(rope.y / length, -1.0f, 1.0f)) * DegreesPerRadian;
    return rope.x < 0.0f ? -angle : angle;
}

} // namespace skyhookMath

void SkyhookBonusComponent::handleMessage(Message& message)
{
    const auto* touch = message.id == Msg_Collision ? message.as<MsgOnCollision>() : nullptr;
    if (!touch || taken || !heroTakes(*touch, _owner)) {
        return;
    }
    // Set before anything is posted, so a further contact in the same update cannot strap on a
    // second backpack.
    taken = true;
    const Transform* own = Entity::getTransform(_owner);
    // Read now, because the pick-up is on its way out of the scene when the delayed message looks
    // for a target.
    const eng::Vec2 at = own ? own->getWorldPosition() : eng::Vec2 {};
    broadcastEntity(Msg_Remove_Entity_From_Scene, _owner);
    sendDelayedMessage(MsgWithFunction([hero = touch->other, at, choice = strategy] {
        if (Entity::isValid(hero)) {
            createSkyhook(hero, chooseTarget(choice, at));
        }
    }));
}

void SkyhookComponent::awake()
{
    Entity::setBoolProperty(_owner, Key::PlayerCanShoot, false);
    // The safe area is announced once per component, while the hook below is sent out at every
    // awake.
    if (!launched) {
        const float screen = eng::Director::getInstance()->getVisibleSize().height;
        const Transform* own = Entity::getTransform(_owner);
        const eng::Vec2 at = own ? own->getWorldPosition() : eng::Vec2 {};
        MsgSafeArea area(Msg_Add_Safe_Area, SafeScreens * screen, at.y);
        sendMessage(area);
        launched = true;
    }
    // A target that vanished since the choice is replaced by the topmost safe platform. If there
    // is none either, the id stays invalid, and a zipline configured with it abandons itself on
    // its first frame.
    EntityId target = targetPlatform;
    if (!Entity::isValid(target)) {
        const Scene* scene = Globals::getActiveScene();
        target = scene ? findTopMostSafePlatform(*scene) : EntityId::invalid();
    }
    sendDelayedMessage(MsgWithFunction([hero = _owner, target] {
        broadcastEntity(Msg_Add_Entity_To_Scene, createSkyhookZipline(hero, target));
    }));
    playSoundFile(LaunchSound);
}

// Collects the nodes the rope is drawn between. The sheath and the rope sprite may be missing, but
// without the hook, hookStart or ropeEnd targetStands fails and the ride is abandoned. The
// direction is -1 only for a platform to the left of the hero; level or unknown counts as 1.
void SkyhookZiplineComponent::configure(EntityId rider, EntityId target, eng::Node* hook)
{
    hero = rider;
    targetPlatform = target;
    hookNode = hook;
    eng::Node* root = skyhookWearerTree(rider);
    ropeEnd = findFirstNodeWithName("ropeEndReference", root);
    hookStart = findFirstNodeWithName("hookEndReference", root);
    ropeSheath = findFirstNodeWithName("ropeSheath", root);
    rope = dynamic_cast<eng::Sprite*>(findFirstNodeWithName("rope", hook));
    time = 0.0f;
    const eng::Node* platform = heroNode(target);
    const eng::Node* riderNode = heroNode(rider);
    direction = platform && riderNode && platform->getPositionX() < riderNode->getPositionX() ? -1 : 1;
}

// Only a touching contact with the target's own platform shape starts the reeling, and only while
// flying out, so the hook passes other platforms and a repeated contact cannot restart the pull.
void SkyhookZiplineComponent::handleMessage(Message& message)
{
    const auto* touch = message.id == Msg_Collision ? message.as<MsgOnCollision>() : nullptr;
    if (!touch || state != State::FlyingOut || touch->other != targetPlatform
        || touch->otherShape != shapes::platformShape || touch->event.toiState != ToiState_Touching
        || Entity::getIntegerProperty(touch->other, Key::Type) == EntityType::BrokenPlatform) {
        return;
    }
    ropeLength = 0.0f;
    // The clock now counts from the hold, so reelStep begins at its slowest.
    time = 0.0f;
    state = State::ReelingIn;
    Entity::setBoolProperty(hero, Key::PlayerCanJump, false);
    // With collisions on, the platforms on the way up could interrupt the pull; handBack turns
    // them on again.
    Entity::setBoolProperty(hero, Key::CollisionsDisabled, true);
    playSoundFile(ContactSound);
}

void SkyhookZiplineComponent::destruct()
{
    // Gone with the hero still on the rope (the run ended, the hook was cleared away): the hero
    // must not stay tied to it.
    if (state != State::Done && Entity::isValid(hero)) {
        state = State::Done;
        handBack();
        releaseSkyhookFromPlayer();
    }
    ropeEnd = nullptr;
    hookStart = nullptr;
    ropeSheath = nullptr;
    hookNode = nullptr;
    rope = nullptr;
}

void SkyhookZiplineComponent::performBehavior()
{
    if (state != State::Done) {
        // Checked every frame before anything else, since the code below uses these nodes without
        // null checks.
        if (!targetStands()) {
            abandon();
            return;
        }
        faceTheRope();
        // Worked out anew each frame, so the hook follows a platform that moves.
        const eng::Vec2 aim = worldAnchor(heroNode(targetPlatform)) - eng::Vec2 {0, AimBelowPlatform};
        if (state == State::FlyingOut) {
            flyOut(aim);
        } else {
            reelIn(aim);
        }
    }
    // Advanced after use, so the first frame of flight and of reeling both see zero.
    time += CoreTime::deltaTime;
}

void SkyhookZiplineComponent::releaseSkyhookFromPlayer()
{
    sendDelayedMessage(MsgWithFunction([rider = hero] {
        if (Entity::isValid(rider)) {
            broadcastEntity(Msg_Add_Entity_To_Scene, removeSkyhook(rider));
        }
    }));
}

bool SkyhookZiplineComponent::targetStands() const
{
    return Entity::isValid(targetPlatform) && heroNode(targetPlatform) && Entity::isValid(hero)
        && heroNode(hero) && hookNode && hookStart && ropeEnd;
}

void SkyhookZiplineComponent::faceTheRope() const
{
    Entity::setIntegerProperty(hero, Key::FacingDirection, direction);
    Entity::setIntegerProperty(hero, Key::PlayerAction, 0);
    Message apply(Msg_Apply_Player_Sprites);
    sendMessage(hero, apply);
}

// The start is read from the backpack each frame, so the line stays attached to a hero that is
// still moving.
void SkyhookZiplineComponent::flyOut(eng::Vec2 aim)
{
    placeAtWorld(hookNode.get(), skyhookMath::hookFlight(worldAnchor(hookStart.get()), aim, time));
    stretchRope(worldAnchor(hookNode.get()));
}

void SkyhookZiplineComponent::reelIn(eng::Vec2 aim)
{
    placeAtWorld(hookNode.get(), aim);
    eng::Node* rider = heroNode(hero);
    rider->setPositionY(rider->getPositionY() + skyhookMath::reelStep(time));
    stretchRope(aim);
    // Tested after the step: with the aim at 500 and a step of 50, a hero at 480 rises to 530 and
    // is let go in the same frame.
    if (aim.y < worldAnchor(rider).y) {
        letGo();
    }
}

void SkyhookZiplineComponent::stretchRope(eng::Vec2 hookAt)
{
    const eng::Vec2 from = worldAnchor(ropeEnd.get());
    const float rotation = skyhookMath::ropeRotation(hookAt - from);
    // The turn comes before the measuring below, because the rope hangs under the hook and its
    // anchor swings with it.
    hookNode->setRotation(rotation);
    if (ropeSheath) {
        ropeSheath->setRotation(rotation);
    }
    if (rope) {
        const eng::Vec2 span = worldAnchor(rope.get()) - from;
        ropeLength = std::hypot(span.x, span.y);
        rope->setTextureRect({0, 0, RopeWidth, ropeLength});
    }
}

void SkyhookZiplineComponent::letGo()
{
    // Done first, so that destruct does not hand back and release a second time.
    state = State::Done;
    handBack();
    Entity::setFloatProperty(hero, Key::JumpOffset, LeaveJump);
    if (rope) {
        rope->setTextureRect({0, 0, RopeWidth, SlackRope});
    }
    heroNode(hero)->setRotation(0.0f);
    MsgRotationJump somersault(LeaveJump, 0.0f, direction);
    sendMessage(hero, somersault);
    releaseSkyhookFromPlayer();
}

void SkyhookZiplineComponent::abandon()
{
    state = State::Done;
    // A hero that is gone needs nothing back, but the hook is removed in either case.
    if (Entity::isValid(hero)) {
        handBack();
        releaseSkyhookFromPlayer();
    }
    // Nothing holds the hook any more: it leaves with its body.
    broadcastEntity(Msg_Remove_Entity_From_Scene, _owner);
}

// Undoes what SkyhookComponent::awake and the hook's contact took. It sets all three flags even if
// the hook never held, which is harmless for those not yet changed.
void SkyhookZiplineComponent::handBack() const
{
    Entity::setBoolProperty(hero, Key::CollisionsDisabled, false);
    Entity::setBoolProperty(hero, Key::PlayerCanJump, true);
    Entity::setBoolProperty(hero, Key::PlayerCanShoot, true);
}

} // namespace kz2
